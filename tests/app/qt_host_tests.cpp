#include "app/qt_host.h"

#include "app/signal_quit.h"

#include "face/calc_container.h"
#include "face/gui_vars.h"
#include "functions/f/eval.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "settings/key_equiv_container.h"
#include "settings/key_field.h"
#include "settings/settings_window.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/url_catcher.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

namespace GV = Global_Variables;

class QtHostTest : public ShellTest::Shell {
  protected:
    QtHost qt; // the real forwards, beside the fixture's recording host
    bool menuShown(const char* name) { return app->menuBar()->menu(name)->menuAction()->isVisible(); }
};

TEST_F(QtHostTest, MenusHideWhileOffAndTheFormatMenuStays) {
    open();
    qt.showMenus(false);
    EXPECT_FALSE(menuShown("MenuFile"));
    EXPECT_FALSE(menuShown("MenuEdit"));
    EXPECT_FALSE(menuShown("MenuView"));
    EXPECT_TRUE(menuShown("MenuFormat"));
    qt.showMenus(true);
    EXPECT_TRUE(menuShown("MenuFile"));
}

TEST_F(QtHostTest, ForwardsToTheFaceAndTheLayers) {
    open();
    CalcContainer* face = CalcContainer::getInstance();
    qt.drawKey(7, true);
    EXPECT_TRUE(face->Key(7)->down);
    qt.drawKey(7, false);
    EXPECT_FALSE(face->Key(7)->down);
    qt.setDisplayVisible(false);
    EXPECT_FALSE(qt.displayVisible());
    qt.setDisplayVisible(true);
    qt.runTimer(true);
    EXPECT_TRUE(face->RSTimer()->isActive());
    qt.runTimer(false);
    EXPECT_FALSE(face->RSTimer()->isActive());

    qt.printKey("[ SIN ]", "0.0000");
    EXPECT_EQ(app->tape()->rows(), (std::vector<Panels::TextRow>{{"[ SIN ]", "0.0000"}}));
    Calculator::bFlag[3] = true;
    qt.refreshViewer();
    EXPECT_TRUE(app->viewer()->cbFlag(3)->isChecked());
    qt.openSettings();
    QPointer<SettingsWindow> settings = SettingsWindow::instance();
    EXPECT_TRUE(settings->isVisible());
    settings->close();
    // The face's sound bank and speech queue take a call without a sound file or a speech engine.
    qt.playSound(2, 50);
    qt.speak("Store");
}

// The file readers ask the host whether a quit waits: from a signal's coming until it is served.
TEST_F(QtHostTest, AQuitWaitsFromASignalUntilItIsServed) {
    int served = 0;
    ASSERT_TRUE(SignalQuit::install([&] { ++served; }));
    EXPECT_FALSE(qt.quitWaiting());
    std::raise(SIGTERM);
    EXPECT_TRUE(qt.quitWaiting());
    SignalQuit::servePending();
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(qt.quitWaiting());
    SignalQuit::install({});
}

TEST_F(QtHostTest, ProcessingEventsNeverNests) {
    int depth = 0, deepest = 0, runs = 0;
    std::function<void()> tick = [&] {
        ++runs;
        deepest = std::max(deepest, ++depth);
        qt.processEvents(5); // from inside event processing: does nothing
        if (runs < 3) QTimer::singleShot(0, tick);
        --depth;
    };
    QTimer::singleShot(0, tick);
    for (int i = 0; i < 3; ++i)
        qt.processEvents(10);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(deepest, 1);
}

TEST_F(QtHostTest, AbortLastsForItsEvaluationOnly) {
    qt.requestAbort(); // nothing runs: no request
    EXPECT_FALSE(qt.abortRequested());
    Calculator::bBusy = true;
    qt.requestAbort();
    EXPECT_TRUE(qt.abortRequested());
    QTest::qWait(120); // still busy: the request stands
    EXPECT_TRUE(qt.abortRequested());
    Calculator::bBusy = false;
    QTest::qWait(120);
    EXPECT_FALSE(qt.abortRequested()); // the next evaluation starts without it
}

TEST_F(QtHostTest, NoBoxIsShownOnceTheQuitIsDone) {
    // The error of an evaluation that a quit ended is shown by its key's release, after the quit saved and
    // ended the loop: nobody is left to close a box, which would hold the process.
    open();
    app->requestQuit();
    ASSERT_TRUE(app->quitDone());
    int boxesSeen = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++boxesSeen;
            box->close();
        }
    });
    closer.start();
    qt.errorBox("ERROR: [SOLVE] A function.", "Function does not return.");
    qt.messageBox("Error Saving 'Settings'");
    EXPECT_EQ(boxesSeen, 0);
}

TEST_F(QtHostTest, HelpPageOpensTheApplicationsWebPage) {
    UrlCatcher urls;
    qt.openHelpPage();
    EXPECT_EQ(urls.opened, std::vector<QString>{QString::fromStdString(Gui_Vars::appWebPage)});
}

} // namespace

namespace {

// The host's own boxes, shown for real and closed from inside their event loop.
class BoxHost : public ShellTest::RecordingHost {
  public:
    void messageBox(std::string_view text) override { QtHost::messageBox(text); }
};

class QtHostBoxes : public ShellTest::Shell {
  protected:
    BoxHost boxes;
    /// Closes the next message box once it is up, noting the window it stands over and its text.
    void closeNextBox() {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll->stop();
            poll->deleteLater();
            boxParent = box->parentWidget();
            boxText = box->text();
            box->accept();
        });
        poll->start();
    }
    QWidget* boxParent = nullptr;
    QString boxText;
};

// A key the settings window's key editor refuses is refused in a box over that window, where the user
// typed it, not over the main window behind it.
TEST_F(QtHostBoxes, TheKeyEditorsBoxStandsOverTheSettingsWindow) {
    open();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    SettingsWindow* settings = SettingsWindow::instance();
    settings->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    Ports::setHost(&boxes);
    KeyField* field = settings->kbdEquiv()->efT(3);
    QTest::mouseClick(field, Qt::LeftButton);
    closeNextBox();
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    EXPECT_EQ(boxText, "Key not allowed ");
    EXPECT_EQ(boxParent, settings);
    Ports::setHost(&host);
    settings->close();
}

// A quit by a signal closes every modal window, the settings window under the box included, while the box
// is still in its own event loop: the box goes with its window and nothing is left behind.
TEST_F(QtHostBoxes, ASignalWhileTheBoxIsUpClosesItAndItsWindow) {
    open();
    QPointer<SettingsWindow> settings = SettingsWindow::instance();
    settings->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
        if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
        poll->stop();
        poll->deleteLater();
        app->requestQuit(App::QuitFrom::Signal);
    });
    poll->start();
    boxes.messageBox("Key not allowed ");
    EXPECT_TRUE(app->quitting());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
