#pragma once
// The main window: the face at its top left, the paper tape at its right and the memory viewer below it,
// all scaled from Global_Variables::scrScale, with the hidden key field that takes all keyboard input and
// the menu bar. It holds wiring; the geometry is WindowLayout's and the commands are MenuCommands'.

#include "app/window_layout.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class KeyInputField;
class MainMenuBar;

class MainWindow : public QMainWindow {
  public:
    /// The three panels the window embeds for its whole life, and the calls it makes of them.
    struct Panels {
        QWidget* face = nullptr;
        QWidget* tape = nullptr;
        QWidget* viewer = nullptr;
        /// Makes the viewer where the window was given none (it was hidden): called once, when the viewer is
        /// first to be shown or ensureViewer() asks for it.
        std::function<QWidget*()> makeViewer;
        /// Places the face's controls for the scale, after the window has sized the face.
        std::function<void()> faceLayout;
        /// Lays out the viewer's contents, after the window has placed it (only while it is shown).
        std::function<void()> viewerLayout;
        /// The tape's and the viewer's own opening steps, run once each has been embedded.
        std::function<void()> tapeOpen;
        std::function<void()> viewerOpen;
        /// The face's key press and release, by key index.
        std::function<void(int)> keyDown;
        std::function<void(int)> keyUp;
    };

    /// Builds the window hidden with its menu bar and key field, embeds the panels and lays them out.
    /// The first window built is the one instance() returns until it is destroyed.
    MainWindow(Panels panels, MainMenuBar* menuBar);
    /// Gives the panels back (unparented), since they outlive any one window.
    ~MainWindow() override;

    /// The application's main window, or nullptr before it is built.
    static MainWindow* instance();

    /// Places the face and the shown panels and sizes the window for the scale and the two switches.
    void UpdateLayout();
    /// Embeds the viewer, made now, where the window has none yet: as it would have been embedded at the
    /// window's opening, shown only if its switch is on.
    void ensureViewer();
    /// Moves the whole window, its frame included, to the centre of the work area.
    void centre();
    /// The largest scale at which the whole window, frame, menu bar and shown panels included, fits the
    /// work area of the screen it is on.
    double fittingScale() const;
    /// After a size command: a window too large for the work area takes the fitting scale (not below
    /// 0.25), and a window that reaches past the area's edges moves inside it.
    void keepOnScreen();
    /// The scale the user chose, which the settings keep: the one read at the start or set since by a size
    /// command, a drag or a maximise. While the window is fitted to a work area too small for it, the scale
    /// shown is smaller, for this run only.
    double chosenScale() const;
    /// Takes the scale shown as the user's choice, also where it equals the fitted one (Maximum Size).
    void takeScaleAsChosen();
    /// The key field that takes the keyboard; the memory viewer gives it the focus back after a click.
    KeyInputField* efKeyInput() const { return keyField_; }
    MainMenuBar* mainMenuBar() const { return menuBar_; }
    /// The size of the window's content (the window less its menu bar).
    QSize contentSize() const;
    /// True while the window is still taking what a maximise (or its undoing) gave it: the sizes the window
    /// manager reports meanwhile are not the user's.
    bool settling() const { return settling_; }

    /// What closing the window asks for: the application's quit (the window stays until that closes it).
    void setCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }
    /// Closes the window for good, as part of the application's quit.
    void closeForQuit();

    /// The work area (the screen less task bars and docks) of the screen the main window is on, or of the
    /// main screen; tests replace its source.
    static WindowLayout::Rect workArea();
    static void setWorkAreaSource(std::function<WindowLayout::Rect()> source);

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Event_Open();
    void embed(QWidget* panel, const WindowLayout::Rect& design, const std::function<void()>& opening);
    void placeViewer(const WindowLayout::Layout& l);
    void Event_Resizing();
    void resizeContent(int w, int h);
    int menuBarHeight(int width) const;
    bool noteFrame() const;
    void frameMayHaveArrived();
    WindowLayout::Chrome chrome() const;
    /// The scale, the place of the whole window and the two panel switches.
    struct Placement {
        double scale = 0;
        QPoint at;
        bool tape = false;
        bool viewer = false;
    };
    Placement placementNow() const;
    void noteSettled();
    void fitMaximised();
    void keyboardBackSoon();
    void keyboardBack();
    void afterWindowClosed();

    Panels panels_;
    MainMenuBar* menuBar_ = nullptr;
    QWidget* content_ = nullptr;
    KeyInputField* keyField_ = nullptr;
    std::function<void()> closeRequest_;
    QSize laidOut_;
    QSize requested_;
    bool inLayout_ = false;
    bool relayoutPending_ = false;
    bool closingForQuit_ = false;
    bool keyboardBackPending_ = false;
    bool maximising_ = false;
    bool settling_ = false;
    // The largest frame the window manager has given the window: a maximised window's frame loses its
    // borders, and the frame the window gets back when it leaves that state arrives later.
    mutable QMargins frameSeen_;
    // The window as it last stood at rest, what the window manager's maximise last gave it, and where a
    // second maximise takes it back to.
    Placement settled_;
    Placement given_;
    std::optional<Placement> beforeMaximise_;
    // The scale the user chose, and the one keepOnScreen fitted the window to in its place: a scale other
    // than the fitted one has been chosen since.
    double chosenScale_ = 0;
    std::optional<double> fittedScale_;
};
