#include "face/face_controls.h"

#include "face/face_geometry.h"
#include "face/face_pictures.h"
#include "face/screen_pixmap.h"
#include "face/smooth_scale.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QColor kLabelColor{1, 1, 1};
constexpr QColor kPressedOverlay{0, 0, 0, 55};
// The pressed overlay's corner ellipse is a quarter of the key across and down; Qt takes its radii.
constexpr qreal kCornerRadiusFraction = 1.0 / 8.0;
// A prompt keeps this much room between its ink and the label's sides (design units, at least a pixel),
// and a pixel above and below.
constexpr double kPromptSideMargin = 8.0;
constexpr double kPromptEdgeMargin = 1.0;
// A prompt too large for its room shrinks by at least this many pixels a step, and never below the last.
constexpr float kShrinkStep = 0.25f;
constexpr float kSmallestPromptPx = 4.0f;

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

QFont custLBL::fontAt(float px) const {
    QFont f = font();
    // Qt's pixel sizes are whole numbers; a point size keeps the fraction.
    constexpr double kPointsPerInch = 72.0;
    f.setPointSizeF(static_cast<double>(px) * kPointsPerInch / logicalDpiY());
    return f;
}

void custLBL::setShownFontSize(float px) {
    shownFontSize_ = px;
    setFont(fontAt(px));
}

void SequenceLBL::fitText(double scale, const FaceGeometry::DesignRect& room) {
    namespace FG = FaceGeometry;
    if (shownFontSize() <= 0.0f) return; // not laid out yet: the first layout fits the prompt
    const FG::DesignRect place = FG::scaled(FG::DesignRect{oX, oY, oW, oH}, scale);
    const FG::DesignRect space = FG::scaled(room, scale);
    const int roomW = static_cast<int>(std::max(place.w, space.x + space.w - place.x));
    const int roomH = static_cast<int>(std::max(place.h, space.y + space.h - place.y));
    const double side = std::max(1.0, kPromptSideMargin * scale);
    const QString prompt = text();
    float px = shownFontSize();
    QFont f = fontAt(px);
    QRectF ink = QFontMetricsF(f, this).tightBoundingRect(prompt);
    while (!ink.isEmpty() && px > kSmallestPromptPx) {
        const double ratio =
            std::min((roomW - 2.0 * side) / ink.width(), (roomH - 2.0 * kPromptEdgeMargin) / ink.height());
        if (ratio >= 1.0) break;
        px = std::max(kSmallestPromptPx, std::min(px - kShrinkStep, static_cast<float>(px * ratio)));
        f = fontAt(px);
        ink = QFontMetricsF(f, this).tightBoundingRect(prompt);
    }
    // The baseline the other annunciators have (their line centred in the design height), moved only when
    // the room would cut the ink.
    const QFontMetricsF m(f, this);
    double baseline = std::round((static_cast<double>(place.h) - m.height()) / 2.0 + m.ascent());
    baseline = std::min(baseline, std::floor(roomH - kPromptEdgeMargin - ink.bottom()));
    baseline = std::max(baseline, std::ceil(kPromptEdgeMargin - ink.top()));
    const int w =
        std::clamp(static_cast<int>(std::ceil(ink.width() + 2.0 * side)), static_cast<int>(place.w), roomW);
    const int h = std::clamp(static_cast<int>(std::ceil(baseline + ink.bottom() + kPromptEdgeMargin)),
                             static_cast<int>(place.h), roomH);
    const QPoint pen(static_cast<int>(std::lround((w - ink.width()) / 2.0 - ink.left())),
                     static_cast<int>(baseline));
    if (font() != f) setFont(f);
    setGeometry(static_cast<int>(place.x), static_cast<int>(place.y), w, h);
    if (pen != pen_) {
        pen_ = pen;
        update();
    }
}

void SequenceLBL::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setFont(font());
    g.setPen(palette().color(QPalette::WindowText));
    g.drawText(pen_, text());
}

KbdKeyMaster::KbdKeyMaster(int index, QWidget* parent) : QWidget(parent), index_(index) {
    makeTransparent(this);
    setCursor(Qt::PointingHandCursor);
}

void KbdKeyMaster::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const KeyboardPictures::Picture choice = KeyboardPictures::current().keys;
    const size_t slot = static_cast<size_t>(choice);
    const qreal ratio = devicePixelRatioF();
    if (cutSize_ != size() || cutRatio_ != ratio || cutGeneration_ != FacePictures::generation()) {
        cuts_ = {};
        cutSize_ = size();
        cutRatio_ = ratio;
        cutGeneration_ = FacePictures::generation();
    }
    if (cuts_[slot].isNull()) cuts_[slot] = cutFromCanvas(KeyboardPictures::name(choice), ratio);
    if (cuts_[slot].isNull()) cuts_[slot] = cutFromPrescaled(KeyboardPictures::name(choice), ratio);
    if (cuts_[slot].isNull()) {
        // Borrowed: the other keys that cut the same picture in this paint read it no further, and none
        // of them keeps it.
        if (const QImage* pic = FacePictures::borrow(KeyboardPictures::name(choice))) {
            const QRect source(static_cast<int>(oX), static_cast<int>(oY - FaceGeometry::kBezelH),
                               static_cast<int>(oW), static_cast<int>(oH));
            QImage cut = SmoothScale::scaled(pic->copy(source), ScreenPixmap::devicePixels(size(), ratio));
            cut.setDevicePixelRatio(ratio);
            cuts_[slot] = std::move(cut);
        }
    }
    if (!cuts_[slot].isNull()) ScreenPixmap::draw(g, cuts_[slot]);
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

QImage KbdKeyMaster::cutFromCanvas(std::string_view picture, qreal ratio) const {
    namespace FG = FaceGeometry;
    if (!canvas) return {};
    // Where the key's edges fall on whole pixels of the canvas's picture and the key is scaled as the
    // canvas is (at the usual scales), its own scaling would give those same pixels.
    const QSize whole = ScreenPixmap::devicePixels(canvas->size(), ratio);
    const QSize pixels = ScreenPixmap::devicePixels(size(), ratio);
    const double sx = whole.width() / static_cast<double>(FG::kFaceW);
    const double sy = whole.height() / static_cast<double>(FG::kFaceH - FG::kBezelH);
    const double x = static_cast<double>(oX) * sx, y = static_cast<double>(oY - FG::kBezelH) * sy;
    const auto whole_number = [](double v, double of) { return std::abs(v - of) < 1e-6; };
    if (!whole_number(x, std::round(x)) || !whole_number(y, std::round(y)) ||
        !whole_number(static_cast<double>(oW) * sx, pixels.width()) ||
        !whole_number(static_cast<double>(oH) * sy, pixels.height()))
        return {};
    const QImage* all = FacePictures::scaled(picture, whole);
    if (!all) return {};
    QImage cut =
        all->copy(QRect(QPoint(static_cast<int>(std::round(x)), static_cast<int>(std::round(y))), pixels));
    cut.setDevicePixelRatio(ratio);
    return cut;
}

QImage KbdKeyMaster::cutFromPrescaled(std::string_view picture, qreal ratio) const {
    namespace FG = FaceGeometry;
    if (!canvas || ratio != 1.0) return {};
    // The build-time copy holds every key as this key scales itself, placed where the keys are shown at
    // the scale it was made for; at any other place or size the key scales its own cut.
    const auto shown = [](const FG::DesignRect& r) {
        const FG::DesignRect p = FG::scaled(r, FG::kPrescaledScale);
        return QRect(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w),
                     static_cast<int>(p.h));
    };
    if (geometry() != shown({oX, oY, oW, oH}) || canvas->geometry() != shown(FG::kKeyboardRect)) return {};
    const QImage* keys =
        FacePictures::borrowFile(FacePictures::prescaledFile(picture, canvas->size(), "keys"));
    if (!keys || keys->size() != canvas->size()) return {};
    QImage cut = keys->copy(geometry().translated(-canvas->pos()));
    cut.setDevicePixelRatio(ratio);
    return cut;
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
