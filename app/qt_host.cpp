#include "app/qt_host.h"

#include "app/app.h"
#include "app/busy_input_guard.h"
#include "app/layer_links.h"
#include "app/main_menu_bar.h"
#include "app/signal_quit.h"
#include "face/calc_container.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kAbortWatchMs = 50;

QString toQString(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Qt's labels break lines at line feeds only.
QString boxText(std::string_view s) {
    return toQString(s).replace('\r', '\n');
}

CalcContainer* face() {
    return CalcContainer::getInstance();
}

// Once a signal has asked for the quit nobody may be there to close a box, which would hold the quit; once
// the quit is done nobody is.
bool boxesHeld() {
    const App* app = App::instance();
    return app && (app->unattended() || app->quitDone());
}

} // namespace

QtHost::~QtHost() {
    delete abortWatch_;
}

void QtHost::printKey(std::string_view keys, std::string_view display) {
    Panels::TapeContainer::getInstance()->printKey(keys, display);
}

void QtHost::playSound(int64_t n, int64_t volume) {
    sounds_.play(n, volume);
}

void QtHost::speak(std::string_view text) {
    speech_.speak(toQString(text));
}

void QtHost::errorBox(std::string_view title, std::string_view message) {
    if (boxesHeld()) return;
    errors_.show(title, message);
}

void QtHost::messageBox(std::string_view text) {
    if (boxesHeld()) return;
    // Over the window the user is in (a modal one first: the settings window refuses its keys with a box).
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QString(), boxText(text), QMessageBox::Ok, over);
    box.exec();
}

void QtHost::processEvents(int ms) {
    if (inProcessEvents_) return;
    inProcessEvents_ = true;
    const BusyInputGuard::Scope onlyAnAbort;
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    inProcessEvents_ = false;
}

bool QtHost::abortRequested() {
    // A function may run long between two looks at events, and a signal must not wait for the next one:
    // it is served here, which asks for the abort and the quit.
    if (!abort_ && Calculator::bBusy) SignalQuit::servePending();
    return abort_;
}

bool QtHost::quitWaiting() {
    return SignalQuit::pending();
}

void QtHost::requestAbort() {
    if (!Calculator::bBusy) return;
    abort_ = true;
    // The request lasts until its evaluation is over, and not into the next one: a slow watch clears it
    // once the engine is no longer busy (it runs only while a request stands).
    if (!abortWatch_) {
        abortWatch_ = new QTimer;
        abortWatch_->setInterval(kAbortWatchMs);
        QObject::connect(abortWatch_, &QTimer::timeout, [this] {
            if (Calculator::bBusy) return;
            abort_ = false;
            abortWatch_->stop();
        });
    }
    abortWatch_->start();
}

void QtHost::runTimer(bool on) {
    face()->runTimer(on);
}

void QtHost::pauseTimer() {
    face()->pauseTimer();
}

void QtHost::dspNumber(std::string_view text) {
    face()->DspNumber(text);
}

bool QtHost::displayVisible() {
    return face()->displayVisible();
}

void QtHost::setDisplayVisible(bool visible) {
    face()->setDisplayVisible(visible);
}

void QtHost::quit() {
    if (App* app = App::instance()) app->requestQuit();
}

void QtHost::refreshFace() {
    face()->UpdateDisplay();
}

void QtHost::drawKey(int index, bool down) {
    face()->drawKey(index, down);
}

void QtHost::repaintKeyboard() {
    face()->repaintKeyboard();
}

void QtHost::refreshViewer() {
    Panels::MemoryContainer::getInstance()->UpdValues();
}

void QtHost::openHelpPage() {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(Gui_Vars::appWebPage)));
}

void QtHost::openSettings() {
    SettingsWindow::instance()->Show();
}

void QtHost::showMenus(bool visible) {
    App* app = App::instance();
    if (!app) return;
    for (const char* name : {"MenuFile", "MenuEdit", "MenuView"})
        if (QMenu* m = app->menuBar()->menu(name)) m->menuAction()->setVisible(visible);
}
