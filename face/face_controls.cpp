#include "face/face_controls.h"

#include "face/face_geometry.h"
#include "face/face_pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QColor kLabelColor{1, 1, 1};
constexpr QColor kPressedOverlay{0, 0, 0, 55};
// The pressed overlay's corner ellipse is a quarter of the key across and down; Qt takes its radii.
constexpr qreal kCornerRadiusFraction = 1.0 / 8.0;

void makeTransparent(QWidget* w) {
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setAutoFillBackground(false);
    w->setFocusPolicy(Qt::NoFocus);
}

} // namespace

FaceCanvas::FaceCanvas(QWidget* parent) : QWidget(parent) {
    makeTransparent(this);
}

void FaceCanvas::paintEvent(QPaintEvent*) {
    if (!onPaint) return;
    QPainter g(this);
    onPaint(g);
}

void FaceCanvas::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(*event);
    else
        QWidget::mousePressEvent(event);
}

custLBL::custLBL(QWidget* parent) : QLabel(parent) {
    makeTransparent(this);
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Mouse presses fall through to the bezel below, as on a label that handles no events.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kLabelColor);
    setPalette(pal);
    QFont f(QStringLiteral("Helvetica"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    setFont(f);
}

void custLBL::setShownFontSize(float px) {
    shownFontSize_ = px;
    QFont f = font();
    // Qt's pixel sizes are whole numbers; a point size keeps the fraction.
    constexpr double kPointsPerInch = 72.0;
    f.setPointSizeF(static_cast<double>(px) * kPointsPerInch / logicalDpiY());
    setFont(f);
}

KbdKeyMaster::KbdKeyMaster(int index, QWidget* parent) : QWidget(parent), index_(index) {
    makeTransparent(this);
    setCursor(Qt::PointingHandCursor);
}

void KbdKeyMaster::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const KeyboardPictures::Picture choice = KeyboardPictures::current().keys;
    const size_t slot = static_cast<size_t>(choice);
    if (cutSize_ != size() || cutGeneration_ != FacePictures::generation()) {
        cuts_ = {};
        cutSize_ = size();
        cutGeneration_ = FacePictures::generation();
    }
    if (cuts_[slot].isNull()) {
        if (const QImage* pic = FacePictures::get(KeyboardPictures::name(choice))) {
            const QRect source(static_cast<int>(oX), static_cast<int>(oY - FaceGeometry::kBezelH),
                               static_cast<int>(oW), static_cast<int>(oH));
            cuts_[slot] = QPixmap::fromImage(
                pic->copy(source).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            // Opening the picture may have moved the generation on: the new cut is made from it.
            cutGeneration_ = FacePictures::generation();
        }
    }
    if (!cuts_[slot].isNull()) g.drawPixmap(0, 0, cuts_[slot]);
    // A drawn cut covers the key whole: a key drawn pressed or released repaints only itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !cuts_[slot].isNull());
    if (down) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(kPressedOverlay);
        g.drawRoundedRect(QRectF(0, 0, width(), height()), width() * kCornerRadiusFraction,
                          height() * kCornerRadiusFraction, Qt::AbsoluteSize);
    }
}

void KbdKeyMaster::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Only the first button down presses the key; its release comes back here through Qt's mouse grab.
    if (event->buttons() == event->button() && onPress) onPress(index_);
}

void KbdKeyMaster::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->buttons() == Qt::NoButton && onRelease) onRelease(index_);
}
