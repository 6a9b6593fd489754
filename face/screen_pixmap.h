#pragma once
// The size of the face's scaled pictures on the screen they are shown on: as many pixels as the screen has
// under the widget (its device pixel ratio times its size), so that a 2x screen shows twice the detail
// instead of an enlarged copy.

#include <QImage>
#include <QSize>

class QPainter;

namespace ScreenPixmap {

/// The device pixels that a widget area of `size` covers at device pixel ratio `ratio`, rounded up so that
/// a copy of that size covers the area whole.
QSize devicePixels(QSize size, qreal ratio);

/// Draws `image` (of the screen's pixels, its pixel ratio set) at the painter's origin, at one device pixel
/// a pixel. It goes in bands of a few rows, fewer the more pieces the paint's clip cuts a row into (a
/// widget partly covered by opaque ones): Qt's raster engine hands a fill of many pieces of rows to its
/// global thread pool, which then stays.
void draw(QPainter& g, const QImage& image);

} // namespace ScreenPixmap
