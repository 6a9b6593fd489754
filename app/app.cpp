#include "app/app.h"

#include "app/layer_links.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "app/menu_commands.h"
#include "app/signal_quit.h"
#include "app/single_instance.h"
#include "engine/display.h"
#include "face/calc_container.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "panels/tape_file.h"
#include "persist/files/file_actions.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QIconEngine>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>

#include <exception>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

// The window's icon, its files read and decoded only when a size of it is first asked for (a desktop's
// window manager asks as the window is shown): a start-up that never asks reads none of them, nor loads
// the picture readers for them. Once asked, it is the application's icon itself.
class DeferredIconEngine : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new DeferredIconEngine; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    bool isNull() override { return false; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The sizes asked of an engine are in device pixels already: the icon is asked at a ratio of 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

  private:
    const QIcon& icon() {
        if (!icon_) icon_ = App::appIcon();
        return *icon_;
    }
    std::optional<QIcon> icon_;
};

App* theApp = nullptr;

// The readable name of an exception's type, the reason the unhandled-error box shows.
std::string reasonOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

// Closes every modal window: its own event loop then returns, and the code that opened it goes on.
void closeModalBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }
}

} // namespace

namespace LayerLinks {
Links& links() {
    static Links theLinks;
    return theLinks;
}
} // namespace LayerLinks

App::App() {
    if (!theApp) theApp = this;
    QCoreApplication::setApplicationName(QString::fromStdString(Global_Variables::appName));
    QCoreApplication::setOrganizationName("OrvaneSoftware");
    QCoreApplication::setApplicationVersion(kVersionText);
    // The window manager and the task bar show the icon; the desktop entry ties the running program to its
    // installed entry.
    QGuiApplication::setDesktopFileName(kDesktopId);
    QApplication::setWindowIcon(QIcon(new DeferredIconEngine));
    menuBar_ = new MainMenuBar;
    _ApplicationAddMenuHandlers();
}

App::~App() {
    Panels::MemoryContainer::setWhenCreated({});
    delete window_;
    // The menu bar belongs to the window once the window has taken it.
    if (!window_) delete menuBar_;
    if (theApp == this) theApp = nullptr;
}

QIcon App::appIcon() {
    // The sizes a window manager draws a window's icon at. Larger ones come from the installed icon theme;
    // with them the X11 icon property of a window at a device pixel ratio of 2 stays empty.
    constexpr int kLargestWindowIcon = 128;
    QIcon icon;
    const QDir pictures(QStringLiteral(":/assets"));
    std::vector<std::pair<int, QString>> sizes;
    // Picked by hand rather than by a name filter, which would compile a pattern at every start.
    for (const QString& file : pictures.entryList()) {
        if (!file.startsWith(QStringLiteral("icon-"), Qt::CaseInsensitive) ||
            !file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            continue;
        const int size = file.section('-', 1).section('.', 0, 0).toInt();
        if (size > 0 && size <= kLargestWindowIcon) sizes.emplace_back(size, pictures.filePath(file));
    }
    std::sort(sizes.begin(), sizes.end());
    for (const auto& [size, path] : sizes)
        icon.addFile(path, QSize(size, size));
    return icon;
}

App* App::instance() {
    return theApp;
}

MainWindow* App::mainWindow() const {
    return window_;
}

void App::_ApplicationAddMenuHandlers() {
    using Handler = bool (App::*)();
    const std::pair<const char*, Handler> bindings[] = {
        {"mViewSmall", &App::_mViewSmall_Action},       {"mViewMedium", &App::_mViewMedium_Action},
        {"mViewLarge", &App::_mViewLarge_Action},       {"mViewFull", &App::_mViewFull_Action},
        {"mViewMinus5", &App::_mViewMinus5_Action},     {"mViewPlus5", &App::_mViewPlus5_Action},
        {"mEditPaste", &App::_mEditPaste_Action},       {"mViewTape", &App::_mViewTape_Action},
        {"mEditCopy", &App::_mEditCopy_Action},         {"mEditReset", &App::_mEditReset_Action},
        {"mFileSettings", &App::_mFileSettings_Action}, {"mViewMem", &App::_mViewMem_Action},
        {"mFileAbout", &App::_mFileAbout_Action},       {"mFileSave", &App::_mFileSave_Action},
        {"mFileLoad", &App::_mFileLoad_Action},         {"mFormatAll", &App::_mFormatAll_Action},
        {"mFormatENG", &App::_mFormatENG_Action},       {"mFormatFix", &App::_mFormatFix_Action},
        {"mFormatSCI", &App::_mFormatSCI_Action},       {"mEditUndo", &App::_mEditUndo_Action},
        {"mEditRedo", &App::_mEditRedo_Action},
    };
    for (const auto& [name, handler] : bindings)
        if (QAction* a = menuBar_->item(name))
            connect(a, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    // The program listing items.
    if (QAction* a = menuBar_->item("mFileExport"))
        connect(a, &QAction::triggered, this, [] { MenuCommands::fileExportProgram(); });
    if (QAction* a = menuBar_->item("mFileImport"))
        connect(a, &QAction::triggered, this, [] { MenuCommands::fileImportProgram(); });
    // The exit item's own action is the application's quit.
    if (QAction* quit = menuBar_->item("mFileQuit"))
        connect(quit, &QAction::triggered, this, [this] { requestQuit(); });
}

// A panel that closes itself unticks its View item.
void App::checkViewItem(const char* name, bool checked) {
    if (QAction* a = menuBar_->item(name)) a->setChecked(checked);
}

void App::createPanels() {
    CalcContainer::getInstance();
    tape_ = Panels::TapeContainer::getInstance();
    connect(tape_, &Panels::TapeContainer::viewTapeChecked, this,
            [this](bool checked) { checkViewItem("mViewTape", checked); });
}

Panels::MemoryContainer* App::viewer() {
    if (!viewer_ && window_) window_->ensureViewer();
    return viewer_;
}

Panels::MemoryContainer* App::makeViewer() {
    if (!viewer_) {
        viewer_ = Panels::MemoryContainer::getInstance();
        connect(viewer_, &Panels::MemoryContainer::viewMemChecked, this,
                [this](bool checked) { checkViewItem("mViewMem", checked); });
    }
    return viewer_;
}

void App::showMainWindow() {
    if (!window_) {
        MainWindow::Panels panels;
        panels.face = CalcContainer::getInstance();
        panels.tape = tape_;
        // Made here only when it is shown (or was made already): a hidden viewer would hold its lists and
        // controls for the whole run with nothing showing them. It is made when first shown or asked for,
        // and fills its lists from the state then.
        if (Global_Variables::bWinMem || Panels::MemoryContainer::existing()) makeViewer();
        panels.viewer = viewer_;
        panels.makeViewer = [this] { return makeViewer(); };
        panels.faceLayout = [] { CalcContainer::getInstance()->UpdateLayout(); };
        panels.viewerLayout = [this] { viewer_->UpdLayout(); };
        panels.tapeOpen = [this] { tape_->Event_Open(Panels::TapeContainer::Reading::Meanwhile); };
        panels.viewerOpen = [this] { viewer_->Event_Open(); };
        panels.keyDown = [](int index) { CalcContainer::getInstance()->kbdDown(index); };
        panels.keyUp = [](int index) { CalcContainer::getInstance()->kbdUp(index); };
        window_ = new MainWindow(std::move(panels), menuBar_);
        window_->setCloseRequest([this] { requestQuit(); });
        Panels::MemoryContainer::setWhenCreated([this] {
            if (window_) window_->ensureViewer();
        });
    }
    window_->show();
    window_->activateWindow();
}

void App::Event_Open() {
    namespace GV = Global_Variables;
    namespace C = Calculator;
    auto& links = LayerLinks::links();
    // Each step is guarded on its own: a damaged file or a failing layer is reported and the start-up
    // goes on, so that the main window always opens.
    const std::function<void()> steps[] = {
        [] { QApplication::setQuitOnLastWindowClosed(true); },
        [&] { LayerLinks::call(links.findDataFolder); },
        [&] {
            if (!tape_) createPanels();
        },
        [] {
            Settings_Vars::InitSettings();
            C::InitMemory();
        },
        [&] { LayerLinks::call(links.readSettings); },
        [&] { LayerLinks::call(links.readMemory); },
        // The scale, the digit count and USER mode are known now: the first frame's pictures are read
        // meanwhile.
        [] { CalcContainer::preloadFirstFrame(); },
        [&] {
            LayerLinks::call(links.buildTooltips);
            Gui_Vars::colorDsp = Gui_Vars::DisplayColor(Settings_Vars::iDspBrth);
        },
        [] {
            C::DisplayX();
            CalcContainer::getInstance()->DspNumber(C::dspLine);
            CalcContainer::getInstance()->UpdateDisplay();
        },
        [this] { showMainWindow(); },
        // After the window: the tape's own opening sets printing from trace mode alone.
        [] { GV::bPrint = Settings_Vars::bTrace && GV::bWinTape; },
    };
    opening_ = true;
    for (const auto& step : steps) {
        // The event loop does not run yet: a signal that came during the last step is served here.
        SignalQuit::servePending();
        if (quitAsked_) break;
        guarded(step);
    }
    SignalQuit::servePending();
    opening_ = false;
    if (quitAsked_) quit(false);
}

bool App::Event_CancelClose() {
    guarded([this] { quitFailures_ += LayerLinks::call(LayerLinks::links().saveAtQuit); });
    return false;
}

void App::requestQuit(QuitFrom from) {
    if (from == QuitFrom::Signal) {
        unattended_ = true;
        closeModalBoxes();
    }
    if (Calculator::bBusy) {
        // The evaluation ends at its next check, as an abort key ends it, and puts its context back; the
        // engine then calls the host's quit.
        Calculator::bQuitPending = true;
        Ports::host().requestAbort();
        return;
    }
    quitAsked_ = true;
    // The opening stops before its next step; a quit under way goes on once its box is closed.
    if (opening_ || inQuit_) return;
    // A quit that has run ends the loop again: one asked before the loop ran did not end it.
    if (quitting_) {
        QCoreApplication::quit();
        return;
    }
    quit(true);
}

void App::quit(bool save) {
    quitting_ = true;
    // A start meanwhile waits for the save to end instead of finding the folder taken.
    SingleInstance::announceQuit();
    inQuit_ = true;
    quitFailures_.clear();
    if (save) {
        Event_CancelClose();
        guarded([this] { closePanels(); });
        reportQuitFailures();
    }
    if (window_) window_->closeForQuit();
    inQuit_ = false;
    QCoreApplication::quit();
}

void App::closePanels() {
    // The tape writes its file and switches printing off; the viewer unticks its View item.
    if (tape_ && !tape_->Event_Close())
        quitFailures_ << File_Actions::QuitFailure(Panels::kTapeSaveError, tape_->saveError());
    if (viewer_) viewer_->Event_Close();
}

void App::reportQuitFailures() {
    for (const QString& text : std::as_const(quitFailures_)) {
        if (!unattended_) Ports::host().messageBox(text.toStdString());
        // After a signal nobody reads a box, and the box the signal closed may not have been read either.
        if (unattended_)
            std::fprintf(stderr, "%s: %s\n", Global_Variables::appName.c_str(), qPrintable(text));
    }
}

std::string App::unhandledText(const std::string& reason, const std::string& message) {
    return reason + "\r\r" + message;
}

bool App::Event_UnhandledException(const std::string& reason, const std::string& message) {
    Ports::host().messageBox(unhandledText(reason, message));
    return true;
}

void App::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Event_UnhandledException(reasonOf(e), e.what());
    } catch (...) {
        Event_UnhandledException("Unknown error", "");
    }
}
