#include "face/calc_container.h"

#include "dispatch/dispatcher.h"
#include "engine/run_controller.h"
#include "face/display_cells.h"
#include "face/display_menu.h"
#include "face/face_geometry.h"
#include "face/face_pictures.h"
#include "face/key_tooltips.h"
#include "face/screen_pixmap.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

namespace C = Calculator;
namespace FG = FaceGeometry;
namespace GV = Global_Variables;

constexpr int kPauseMs = 2000;
constexpr int kRunTickMs = 100;
constexpr int kBlinkMs = 250;
constexpr int kComplexFlag = 8;
constexpr int kOverflowFlag = 9;
constexpr GV::Rgb kOffColor{105, 115, 90};
// The key controls' size before the first layout places them.
constexpr int kInitialKeySize = 100;

QColor toQColor(GV::Rgb c) {
    return QColor(c.r, c.g, c.b);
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
    QImage pic(static_cast<int>(width), static_cast<int>(DisplayCells::kPictureH),
               QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    {
        QPainter p(&pic);
        for (const DisplayCells::Cell& c : DisplayCells::layout(text)) {
            if (c.x >= width || c.x + c.w <= 0) continue; // wholly outside the picture: never seen
            if (const QImage* glyph = FacePictures::get(c.picture))
                p.drawImage(QPoint(static_cast<int>(c.x), static_cast<int>(c.y)), *glyph,
                            QRect(0, 0, static_cast<int>(c.w), static_cast<int>(c.h)));
        }
    }
    dspPic_ = std::move(pic);
    ++dspGeneration_;
    // From now on the display covers itself whole, so its repaints leave the bezel below alone.
    display_->setAttribute(Qt::WA_OpaquePaintEvent);
    display_->update();
}

void CalcContainer::Display_Paint(QPainter& g) {
    if (!dspPic_) return;
    const QRect all = display_->rect();
    g.fillRect(all, toQColor(GV::colorDsp));
    const qreal ratio = display_->devicePixelRatioF();
    if (displayCache_.size != all.size() || displayCache_.ratio != ratio ||
        displayCache_.key != dspGeneration_) {
        displayCache_.pixmap = ScreenPixmap::scaled(*dspPic_, all.size(), ratio);
        displayCache_.size = all.size();
        displayCache_.ratio = ratio;
        displayCache_.key = dspGeneration_;
    }
    g.drawPixmap(0, 0, displayCache_.pixmap);
}

void CalcContainer::backFrame_Paint(QPainter& g) {
    bezelShown_ = bezelWanted();
    const QRect all = backFrame_->rect();
    g.fillRect(all, toQColor(GV::colorDsp));
    const int64_t n = FG::displayDigits(Settings_Vars::nDigits);
    Cache& c = bezelCache_;
    const qreal ratio = backFrame_->devicePixelRatioF();
    if (c.pixmap.isNull() || c.size != all.size() || c.ratio != ratio || c.key != n ||
        c.generation != FacePictures::generation()) {
        c.pixmap = QPixmap();
        if (const QImage* frame = FacePictures::get("DspFrm")) {
            QImage composed(static_cast<int>(FG::kFaceW), static_cast<int>(FG::kBezelH),
                            QImage::Format_ARGB32_Premultiplied);
            composed.fill(Qt::transparent);
            QPainter p(&composed);
            const int h = static_cast<int>(FG::kBezelH);
            for (const DisplayCells::Slice& s : DisplayCells::bezelSlices(n))
                p.drawImage(QRect(static_cast<int>(s.dstX), 0, static_cast<int>(s.dstW), h), *frame,
                            QRect(static_cast<int>(s.srcX), 0, static_cast<int>(s.srcW), h));
            p.end();
            c.pixmap = ScreenPixmap::scaled(composed, all.size(), ratio);
        }
        c.size = all.size();
        c.ratio = ratio;
        c.key = n;
        c.generation = FacePictures::generation();
    }
    if (!c.pixmap.isNull()) g.drawPixmap(0, 0, c.pixmap);
}

void CalcContainer::kbdNormal_Paint(QPainter& g) {
    keyboardShown_ = KeyboardPictures::current();
    const QRect all = kbdNormal_->rect();
    const KeyboardPictures::Picture choice = KeyboardPictures::current().canvas;
    Cache& c = keyboardCache_[static_cast<size_t>(choice)];
    const qreal ratio = kbdNormal_->devicePixelRatioF();
    if (c.pixmap.isNull() || c.size != all.size() || c.ratio != ratio ||
        c.generation != FacePictures::generation()) {
        c.pixmap = QPixmap();
        if (const QImage* pic = FacePictures::get(KeyboardPictures::name(choice)))
            c.pixmap = ScreenPixmap::scaled(*pic, all.size(), ratio);
        c.size = all.size();
        c.ratio = ratio;
        c.generation = FacePictures::generation();
    }
    // The keys above repaint themselves with the canvas: Qt paints every widget over a dirty region.
    if (!c.pixmap.isNull()) g.drawPixmap(0, 0, c.pixmap);
    // A drawn picture covers the canvas whole, so later repaints leave what lies beneath alone; without
    // one, the window behind shows through.
    kbdNormal_->setAttribute(Qt::WA_OpaquePaintEvent, !c.pixmap.isNull());
}

CalcContainer::BezelShown CalcContainer::bezelWanted() const {
    return {GV::colorDsp, FG::displayDigits(Settings_Vars::nDigits)};
}

void CalcContainer::UpdateDisplay() {
    // USER mode and a pending f or g change outside key presses too (the display's menu, a reset, a
    // memory file, a window opened by a key); the keys repaint only when their picture changed.
    repaintKeyboard();
    if (GV::bOFF) {
        applyHiddenSet();
        GV::colorDsp = kOffColor;
        backFrame_->update();
        return;
    }
    GV::colorDsp = GV::DisplayColor(Settings_Vars::iDspBrth);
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
    lblF()->setVisible(C::LastFn == "42");
    lblG()->setVisible(C::LastFn == "43");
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
    lblF()->setVisible(C::LastFn.starts_with("42"));
    lblG()->setVisible(C::LastFn == "43");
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
