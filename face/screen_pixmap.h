#pragma once
// The size of the face's scaled pictures on the screen they are shown on: as many pixels as the screen has
// under the widget (its device pixel ratio times its size), so that a 2x screen shows twice the detail
// instead of an enlarged copy.

#include <QSize>

namespace ScreenPixmap {

/// The device pixels that a widget area of `size` covers at device pixel ratio `ratio`, rounded up so that
/// a copy of that size covers the area whole.
QSize devicePixels(QSize size, qreal ratio);

} // namespace ScreenPixmap
