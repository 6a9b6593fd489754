#include "assets/app_icon.h"

#include "assets/glyphs.h"
#include "assets/paint_kit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace AssetGen {

namespace {

// The display's colour at the factory brightness, and its rim.
const QColor lcd{178, 195, 153};
const QColor lcdRim{58, 64, 52};
const QColor bodyRim{104, 107, 116};
// The smallest sizes at which the keys come in four columns, and the display shows digits and the keys a
// shaded cap (below it, digits of a few pixels would only blur the display).
constexpr int gridFrom = 32;
constexpr int shadeFrom = 48;

int atLeastOne(double v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// Edges of n equal cells with gaps between them across [from, to), on whole pixels.
std::vector<std::pair<int, int>> cells(int from, int to, int n, int gap) {
    std::vector<std::pair<int, int>> out;
    const double pitch = static_cast<double>(to - from + gap) / n;
    for (int i = 0; i < n; ++i)
        out.emplace_back(from + static_cast<int>(std::lround(i * pitch)),
                         from + static_cast<int>(std::lround((i + 1) * pitch)) - gap);
    return out;
}

void fillRounded(QPainter& p, const QRectF& r, double radius, const QBrush& brush) {
    QPainterPath path;
    if (radius < 0.75)
        path.addRect(r);
    else
        path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
}

void drawKey(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, int size) {
    const double radius = size >= shadeFrom ? r.height() * 0.18 : 0.0;
    if (size < shadeFrom) {
        p.fillRect(r, top);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    fillRounded(p, QRectF(r), radius, g);
    // The lit upper edge of the cap.
    p.fillRect(QRectF(r.left() + radius, r.top(), r.width() - 2 * radius, std::max(1.0, size / 128.0)),
               mix(top, Qt::white, 0.35));
}

} // namespace

QString appIconFile(int size) {
    return QStringLiteral("icon-%1.png").arg(size);
}

QImage renderAppIcon(int size, const std::vector<QImage>& digits) {
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, size >= shadeFrom);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The body, a rounded slab with a lighter rim so that it stands out on a dark panel too.
    const int edge = size >= shadeFrom ? atLeastOne(size * 0.04) : 0;
    const QRect body(edge, edge, size - 2 * edge, size - 2 * edge);
    const double radius = size * 0.13;
    fillRounded(p, QRectF(body), radius, bodyRim);
    const int rim = atLeastOne(size / 48.0);
    QLinearGradient face(body.topLeft(), body.bottomLeft());
    face.setColorAt(0.0, Palette::faceTop);
    face.setColorAt(1.0, Palette::faceBottom);
    fillRounded(p, QRectF(body.adjusted(rim, rim, -rim, -rim)), std::max(0.0, radius - rim), face);

    // The display across the top, then the keys below it, all inside a margin of the body.
    const int margin = rim + atLeastOne(size * 0.07);
    const int left = body.left() + margin, right = body.right() + 1 - margin;
    const int top = body.top() + margin, bottom = body.bottom() + 1 - margin;
    const QRect display(left, top, right - left, atLeastOne(size * 0.27));
    fillRounded(p, QRectF(display), size >= shadeFrom ? size * 0.03 : 0.0, lcdRim);
    // A rim round the glass from 32 pixels on; below, the glass takes the display's few pixels whole.
    const int glassInset = size >= gridFrom ? atLeastOne(size / 64.0) : 0;
    const QRect glass = display.adjusted(glassInset, glassInset, -glassInset, -glassInset);
    p.fillRect(glass, lcd);
    if (size >= shadeFrom) {
        // Right-aligned, as the display shows a number.
        const double h = glass.height() * 0.8;
        const double w = h * glyphWidth / glyphHeight;
        const double y = glass.top() + (glass.height() - h) / 2.0;
        double x = glass.right() + 1 - glass.height() * 0.2 - static_cast<double>(digits.size()) * w;
        for (const QImage& d : digits) {
            p.drawImage(QRectF(x, y, w, h), d);
            x += w;
        }
    }

    // The keys: 3 by 2 on the smallest icons, 4 by 3 from 32 pixels; f and g at the bottom left.
    const int cols = size < gridFrom ? 3 : 4;
    const int rows = size < gridFrom ? 2 : 3;
    const int gap = atLeastOne(size * 0.06);
    const auto xs = cells(left, right, cols, gap);
    const auto ys = cells(display.bottom() + 1 + gap + (size < gridFrom ? 0 : gap / 2), bottom, rows, gap);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QRect key(QPoint(xs[c].first, ys[r].first), QPoint(xs[c].second - 1, ys[r].second - 1));
            const bool last = r == rows - 1;
            if (last && c == 0)
                drawKey(p, key, Palette::fAccent, mix(Palette::fAccent, Qt::black, 0.3), size);
            else if (last && c == 1)
                drawKey(p, key, Palette::gAccent, mix(Palette::gAccent, Qt::black, 0.3), size);
            else
                drawKey(p, key, mix(Palette::capTop, Qt::white, 0.12), Palette::capBottom, size);
        }
    return image;
}

} // namespace AssetGen
