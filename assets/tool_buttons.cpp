#include "assets/tool_buttons.h"

#include "assets/paint_kit.h"

#include <QLinearGradient>
#include <QPainter>

namespace AssetGen {

namespace {
// The face is drawn at half size, so these become a 7-pixel corner and a 1-pixel rim on screen.
constexpr double cornerRadius = 14.0;
constexpr double rimWidth = 2.0;
} // namespace

QImage renderToolButton(const QColor& top, const QColor& bottom) {
    QImage image = transparentImage(buttonFaceSize, buttonFaceSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.0, 0.0, buttonFaceSize, buttonFaceSize);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 10));
    p.drawRoundedRect(body, cornerRadius, cornerRadius);
    QLinearGradient shade(0.0, 0.0, 0.0, buttonFaceSize);
    shade.setColorAt(0.0, top);
    shade.setColorAt(1.0, bottom);
    p.setBrush(shade);
    p.drawRoundedRect(body.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth), cornerRadius - rimWidth,
                      cornerRadius - rimWidth);
    // A thin highlight under the top rim.
    QLinearGradient gloss(0.0, rimWidth, 0.0, buttonFaceSize * 0.5);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.25, QColor(255, 255, 255, 18));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(rimWidth, rimWidth, buttonFaceSize - 2 * rimWidth, buttonFaceSize * 0.5),
                      cornerRadius - rimWidth, cornerRadius - rimWidth);
    return image;
}

} // namespace AssetGen
