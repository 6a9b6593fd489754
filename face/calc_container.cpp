#include "face/calc_container.h"

#include "dispatch/dispatcher.h"
#include "engine/run_controller.h"
#include "face/bezel_picture.h"
#include "face/display_cells.h"
#include "face/display_menu.h"
#include "face/face_geometry.h"
#include "face/face_pictures.h"
#include "face/gui_vars.h"
#include "face/key_tooltips.h"
#include "face/screen_pixmap.h"
#include "face/smooth_scale.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

namespace C = Calculator;
namespace FG = FaceGeometry;
namespace GV = Global_Variables;

constexpr int kPauseMs = 2000;
constexpr int kRunTickMs = 100;
constexpr int kBlinkMs = 250;
constexpr int kComplexFlag = 8;
constexpr int kOverflowFlag = 9;
constexpr Gui_Vars::Rgb kOffColor{105, 115, 90};
// The key controls' size before the first layout places them.
constexpr int kInitialKeySize = 100;

QColor toQColor(Gui_Vars::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The bezel's build-time copy for a digit count at a size in pixels ("DspFrm-10-720x132.png").
QString bezelFile(int64_t digits, QSize pixels) {
    return FacePictures::prescaledFile("DspFrm", pixels, std::to_string(digits));
}

QRect toQRect(const FG::DesignRect& r) {
    return QRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
}

template <class Control> void setDesignRect(Control* c, const FG::DesignRect& r) {
    c->oX = r.x;
    c->oY = r.y;
    c->oW = r.w;
    c->oH = r.h;
}

template <class Control> FG::DesignRect designRect(const Control* c) {
    return {c->oX, c->oY, c->oW, c->oH};
}

} // namespace

CalcContainer* CalcContainer::getInstance() {
    // Lives for the whole run; the main window reparents it.
    static CalcContainer* face = new CalcContainer;
    return face;
}

CalcContainer::CalcContainer() : QWidget(nullptr) {
    setGeometry(0, 0, static_cast<int>(FG::kFaceW), static_cast<int>(FG::kFaceH));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
    Event_Open();
}

CalcContainer::~CalcContainer() = default;

void CalcContainer::CreateControls() {
    // Creation order is stacking order: the display and the annunciators lie over the bezel, the keys over
    // the keyboard canvas.
    auto makeLabel = [this](FG::AnnunciatorId id) {
        const FG::Annunciator& a = FG::kAnnunciators[id];
        custLBL* l = id == FG::Sequence ? (sequence_ = new SequenceLBL(this)) : new custLBL(this);
        l->setObjectName(QString::fromUtf8(a.name.data(), static_cast<qsizetype>(a.name.size())));
        l->setText(QString::fromUtf8(a.text.data(), static_cast<qsizetype>(a.text.size())));
        setDesignRect(l, a.rect);
        l->FontSize = FG::kLabelFontSize;
        l->setGeometry(toQRect(a.rect));
        labels_[id] = l;
    };
    auto makeTimer = [this](int ms, bool singleShot, void (CalcContainer::*action)()) {
        auto* t = new QTimer(this);
        t->setInterval(ms);
        t->setSingleShot(singleShot);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, action);
        return t;
    };

    backFrame_ = new FaceCanvas(this);
    backFrame_->setObjectName("backFrame");
    // The bezel fills its whole rectangle with the display colour: nothing beneath it needs painting.
    backFrame_->setAttribute(Qt::WA_OpaquePaintEvent);
    backFrame_->setGeometry(toQRect(FG::kBezelRect));
    backFrame_->onPaint = [this](QPainter& g) { backFrame_Paint(g); };
    makeLabel(FG::Sequence);
    makeLabel(FG::Prgm);
    makeLabel(FG::G);
    makeLabel(FG::F);
    makeLabel(FG::Angle);
    display_ = new imgCanvas(this);
    display_->setObjectName("Display");
    setDesignRect(display_, FG::kDisplayRect);
    display_->setGeometry(toQRect(FG::kDisplayRect));
    display_->setCursor(Qt::PointingHandCursor);
    display_->onPaint = [this](QPainter& g) { Display_Paint(g); };
    display_->onMouseDown = [this](QMouseEvent& e) {
        if (displayMouseDown_) displayMouseDown_(e.globalPosition().toPoint());
    };
    makeLabel(FG::Cmpx);
    kbdNormal_ = new imgCanvas(this);
    kbdNormal_->setObjectName("kbdNormal");
    setDesignRect(kbdNormal_, FG::kKeyboardRect);
    kbdNormal_->setGeometry(toQRect(FG::kKeyboardRect));
    kbdNormal_->onPaint = [this](QPainter& g) { kbdNormal_Paint(g); };
    for (const FG::KeyLayout& k : FG::keyTable()) {
        auto* key = new KbdKeyMaster(k.index, this);
        key->setObjectName(QStringLiteral("Key%1").arg(k.index));
        setDesignRect(key, k.rect);
        key->Code = k.code;
        key->canvas = kbdNormal_;
        key->resize(kInitialKeySize, kInitialKeySize);
        key->onPress = [this](int index) { kbdDown(index); };
        key->onRelease = [this](int index) { kbdUp(index); };
        keys_[static_cast<size_t>(k.index)] = key;
    }
    pseTimer_ = makeTimer(kPauseMs, true, &CalcContainer::PSETimer_Action);
    rsTimer_ = makeTimer(kRunTickMs, false, &CalcContainer::RSTimer_Action);
    makeLabel(FG::User);
    overflowTimer_ = makeTimer(kBlinkMs, false, &CalcContainer::OverFlowTimer_Action);
}

void CalcContainer::Event_Open() {
    setDisplayMouseDown([this](QPoint globalPos) { DisplayMenu::Display_MouseDown(globalPos, display_); });
    backFrame_->update();
    DspNumber(C::dspLine);
    kbdNormal_->update();
}

void CalcContainer::UpdateLayout() {
    const double s = GV::scrScale;
    backFrame_->setGeometry(toQRect(FG::scaled(FG::kBezelRect, s)));
    backFrame_->update();
    display_->setGeometry(toQRect(FG::scaled(designRect(display_), s)));
    fitDisplayWidth();
    display_->update();
    for (custLBL* l : labels_) {
        l->setGeometry(toQRect(FG::scaled(designRect(l), s)));
        l->setShownFontSize(FG::labelFontSize(s));
    }
    fitPrompt();
    for (KbdKeyMaster* k : keys_)
        k->setGeometry(toQRect(FG::scaled(designRect(k), s)));
    kbdNormal_->setGeometry(toQRect(FG::scaled(designRect(kbdNormal_), s)));
    kbdNormal_->update();
}

static_assert(FG::kPrescaledScale == GV::kStartScale,
              "the keyboard's build-time copies are for the first scale");

void CalcContainer::preloadFirstFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const auto pixels = [&](const FG::DesignRect& r) {
        return ScreenPixmap::devicePixels(toQRect(FG::scaled(r, GV::scrScale)).size(), ratio);
    };
    const KeyboardPictures::Choice shown = KeyboardPictures::current();
    const QSize keyboard = pixels(FG::kKeyboardRect);
    FacePictures::preloadScaled(KeyboardPictures::name(shown.canvas), keyboard);
    // The keys' build-time copy, where the folder has one of this size: the keys cut their parts of it in
    // the first paint.
    FacePictures::preloadFile(
        FacePictures::prescaledFile(KeyboardPictures::name(shown.keys), keyboard, "keys"));
    // A build-time bezel is a small file; the full frame, read where there is none, is the largest picture.
    const QString bezel = bezelFile(FG::displayDigits(Settings_Vars::nDigits), pixels(FG::kBezelRect));
    if (!FacePictures::preloadFile(bezel)) FacePictures::preload({"DspFrm"});
}

void CalcContainer::fitDisplayWidth() {
    // The display is as wide as the digit count needs; set here, with the layout, never while painting.
    const int64_t w = FG::scaled(FG::displayDesignWidth(Settings_Vars::nDigits), GV::scrScale);
    display_->resize(static_cast<int>(w), display_->height());
}

void CalcContainer::fitPrompt() {
    sequence_->fitText(GV::scrScale, FG::promptRoom(!lblCmpx()->isHidden(), !lblPrgm()->isHidden()));
}

void CalcContainer::DspNumber(std::string_view text) {
    const int64_t width = DisplayCells::pictureWidth(Settings_Vars::nDigits);
    std::vector<DisplayCells::Cell> cells = DisplayCells::layout(text);
    // The columns of the picture whose cells changed: only the display's pixels that read them are drawn
    // and scaled again, and repainted.
    int64_t from = 0, to = width;
    if (dspWidth_ != width || dspDrawnFrom_ != FacePictures::generation() || dspIncomplete_) {
        dspWidth_ = width;
        displayShown_.image = QImage();
    } else {
        from = width;
        to = 0;
        for (size_t i = 0; i < std::max(cells.size(), dspCells_.size()); ++i) {
            const DisplayCells::Cell* now = i < cells.size() ? &cells[i] : nullptr;
            const DisplayCells::Cell* was = i < dspCells_.size() ? &dspCells_[i] : nullptr;
            if (now && was && *now == *was) continue;
            for (const DisplayCells::Cell* c : {now, was})
                if (c) {
                    from = std::min(from, c->x);
                    to = std::max(to, c->x + c->w);
                }
        }
        from = std::max<int64_t>(from, 0);
        to = std::min(to, width);
    }
    dspCells_ = std::move(cells);
    dspDrawnFrom_ = FacePictures::generation();
    // From now on the display covers itself whole, so its repaints leave the bezel below alone.
    display_->setAttribute(Qt::WA_OpaquePaintEvent);
    if (from >= to || !displayShownIsCurrent()) {
        // The same picture shown again as it stands (in a new colour, at a new size, scaled whole), or a
        // display not drawn yet: its paint draws it whole.
        display_->update();
        return;
    }
    const auto [x0, x1] = displayShown_.xs.reading(static_cast<int>(from), static_cast<int>(to));
    drawShownColumns(x0, x1);
    const qreal ratio = displayShown_.image.devicePixelRatio();
    const int left = static_cast<int>(std::floor(x0 / ratio));
    display_->update(QRect(left, 0, static_cast<int>(std::ceil(x1 / ratio)) - left, display_->height()));
}

bool CalcContainer::drawCells(QImage& band, int64_t left, int64_t width) const {
    uchar* bits = band.bits();
    for (int y = 0; y < band.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bits + static_cast<size_t>(y) * band.bytesPerLine()), width,
                    QRgb(0));
    bool complete = true;
    QPainter p(&band);
    for (const DisplayCells::Cell& c : dspCells_) {
        if (c.x >= left + width || c.x + c.w <= left) continue; // outside the band
        if (const QImage* glyph = FacePictures::get(c.picture))
            p.drawImage(QPoint(static_cast<int>(c.x - left), static_cast<int>(c.y)), *glyph,
                        QRect(0, 0, static_cast<int>(c.w), static_cast<int>(c.h)));
        else
            complete = false;
    }
    return complete;
}

namespace {
// The display's picture is drawn a band of columns at a time, never whole: a band this wide (a little
// over two cells) is kept for the next key.
constexpr int kBandColumns = 2 * DisplayCells::kCellPitch + 32;
} // namespace

void CalcContainer::drawShownColumns(int x0, int x1) {
    DisplayShown& d = displayShown_;
    SmoothScale::scaleColumnsInBands(dspBand_, kBandColumns, d.xs, d.ys, d.image, x0, x1, d.colour,
                                     [this](QImage& band, int left, int width) {
                                         // Drawn whole again once a missing glyph is found.
                                         if (!drawCells(band, left, width)) dspIncomplete_ = true;
                                     });
}

bool CalcContainer::displayShownIsCurrent() const {
    const QImage& shown = displayShown_.image;
    return !shown.isNull() && displayShown_.size == display_->size() &&
           shown.devicePixelRatio() == display_->devicePixelRatioF() &&
           displayShown_.colour == toQColor(Gui_Vars::colorDsp).rgb();
}

void CalcContainer::Display_Paint(QPainter& g) {
    if (dspWidth_ == 0) return;
    // The display is drawn at the size it is shown, over its colour, and kept: a new display string
    // draws and scales again only the columns that changed.
    if (!displayShownIsCurrent()) {
        const qreal ratio = display_->devicePixelRatioF();
        const QSize pixels = ScreenPixmap::devicePixels(display_->size(), ratio);
        DisplayShown& d = displayShown_;
        d.size = display_->size();
        d.colour = toQColor(Gui_Vars::colorDsp).rgb();
        d.xs = SmoothScale::AxisMap(static_cast<int>(dspWidth_), pixels.width());
        d.ys = SmoothScale::AxisMap(static_cast<int>(DisplayCells::kPictureH), pixels.height());
        d.image = QImage(pixels, QImage::Format_RGB32);
        dspIncomplete_ = false;
        drawShownColumns(0, pixels.width());
        d.image.setDevicePixelRatio(ratio);
    }
    ScreenPixmap::draw(g, displayShown_.image);
}

std::optional<QImage> CalcContainer::dspPic() const {
    if (dspWidth_ == 0) return std::nullopt;
    QImage pic(static_cast<int>(dspWidth_), static_cast<int>(DisplayCells::kPictureH),
               QImage::Format_ARGB32_Premultiplied);
    drawCells(pic, 0, dspWidth_);
    return pic;
}

qsizetype CalcContainer::displayWorkBytes() const {
    return dspBand_.sizeInBytes();
}

void CalcContainer::backFrame_Paint(QPainter& g) {
    bezelShown_ = bezelWanted();
    const QRect all = backFrame_->rect();
    const int64_t n = FG::displayDigits(Settings_Vars::nDigits);
    Cache& c = bezelCache_;
    const qreal ratio = backFrame_->devicePixelRatioF();
    if (c.size != all.size() || c.ratio != ratio || c.key != n || c.generation != FacePictures::generation())
        c = {QImage(), QImage(), 0, all.size(), ratio, n, FacePictures::generation()};
    // Laid over the display colour once, so that a repaint copies it; a new colour lays it over again.
    const QRgb colour = toQColor(Gui_Vars::colorDsp).rgb();
    if (c.image.isNull() || c.colour != colour) {
        QImage scaled = c.scaled;
        if (scaled.isNull()) {
            const QSize pixels = ScreenPixmap::devicePixels(all.size(), ratio);
            // The bezel composed and scaled at build time for this digit count and size, where there is
            // one, read again for a new colour: it is a small file. Else the frame is read for this and let
            // go, and only the composed bezel at its shown size is kept.
            if (const QImage* made = FacePictures::borrowFile(bezelFile(n, pixels));
                made && made->size() == pixels)
                scaled = *made;
            else if (const QImage* frame = FacePictures::borrow("DspFrm"))
                c.scaled = scaled = SmoothScale::scaled(BezelPicture::composed(*frame, n), pixels);
        }
        c.image = scaled.isNull() ? QImage() : SmoothScale::over(scaled, colour);
        c.image.setDevicePixelRatio(ratio);
        c.colour = colour;
    }
    if (c.image.isNull())
        g.fillRect(all, QColor::fromRgb(colour));
    else
        ScreenPixmap::draw(g, c.image);
}

void CalcContainer::kbdNormal_Paint(QPainter& g) {
    keyboardShown_ = KeyboardPictures::current();
    const qreal ratio = kbdNormal_->devicePixelRatioF();
    const QSize pixels = ScreenPixmap::devicePixels(kbdNormal_->size(), ratio);
    const QImage* pic = FacePictures::scaled(KeyboardPictures::name(keyboardShown_->canvas), pixels);
    // The keys above repaint themselves with the canvas: Qt paints every widget over a dirty region.
    if (pic) {
        QImage shown = *pic; // shares the pixels
        shown.setDevicePixelRatio(ratio);
        ScreenPixmap::draw(g, shown);
    }
    // A drawn picture covers the canvas whole, so later repaints leave what lies beneath alone; without
    // one, the window behind shows through.
    kbdNormal_->setAttribute(Qt::WA_OpaquePaintEvent, pic != nullptr);
}

CalcContainer::BezelShown CalcContainer::bezelWanted() const {
    return {Gui_Vars::colorDsp, FG::displayDigits(Settings_Vars::nDigits)};
}

void CalcContainer::UpdateDisplay() {
    // USER mode and a pending f or g change outside key presses too (the display's menu, a reset, a
    // memory file, a window opened by a key); the keys repaint only when their picture changed.
    repaintKeyboard();
    if (GV::bOFF) {
        applyHiddenSet();
        Gui_Vars::colorDsp = kOffColor;
        backFrame_->update();
        return;
    }
    Gui_Vars::colorDsp = Gui_Vars::DisplayColor(Settings_Vars::iDspBrth);
    // The bezel (and the display over it) repaint only when its colour or its digit count changed.
    if (bezelShown_ != bezelWanted()) {
        bezelShown_ = bezelWanted();
        backFrame_->update();
    }
    fitDisplayWidth();
    display_->setVisible(true);
    lblAngle()->setVisible(true);
    lblSequence()->setVisible(true);
    lblCmpx()->setVisible(C::bFlag[kComplexFlag]);
    lblUser()->setVisible(C::bUser);
    lblF()->setVisible(C::LastFn == Keys::codeText(Keys::kF));
    lblG()->setVisible(C::LastFn == Keys::codeText(Keys::kG));
    lblAngle()->setText(QString::fromStdString(GV::angMode));
    lblSequence()->setText(QString::fromStdString(C::lblSeq));
    lblPrgm()->setVisible(C::bPrgMode);
    fitPrompt();
    if (C::bFlag[kOverflowFlag]) overflowTimer_->start();
    if (!C::bPrgRun) DspNumber(C::dspLine);
    if (GV::bWinMem) Ports::host().refreshViewer();
}

void CalcContainer::applyShownSet() {
    lblUser()->setVisible(C::bUser);
    lblF()->setVisible(C::LastFn.starts_with(Keys::codeText(Keys::kF)));
    lblG()->setVisible(C::LastFn == Keys::codeText(Keys::kG));
    lblAngle()->setVisible(true);
    lblSequence()->setVisible(true);
    lblCmpx()->setVisible(C::bFlag[kComplexFlag]);
    lblPrgm()->setVisible(C::bPrgMode);
    fitPrompt();
    display_->setVisible(true);
}

void CalcContainer::applyHiddenSet() {
    for (FG::AnnunciatorId id : {FG::User, FG::F, FG::G, FG::Angle, FG::Sequence, FG::Cmpx, FG::Prgm})
        labels_[id]->setVisible(false);
    display_->setVisible(false);
}

void CalcContainer::OverFlowTimer_Action() {
    if (GV::bOFF) return;
    if (C::bFlag[kOverflowFlag] && !C::bPrgMode) {
        // The angle annunciator shows on every lit face, so its state is the blink's phase.
        if (!lblAngle()->isHidden())
            applyHiddenSet();
        else
            applyShownSet();
        return;
    }
    applyShownSet();
    overflowTimer_->stop();
}

void CalcContainer::PrgStart() {
    RunController::PrgStart();
}

void CalcContainer::RSTimer_Action() {
    RunController::Tick();
}

void CalcContainer::PSETimer_Action() {
    pseTimer_->stop();
    RunController::PauseEnd();
}

void CalcContainer::kbdDown(int index) {
    KeyDispatcher::kbdDown(index);
}

void CalcContainer::kbdUp(int index) {
    KeyDispatcher::kbdUp(index);
}

void CalcContainer::drawKey(int index, bool down) {
    if (index < 0 || index >= FG::kKeyCount) return;
    KbdKeyMaster* k = keys_[static_cast<size_t>(index)];
    k->down = down;
    k->update();
}

void CalcContainer::repaintKeyboard() {
    // A picture already shown (or already due at the pending paint) is not drawn again. The keys are
    // opaque, so Qt leaves them out of the canvas's repaint: each is asked for on its own.
    if (keyboardShown_ == KeyboardPictures::current()) return;
    keyboardShown_ = KeyboardPictures::current();
    kbdNormal_->update();
    for (KbdKeyMaster* k : keys_)
        k->update();
}

void CalcContainer::runTimer(bool on) {
    if (on)
        rsTimer_->start(); // restarts the period when it was already running
    else
        rsTimer_->stop();
}

void CalcContainer::pauseTimer() {
    pseTimer_->start();
}

bool CalcContainer::displayVisible() const {
    // The explicit state, not isVisible(): the face may not be on screen yet.
    return !display_->isHidden();
}

void CalcContainer::setDisplayVisible(bool visible) {
    display_->setVisible(visible);
}

void CalcContainer::setDisplayMouseDown(std::function<void(QPoint)> handler) {
    displayMouseDown_ = std::move(handler);
}

QWidget* CalcContainer::keyWidget(int index) const {
    if (index < 0 || index >= FG::kKeyCount) return nullptr;
    return keys_[static_cast<size_t>(index)];
}

void CalcContainer::UpdHelpTagKeyEq() {
    KeyTooltips::UpdHelpTagKeyEq([this](int index) { return keyWidget(index); });
}
