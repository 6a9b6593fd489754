#include "face/tool_button.h"

#include "engine/face_services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace ToolFace {

namespace {
constexpr int kStripWidth = 20;  // each slice of the face picture is a strip this wide...
constexpr int kStripHeight = 60; // ...and this high, read from the top of the picture
constexpr int kDrawnHeight = 30; // the slices are drawn this high whatever the button's height
constexpr int kCapWidth = 10;    // each cap is drawn this wide
constexpr int kRightCapSource = 40;
constexpr double kBaselineRatio = 0.6;
} // namespace

std::array<Slice, 3> slices(int width) {
    const int middle = width - 2 * kCapWidth;
    return {{
        {QRect(0, 0, kStripWidth, kStripHeight), QRect(0, 0, kCapWidth, kDrawnHeight)},
        {QRect(kRightCapSource, 0, kStripWidth, kStripHeight),
         QRect(width - kCapWidth, 0, kCapWidth, kDrawnHeight)},
        {QRect(kStripWidth, 0, kStripWidth, kStripHeight),
         middle > 0 ? QRect(kCapWidth, 0, middle, kDrawnHeight) : QRect()},
    }};
}

int titleLeft(int width, int textWidth) {
    return (width - textWidth) / 2;
}

int titleBaseline(int height) {
    return static_cast<int>(kBaselineRatio * height);
}

} // namespace ToolFace

namespace {

constexpr int kDefaultWidth = 100;
constexpr int kDefaultHeight = 30;
constexpr int kOverlayCornerRadius = 5; // a corner ellipse of 10 x 10
constexpr int kOverlayAlpha = 105;      // black, 150 of 255 transparent
constexpr int64_t kReleaseSound = 1;

// The canvas only paints; presses fall through to the button underneath, so a press anywhere counts.
class ToolCanvas : public QWidget {
  public:
    explicit ToolCanvas(buToolMaster* owner) : QWidget(owner), owner_(owner) {
        setObjectName(QStringLiteral("buCanvas"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        owner_->buCanvas_Paint(g, width(), height());
    }

  private:
    buToolMaster* owner_;
};

} // namespace

buToolMaster::buToolMaster(QWidget* parent) : QWidget(parent), canvas_(new ToolCanvas(this)) {
    setFocusPolicy(Qt::NoFocus);
    // The hand shows while the pointer is over this button only, so no cursor can outlive it.
    setCursor(Qt::PointingHandCursor);
    resize(kDefaultWidth, kDefaultHeight);
    canvas_->setGeometry(rect());
}

void buToolMaster::buCanvas_Paint(QPainter& g, int width, int height) const {
    g.fillRect(QRect(0, 0, width, height), frameColor);
    g.setFont(QApplication::font());
    const QImage& face = bSelect ? pSelected : pNormal;
    const QString& title = bSelect ? TitleSelected : TitleNormal;
    const QColor& color = bSelect ? TitleColorSelected : TitleColorNormal;
    if (!face.isNull()) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& slice : ToolFace::slices(width))
            if (!slice.target.isEmpty()) g.drawImage(slice.target, face, slice.source);
    }
    const int textWidth = g.fontMetrics().horizontalAdvance(title);
    g.setPen(color);
    g.drawText(ToolFace::titleLeft(width, textWidth), ToolFace::titleBaseline(height), title);
    if (down && isEnabled()) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 0, kOverlayAlpha));
        g.drawRoundedRect(QRect(0, 0, width, height), kOverlayCornerRadius, kOverlayCornerRadius);
    }
}

void buToolMaster::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

void buToolMaster::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    Global_Methods::PlaySound(kReleaseSound);
    down = false;
    canvas_->update();
}

void buToolMaster::mouseMoveEvent(QMouseEvent* event) {
    // While a press holds the pointer, Qt reports the leaving only at the release; the overlay must go as
    // soon as the pointer is off the button.
    if (!rect().contains(event->position().toPoint())) pointerLeft();
}

void buToolMaster::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointerLeft();
}

void buToolMaster::pointerLeft() {
    if (!down) return;
    down = false;
    update();
}

void buToolMaster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
}
