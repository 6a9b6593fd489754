#include "face/screen_pixmap.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ScreenPixmap {

QSize devicePixels(QSize size, qreal ratio) {
    // A hair below a whole number is that number: 0.1 steps of a fractional ratio are not exact.
    constexpr qreal kSlack = 1e-6;
    const auto cover = [ratio](int v) { return static_cast<int>(std::ceil(v * ratio - kSlack)); };
    return {cover(size.width()), cover(size.height())};
}

namespace {

// The most rectangles of the clip side by side in one row.
int mostPiecesInARow(const QRegion& clip) {
    // A region's rectangles come in bands of rows, those of one band sharing their top edge.
    int most = 1, run = 0, top = INT_MIN;
    for (const QRect& r : clip) {
        if (r.top() != top) {
            top = r.top();
            run = 0;
        }
        most = std::max(most, ++run);
    }
    return most;
}

// The rows of a band drawn at once under a clip of that many pieces in a row.
int bandRows(int piecesInARow) {
    // Qt's fills run on the calling thread while they hand fewer than 96 spans (a row's piece under the
    // clip) to the blending at once; from 96 on they go to the global thread pool, which then stays.
    constexpr int kPoolSpans = 96;
    constexpr int kMostRows = 32;
    return std::clamp((kPoolSpans - 1) / std::max(piecesInARow, 1), 1, kMostRows);
}

} // namespace

void draw(QPainter& g, const QImage& image) {
    // A widget's paint is clipped to what needs painting, less the opaque widgets over it: a canvas under
    // its keys is cut into a piece between every two keys of a row.
    const QPaintEngine* engine = g.paintEngine();
    const int rows = bandRows(engine ? mostPiecesInARow(engine->systemClip()) : 1);
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); y += rows) {
        const int band = std::min(rows, image.height() - y);
        g.drawImage(QRectF(0, y / ratio, image.width() / ratio, band / ratio), image,
                    QRectF(0, y, image.width(), band));
    }
}

} // namespace ScreenPixmap
