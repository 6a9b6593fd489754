#pragma once
// Scaled copies of the face's pictures made for the screen they are shown on: as many pixels as the
// screen has under the widget (its device pixel ratio times its size), with the ratio set on the pixmap,
// so that a 2x screen shows twice the detail instead of an enlarged copy.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

namespace ScreenPixmap {

/// The device pixels that a widget area of `size` covers at device pixel ratio `ratio`, rounded up so that
/// a copy of that size covers the area whole.
QSize devicePixels(QSize size, qreal ratio);

/// The part `source` of `image` (the whole image when empty) smoothly scaled to cover a widget area of
/// `size` at `ratio`: a pixmap of devicePixels(size, ratio) whose device pixel ratio is `ratio`, so that
/// it is drawn pixel for pixel.
QPixmap scaled(const QImage& image, QSize size, qreal ratio, const QRect& source = {});

} // namespace ScreenPixmap
