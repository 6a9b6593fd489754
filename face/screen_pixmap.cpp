#include "face/screen_pixmap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ScreenPixmap {

QSize devicePixels(QSize size, qreal ratio) {
    // A hair below a whole number is that number: 0.1 steps of a fractional ratio are not exact.
    constexpr qreal kSlack = 1e-6;
    const auto cover = [ratio](int v) { return static_cast<int>(std::ceil(v * ratio - kSlack)); };
    return {cover(size.width()), cover(size.height())};
}

void draw(QPainter& g, const QImage& image) {
    // Qt's fills run on the calling thread while they span fewer than 96 rows.
    constexpr int kBandRows = 32;
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - y);
        g.drawImage(QRectF(0, y / ratio, image.width() / ratio, rows / ratio), image,
                    QRectF(0, y, image.width(), rows));
    }
}

} // namespace ScreenPixmap
