#include "app/main_window.h"

#include "app/key_input_field.h"
#include "app/main_menu_bar.h"
#include "ground/globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

using WindowLayout::kMaxContentH;
using WindowLayout::kMaxContentW;
using WindowLayout::kMinContentH;
using WindowLayout::kMinContentW;
constexpr QColor kBackground{50, 50, 50};
// How long the window waits, after leaving the maximised state, for the size it asked for.
constexpr int kSettleMs = 500;
// The key field sits wholly above the content area, so it is never seen yet can hold the focus.
constexpr QRect kKeyFieldRect{0, -50, 80, 22};

MainWindow* theWindow = nullptr;
std::function<WindowLayout::Rect()> workAreaSource;

QRect toQRect(const WindowLayout::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

} // namespace

MainWindow::MainWindow(Panels panels, MainMenuBar* menuBar) : panels_(std::move(panels)), menuBar_(menuBar) {
    if (!theWindow) theWindow = this;
    setObjectName("MainWindow");
    setMenuBar(menuBar_);
    setWindowTitle("Orvane-T3K Advanced Scientific Calculator");
    content_ = new QWidget(this);
    content_->setObjectName("content");
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, kBackground);
    content_->setPalette(pal);
    content_->setAutoFillBackground(true);
    content_->setMinimumSize(kMinContentW, kMinContentH);
    content_->setMaximumSize(kMaxContentW, kMaxContentH);
    setCentralWidget(content_);
    keyField_ = new KeyInputField(content_, panels_.keyDown, panels_.keyUp);
    keyField_->setGeometry(kKeyFieldRect);
    // The items' shortcuts belong to the window as well, so they act while their menu is hidden.
    addActions(menuBar_->commandItems());
    // The keyboard belongs to the calculator: the window watches where the focus goes, the mouse presses
    // and the windows that close, wherever they happen (menus and dialogs are windows of their own).
    qApp->installEventFilter(this);
    Event_Open();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    for (QWidget* w : {panels_.face, panels_.tape, panels_.viewer})
        if (w && w->parent() == content_) {
            w->hide();
            w->setParent(nullptr);
        }
    if (theWindow == this) theWindow = nullptr;
}

MainWindow* MainWindow::instance() {
    return theWindow;
}

WindowLayout::Rect MainWindow::workArea() {
    if (workAreaSource) return workAreaSource();
    const QScreen* screen = theWindow ? theWindow->screen() : QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, kMinContentW, kMinContentH);
    return {r.x(), r.y(), r.width(), r.height()};
}

void MainWindow::setWorkAreaSource(std::function<WindowLayout::Rect()> source) {
    workAreaSource = std::move(source);
}

QSize MainWindow::contentSize() const {
    return content_->size();
}

int MainWindow::menuBarHeight(int width) const {
    if (!menuBar_ || menuBar_->isHidden()) return 0;
    const int h = menuBar_->heightForWidth(width);
    return h > 0 ? h : menuBar_->sizeHint().height();
}

void MainWindow::resizeContent(int w, int h) {
    laidOut_ = QSize(w, h);
    requested_ = QSize(w, h + menuBarHeight(w));
    resize(requested_);
}

void MainWindow::Event_Open() {
    namespace GV = Global_Variables;
    GV::scrScale = WindowLayout::clampScale(GV::scrScale);
    chosenScale_ = GV::scrScale;
    inLayout_ = true;
    // Centred for the face alone: the panels then extend the window to the right and downwards.
    resizeContent(static_cast<int>(WindowLayout::kDesignW * GV::scrScale),
                  static_cast<int>(WindowLayout::kDesignH * GV::scrScale));
    centre();
    inLayout_ = false;
    embed(panels_.face, WindowLayout::kFaceDesign, {});
    embed(panels_.tape, WindowLayout::kTapeDesign, panels_.tapeOpen);
    embed(panels_.viewer, WindowLayout::kViewerDesign, panels_.viewerOpen);
    keyField_->raise();
    UpdateLayout();
    // A scale kept from a larger screen, or the panels, must not take the window past the work area.
    keepOnScreen();
}

void MainWindow::embed(QWidget* panel, const WindowLayout::Rect& design,
                       const std::function<void()>& opening) {
    if (!panel) return;
    panel->setParent(content_);
    panel->setGeometry(toQRect(design));
    panel->show();
    if (opening) opening();
}

void MainWindow::ensureViewer() {
    namespace GV = Global_Variables;
    if (panels_.viewer || !panels_.makeViewer) return;
    panels_.viewer = panels_.makeViewer();
    if (!panels_.viewer) return;
    const bool wasInLayout = inLayout_;
    inLayout_ = true;
    embed(panels_.viewer, WindowLayout::kViewerDesign, panels_.viewerOpen);
    keyField_->raise();
    placeViewer(WindowLayout::layoutFor(GV::scrScale, GV::bWinTape, GV::bWinMem));
    panels_.viewer->setVisible(GV::bWinMem);
    inLayout_ = wasInLayout;
}

void MainWindow::placeViewer(const WindowLayout::Layout& l) {
    if (!l.viewer || !panels_.viewer) return;
    panels_.viewer->setGeometry(toQRect(*l.viewer));
    if (panels_.viewerLayout) panels_.viewerLayout();
}

void MainWindow::UpdateLayout() {
    namespace GV = Global_Variables;
    if (GV::bWinMem) ensureViewer();
    inLayout_ = true;
    const WindowLayout::Layout l = WindowLayout::layoutFor(GV::scrScale, GV::bWinTape, GV::bWinMem);
    if (l.tape && panels_.tape) panels_.tape->setGeometry(toQRect(*l.tape));
    placeViewer(l);
    resizeContent(l.width, l.height);
    if (panels_.face) {
        panels_.face->setGeometry(toQRect(l.face));
        if (panels_.faceLayout) panels_.faceLayout();
    }
    if (panels_.tape) panels_.tape->setVisible(GV::bWinTape);
    if (panels_.viewer) panels_.viewer->setVisible(GV::bWinMem);
    inLayout_ = false;
}

bool MainWindow::noteFrame() const {
    if (!windowHandle()) return false;
    const QMargins now = windowHandle()->frameMargins();
    const QMargins before = frameSeen_;
    frameSeen_ =
        QMargins(std::max(frameSeen_.left(), now.left()), std::max(frameSeen_.top(), now.top()),
                 std::max(frameSeen_.right(), now.right()), std::max(frameSeen_.bottom(), now.bottom()));
    return frameSeen_ != before;
}

void MainWindow::frameMayHaveArrived() {
    // The frame comes with the window manager's first placement, after the opening has sized the window
    // without it: once it is known, the whole window is made to fit again.
    if (isMaximized() || maximising_ || !noteFrame()) return;
    QTimer::singleShot(0, this, &MainWindow::keepOnScreen);
}

WindowLayout::Chrome MainWindow::chrome() const {
    // The frame is the window manager's, known once the window has been shown; the menu bar is counted at
    // the narrowest content, where it would wrap first.
    noteFrame();
    const QMargins& f = frameSeen_;
    return {f.left() + f.right(), f.top() + f.bottom() + menuBarHeight(kMinContentW)};
}

void MainWindow::centre() {
    const WindowLayout::Chrome c = chrome();
    const WindowLayout::Rect at =
        WindowLayout::centred(workArea(), laidOut_.width() + c.w, laidOut_.height() + c.h);
    move(at.x, at.y);
}

double MainWindow::fittingScale() const {
    namespace GV = Global_Variables;
    return WindowLayout::fittingScale(workArea(), chrome(), GV::bWinTape, GV::bWinMem);
}

void MainWindow::keepOnScreen() {
    namespace GV = Global_Variables;
    const double fit = std::max(fittingScale(), WindowLayout::kMinScale);
    if (GV::scrScale > fit) {
        chosenScale_ = chosenScale();
        GV::scrScale = fit;
        fittedScale_ = fit;
        UpdateLayout();
    }
    const WindowLayout::Chrome c = chrome();
    // The size the layout asked for: the window manager may not have applied it yet.
    const WindowLayout::Rect frame{x(), y(), laidOut_.width() + c.w, laidOut_.height() + c.h};
    const WindowLayout::Rect at = WindowLayout::placedInside(workArea(), frame);
    if (at.x != frame.x || at.y != frame.y) move(at.x, at.y);
}

double MainWindow::chosenScale() const {
    namespace GV = Global_Variables;
    return fittedScale_ && GV::scrScale == *fittedScale_ ? chosenScale_ : GV::scrScale;
}

void MainWindow::takeScaleAsChosen() {
    chosenScale_ = Global_Variables::scrScale;
    fittedScale_.reset();
}

MainWindow::Placement MainWindow::placementNow() const {
    namespace GV = Global_Variables;
    return {GV::scrScale, pos(), GV::bWinTape, GV::bWinMem};
}

void MainWindow::noteSettled() {
    // Only a window at rest at the size its layout asked for: not on its way into or out of the
    // maximised state, nor in the middle of a drag.
    if (isMaximized() || maximising_ || settling_ || size() != requested_) return;
    settled_ = placementNow();
}

void MainWindow::fitMaximised() {
    // The window manager's maximise would stretch the window over the screen while the face keeps its
    // aspect: it becomes Maximum Size instead, the largest whole window that fits, centred. A second
    // maximise, while the window still has what the first one gave it, gives back the size and the place
    // it had before, as the window manager's own maximise does.
    namespace GV = Global_Variables;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const bool second = beforeMaximise_ && GV::scrScale == given_.scale && GV::bWinTape == given_.tape &&
                        GV::bWinMem == given_.viewer;
    if (settling_) {
        // Word of the maximised state while the window is still taking what the last maximise gave it is
        // the window manager's late echo of that one, not a new request: the window keeps what it was given.
        GV::scrScale = given_.scale;
        UpdateLayout();
        move(given_.at);
    } else if (second) {
        GV::scrScale = beforeMaximise_->scale;
        UpdateLayout();
        move(beforeMaximise_->at);
        beforeMaximise_.reset();
        keepOnScreen();
    } else {
        // A window that has never been at rest (it opened maximised) goes back to its scale where it is.
        beforeMaximise_ = settled_.scale > 0 ? settled_ : placementNow();
        GV::scrScale = fittingScale();
        UpdateLayout();
        centre();
    }
    given_ = placementNow();
    maximising_ = false;
    // The sizes the window manager reports on its way out of the maximised state (the maximised one, the
    // one from before) are not drags: they are passed over until the size asked for here arrives.
    settling_ = true;
    // The window is at rest where this left it once the settling ends, even when no later move or resize
    // comes to say so: else the next maximise would take a placement from before this one as its way back.
    // The move above was made while the frame still had a maximised window's missing borders, so the window
    // manager may have put it a border's width off: once the window has its size (and so its frame) back, it
    // goes where it was put. One that has not taken its size yet is still on its way, and its place means
    // nothing.
    QTimer::singleShot(kSettleMs, this, [this] {
        settling_ = false;
        if (size() == requested_ && pos() != given_.at) move(given_.at);
        noteSettled();
    });
}

void MainWindow::closeForQuit() {
    closingForQuit_ = true;
    close();
}

bool MainWindow::event(QEvent* e) {
    // Qt asks the focus widget (and, unanswered, its parents) before it matches a shortcut: the enabling
    // step runs then, so a shortcut acts only when its item is enabled at that moment. Every item's
    // shortcut holds Ctrl, so plain typing does not run it.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::ControlModifier) && menuBar_) menuBar_->Event_EnableMenuItems();
    }
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::Hide: break;
    default: return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (e->type() == QEvent::Hide) {
        // A dialog or a box the user was in has closed: the calculator takes the keyboard again. (Its
        // window has given up the activation by the time it is hidden; one that another window of the
        // application has taken is left to that window.)
        const Qt::WindowType kind = w->windowType();
        const QWidget* active = QApplication::activeWindow();
        if (w->isWindow() && w != this && kind != Qt::Popup && kind != Qt::ToolTip &&
            (!active || active == w))
            QTimer::singleShot(0, this, &MainWindow::afterWindowClosed);
        return false;
    }
    if (w->window() != this || w == keyField_) return false;
    if (e->type() == QEvent::MouseButtonPress) {
        // A click on the face or a panel gives the keyboard back (the menu bar keeps its own clicks).
        if (!menuBar_->isAncestorOf(w) && w != menuBar_) keyField_->setFocus(Qt::MouseFocusReason);
        return false;
    }
    // Only the menu bar can take the focus from the key field: when Escape closes one of its menus or Alt
    // is pressed alone, it keeps the focus and would read the next keys as its menus' letters.
    keyboardBackSoon();
    return false;
}

void MainWindow::keyboardBackSoon() {
    // Later, once the menu bar has done what the key or the click asked (Alt and a letter opens a menu
    // right after the bar took the focus).
    if (keyboardBackPending_) return;
    keyboardBackPending_ = true;
    QTimer::singleShot(0, this, &MainWindow::keyboardBack);
}

void MainWindow::keyboardBack() {
    keyboardBackPending_ = false;
    if (QApplication::activePopupWidget()) return;
    QWidget* f = QApplication::focusWidget();
    if (f && f != keyField_ && f->window() == this) keyField_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::afterWindowClosed() {
    if (closingForQuit_ || !isVisible() || isMinimized() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    activateWindow();
    keyField_->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (inLayout_ || maximising_ || isMaximized()) return;
    if (settling_ && e->size() != requested_) return;
    settling_ = false;
    if (e->size() == requested_) {
        // The size the layout asked for: when the menu bar took another height than foreseen, the window
        // grows or shrinks by the difference so that the content keeps its size.
        const int dh = laidOut_.height() - contentSize().height();
        if (dh != 0 && contentSize().width() == laidOut_.width()) {
            requested_.rheight() += dh;
            resize(requested_);
        }
        noteSettled();
        return;
    }
    Event_Resizing();
}

void MainWindow::Event_Resizing() {
    namespace GV = Global_Variables;
    const QSize now = contentSize();
    GV::scrScale = WindowLayout::scaleForDrag(now.width(), now.height(), GV::bWinTape, GV::bWinMem);
    // The size that the new scale gives is set once the resize in progress is over, so that the size set
    // by the layout is not taken for another drag.
    if (relayoutPending_) return;
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutPending_ = false;
        UpdateLayout();
    });
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    frameMayHaveArrived();
    noteSettled();
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    frameMayHaveArrived();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) keyField_->setFocus();
    if (e->type() == QEvent::WindowStateChange && isMaximized() && !maximising_) {
        // Once the state change has been delivered, so that leaving the maximised state is not undone.
        maximising_ = true;
        QTimer::singleShot(0, this, &MainWindow::fitMaximised);
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (closingForQuit_ || !closeRequest_) {
        e->accept();
        return;
    }
    // Closing the window quits the application; the quit saves first and then lets the window close. While
    // a SOLVE or integration runs, the quit waits for it and the window stays until then.
    closeRequest_();
    if (closingForQuit_)
        e->accept();
    else
        e->ignore();
}
