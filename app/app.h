#pragma once
// The application object: the version, the menu bar and its bindings, the opening step that builds the
// running system, the one quit path and the unhandled-error box.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class MainMenuBar;
class MainWindow;
class QWidget;
namespace Panels {
class MemoryContainer;
class TapeContainer;
} // namespace Panels

class App : public QObject {
  public:
    // The version is the build's one, set where the project is declared.
    static constexpr int kMajor = T3K_VERSION_MAJOR;
    static constexpr int kMinor = T3K_VERSION_MINOR;
    static constexpr int kRevision = T3K_VERSION_PATCH;
    /// Stage code 3: a final release.
    static constexpr int kStage = 3;
    static constexpr int kNonRelease = 0;
    /// The version text the about window shows after the name and " v".
    static constexpr const char* kVersionText = T3K_VERSION;
    /// The name the desktop knows the application by: its desktop entry, icon and AppStream metadata.
    static constexpr const char* kDesktopId = "org.orvanesoftware.OrvaneT3K";
    /// The window's icon: the application's icon at the sizes from 16 to 128 px that the program carries.
    static QIcon appIcon();

    /// Creates the application object with its menu bar and binds the menu commands to their items.
    /// Needs the QApplication to exist.
    App();
    /// Deletes the main window and what the object made; the face and the layers' panels stay.
    ~App() override;

    /// The application object, or nullptr outside its life.
    static App* instance();
    /// The paper tape once the opening has made it (nullptr before).
    Panels::TapeContainer* tape() const { return tape_; }
    /// The memory viewer, embedded in the main window; made now where the window has not made it yet (it
    /// makes the viewer only when it is first shown). nullptr before the window.
    Panels::MemoryContainer* viewer();
    /// The one menu bar of the run.
    MainMenuBar* menuBar() const { return menuBar_; }
    /// The main window once the opening step has built it, else nullptr.
    MainWindow* mainWindow() const;

    /// The opening step: factory settings and a cleared memory, the files, the first display and the
    /// main window, shown. A step that fails is reported in the unhandled-error box and the next step
    /// still runs, so the application always ends with its window on the screen. A quit asked during the
    /// opening (a signal, served between the steps and by any box the opening shows) stops it before its
    /// next step and writes nothing: the user has changed nothing yet, and a file being read stays as it is
    /// on disk.
    void Event_Open();
    /// The close request at quit: writes what the persistence layer saves and keeps the failures for the
    /// quit's report. Returns false: quitting is never cancelled.
    bool Event_CancelClose();

    /// Who asked for a quit: the user (File > Exit, the ON key, the window's close box), or a signal or the
    /// session's end, when nobody may be there to read a box.
    enum class QuitFrom { User, Signal };
    /// The one quit path: saves, closes the tape and the window and ends the event loop. Every file is
    /// tried before any failure is reported: in boxes after a quit of the user's, on standard error after
    /// one from a signal. A signal also closes any modal box that is open. While SOLVE or integration runs
    /// it ends it as an abort key does and asks the engine to quit once it is done. During the opening it
    /// only stops the opening. A call while the quit runs changes nothing, and one after it ends the event
    /// loop again.
    void requestQuit(QuitFrom from = QuitFrom::User);
    /// True once the quit has begun.
    bool quitting() const { return quitting_; }
    /// True once a signal or the session's end has asked for the quit: no box is shown from then on.
    bool unattended() const { return unattended_; }
    /// True once the quit has saved and ended the event loop: nobody is left to read a box (the error of an
    /// evaluation that the quit ended, shown by its key's release, for one).
    bool quitDone() const { return quitting_ && !inQuit_; }

    /// The text of the unhandled-error box: the reason, two carriage returns, the message.
    static std::string unhandledText(const std::string& reason, const std::string& message);
    /// Shows an error that escaped a handler in a message box and lets the application run on; returns
    /// true (handled).
    static bool Event_UnhandledException(const std::string& reason, const std::string& message);
    /// Runs fn, reporting anything it throws through Event_UnhandledException.
    static void guarded(const std::function<void()>& fn);

    // The menu commands, bound to their items by name; each returns true (handled).
    /// View > Minimum Size.
    bool _mViewSmall_Action();
    /// View > Medium Size.
    bool _mViewMedium_Action();
    /// View > Large Size.
    bool _mViewLarge_Action();
    /// View > Maximum Size.
    bool _mViewFull_Action();
    /// View > Decrease Size.
    bool _mViewMinus5_Action();
    /// View > Increase Size.
    bool _mViewPlus5_Action();
    /// Edit > Undo and Edit > Redo.
    bool _mEditUndo_Action();
    bool _mEditRedo_Action();
    /// Edit > Paste.
    bool _mEditPaste_Action();
    /// View > Paper Tape.
    bool _mViewTape_Action();
    /// Edit > Copy.
    bool _mEditCopy_Action();
    /// Edit > Reset Calculator.
    bool _mEditReset_Action();
    /// File > Settings....
    bool _mFileSettings_Action();
    /// View > Memory Content.
    bool _mViewMem_Action();
    /// File > About....
    bool _mFileAbout_Action();
    /// File > Save....
    bool _mFileSave_Action();
    /// File > Open....
    bool _mFileLoad_Action();
    /// Format > ALL.
    bool _mFormatAll_Action();
    /// Format > ENG.
    bool _mFormatENG_Action();
    /// Format > FIX.
    bool _mFormatFix_Action();
    /// Format > SCI.
    bool _mFormatSCI_Action();

  private:
    void _ApplicationAddMenuHandlers();
    void createPanels();
    Panels::MemoryContainer* makeViewer();
    void checkViewItem(const char* name, bool checked);
    void showMainWindow();
    void quit(bool save);
    void closePanels();
    void reportQuitFailures();

    MainMenuBar* menuBar_ = nullptr;
    MainWindow* window_ = nullptr;
    Panels::TapeContainer* tape_ = nullptr;
    Panels::MemoryContainer* viewer_ = nullptr;
    bool opening_ = false;
    bool quitAsked_ = false;
    bool quitting_ = false;
    bool inQuit_ = false;
    bool unattended_ = false;
    QStringList quitFailures_;
};
