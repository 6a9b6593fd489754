#include "assets/bezel.h"

#include "assets/paint_kit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <random>

namespace AssetGen {

namespace {

// The display window, in the picture's own columns and rows. It spans the display canvas (y 120..280) and
// the annunciator row (y 295..345) with a margin, from left of the display (x 90) to beyond its right end.
constexpr QRectF window{62.0, 96.0, 1228.0, 268.0};
constexpr double windowRadius = 24.0;
// The recess: a dark channel around the window and a light lip at its lower edge.
constexpr double channelWidth = 12.0;
constexpr unsigned brushSeed = 0xB3E2u;

const QColor bezelTop{66, 68, 75};
const QColor bezelBottom{36, 37, 42};

// Brushed metal whose streaks run sideways: each row has one shade, so every column is the same.
void paintBrushedBody(QPainter& p) {
    std::mt19937 engine(brushSeed);
    std::normal_distribution<double> streak(0.0, 2.2);
    for (int y = 0; y < bezelHeight; ++y) {
        const double t = static_cast<double>(y) / (bezelHeight - 1);
        QColor c = mix(bezelTop, bezelBottom, t);
        const int d = static_cast<int>(std::lround(streak(engine)));
        c.setRgb(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                 std::clamp(c.blue() + d, 0, 255));
        p.fillRect(QRect(0, y, bezelWidth, 1), c);
    }
    // A bright rim along the top and a shadow line where the bezel meets the keyboard.
    p.fillRect(QRect(0, 0, bezelWidth, 2), QColor(120, 123, 132));
    p.fillRect(QRect(0, 2, bezelWidth, 2), QColor(88, 90, 98));
    p.fillRect(QRect(0, bezelHeight - 3, bezelWidth, 3), QColor(14, 14, 16));
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void paintRecess(QPainter& p) {
    const QRectF outer = window.adjusted(-channelWidth, -channelWidth, channelWidth, channelWidth);
    // Light lip below the window, as if the frame were lit from above.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(112, 115, 124));
    p.drawPath(rounded(outer.adjusted(0, 3, 0, 3), windowRadius + channelWidth));
    QLinearGradient channel(0, outer.top(), 0, outer.bottom());
    channel.setColorAt(0.0, QColor(10, 10, 12));
    channel.setColorAt(1.0, QColor(26, 27, 31));
    p.setBrush(channel);
    p.drawPath(rounded(outer, windowRadius + channelWidth));
}

void cutWindow(QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::transparent);
    p.drawPath(rounded(window, windowRadius));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A soft shadow inside the window's upper and side edges, so that the display sits below the frame.
void paintInnerShadow(QPainter& p) {
    p.save();
    p.setClipPath(rounded(window, windowRadius));
    p.setBrush(Qt::NoBrush);
    constexpr int steps = 12;
    for (int i = 0; i < steps; ++i) {
        const double alpha =
            110.0 * (1.0 - static_cast<double>(i) / steps) * (1.0 - static_cast<double>(i) / steps);
        p.setPen(QPen(QColor(0, 0, 0, static_cast<int>(alpha)), 2.0));
        const QRectF r = window.adjusted(i, i + 1.5 * i, -i, -i * 0.2);
        p.drawPath(rounded(r, std::max(4.0, windowRadius - i)));
    }
    p.restore();
}

void paintNameplate(QPainter& p) {
    constexpr double left = 2010.0;
    constexpr double right = 2360.0;
    p.setPen(QColor(200, 202, 208));
    p.setFont(sansFont(54, true));
    const QRectF nameBox(left, 150.0, right - left, 70.0);
    p.drawText(nameBox, Qt::AlignRight | Qt::AlignVCenter, "Orvane-T3K");
    p.fillRect(QRectF(left + 60.0, 236.0, right - left - 60.0, 4.0), Palette::fAccent);
    p.fillRect(QRectF(left + 60.0, 244.0, right - left - 60.0, 4.0), Palette::gAccent);
    p.setPen(QColor(150, 153, 160));
    p.setFont(sansFont(26, false));
    p.drawText(QRectF(left, 258.0, right - left, 40.0), Qt::AlignRight | Qt::AlignVCenter, "RPN  SCIENTIFIC");
}

} // namespace

QImage renderBezel() {
    QImage image = transparentImage(bezelWidth, bezelHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintBrushedBody(p);
    paintRecess(p);
    cutWindow(p);
    paintInnerShadow(p);
    paintNameplate(p);
    return image;
}

} // namespace AssetGen
