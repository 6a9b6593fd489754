#include "app/app.h"

#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "app/signal_quit.h"
#include "dispatch/calculator_reset.h"
#include "face/calc_container.h"
#include "functions/f/eval.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "tests/app/shell_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <stdexcept>

namespace {

namespace GV = Global_Variables;
namespace S = Settings_Vars;
namespace C = Calculator;

class AppTest : public ShellTest::Shell {};

TEST(AppVersion, IsTheFinalReleaseThreeOneOne) {
    EXPECT_EQ((App::kMajor * 100 + App::kMinor * 10 + App::kRevision), 311);
    EXPECT_EQ(App::kStage, 3);
    EXPECT_EQ(App::kNonRelease, 0);
    EXPECT_STREQ(App::kVersionText, "3.1.1");
}

TEST_F(AppTest, OpeningRunsItsStepsInOrderAndShowsTheWindowLast) {
    std::vector<std::string> steps;
    auto& links = LayerLinks::links();
    links.findDataFolder = [&] {
        EXPECT_EQ(app->tape(), nullptr);
        steps.push_back("folder");
    };
    links.readSettings = [&] {
        if (app->tape()) steps.push_back("panels");
        // The factory settings come first, then the file's.
        EXPECT_EQ(S::iEffVol, 50);
        steps.push_back("settings");
        S::nDecs = 2;
        S::bTrace = true;
        GV::bWinTape = true;
    };
    links.readMemory = [&] {
        steps.push_back("memory");
        C::Stk[C::kX] = C::Real(1.25);
    };
    links.buildTooltips = [&] {
        EXPECT_EQ(app->mainWindow(), nullptr);
        steps.push_back("tooltips");
    };
    open();
    EXPECT_EQ(steps, (std::vector<std::string>{"folder", "panels", "settings", "memory", "tooltips"}));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    // The first display is built from the stored state, with the stored settings.
    EXPECT_EQ(C::dspLine.substr(0, 6), "+1.25 ") << C::dspLine; // two decimals
    EXPECT_TRUE(GV::bPrint);                                    // trace mode with the tape shown
    EXPECT_EQ(App::instance(), app.get());
}

// The opening as the process runs it, its event loop not yet turned: no frame has been painted. The viewer
// of an earlier test is deleted, so that this opening is the one that makes it.
void openBeforeTheFirstFrame(std::unique_ptr<App>& app) {
    delete Panels::MemoryContainer::existing();
    app = std::make_unique<App>();
    app->Event_Open();
}

// The viewer embedded and opened as the window's opening leaves it: its program rows made, its lists filled
// from the calculator, shown at its place below the face only while its switch is on.
void expectEmbeddedAndOpened(Panels::MemoryContainer* viewer, MainWindow* window) {
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), window->centralWidget());
    EXPECT_EQ(viewer->lbPrg()->model()->rowCount(), C::kPrgLines);
    EXPECT_EQ(viewer->isVisible(), GV::bWinMem);
    if (!GV::bWinMem) return;
    EXPECT_EQ(viewer->geometry(), QRect(0, 420, 720, 300));
    const QAbstractItemModel* stack = viewer->lbStk()->model();
    QStringList row;
    for (int column = 0; column < stack->columnCount(); ++column)
        row << stack->index(3, column).data().toString();
    EXPECT_TRUE(row.join(' ').contains("1.25")) << row.join(' ').toStdString();
}

// A viewer nobody shows is never made: after the first frame and the turns of the event loop that follow it
// there is none. Shown later, it is made then, placed and filled, and it is the one the application gives.
TEST_F(AppTest, AHiddenViewerIsMadeOnlyOnceItIsShown) {
    openBeforeTheFirstFrame(app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(Panels::MemoryContainer::existing(), nullptr);
    C::Stk[C::kX] = C::Real(1.25);
    item("mViewMem")->trigger();
    EXPECT_TRUE(GV::bWinMem);
    Panels::MemoryContainer* viewer = Panels::MemoryContainer::existing();
    expectEmbeddedAndOpened(viewer, window());
    EXPECT_EQ(app->viewer(), viewer);
    // Hidden again and shown again, it is the same viewer.
    item("mViewMem")->trigger();
    EXPECT_FALSE(GV::bWinMem);
    expectEmbeddedAndOpened(viewer, window());
    item("mViewMem")->trigger();
    EXPECT_EQ(Panels::MemoryContainer::existing(), viewer);
    expectEmbeddedAndOpened(viewer, window());
}

TEST_F(AppTest, AViewerAskedForBeforeTheFirstFrameIsThereAtOnce) {
    const struct {
        const char* how;
        bool shownBySettings;
        std::function<void(App&)> ask;
    } cases[] = {
        {"the settings show it", true, [](App&) {}},
        {"View > Memory", false, [](App& app) { app.menuBar()->item("mViewMem")->trigger(); }},
        {"the application's accessor", false, [](App& app) { app.viewer(); }},
        {"a layer's call", false, [](App&) { Panels::MemoryContainer::getInstance(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        const bool shown = c.shownBySettings;
        LayerLinks::links().readSettings = [shown] { GV::bWinMem = shown; };
        LayerLinks::links().readMemory = [] { C::Stk[C::kX] = C::Real(1.25); };
        openBeforeTheFirstFrame(app);
        c.ask(*app);
        Panels::MemoryContainer* viewer = Panels::MemoryContainer::existing();
        expectEmbeddedAndOpened(viewer, window());
        EXPECT_EQ(app->viewer(), viewer);
        app.reset();
    }
}

TEST_F(AppTest, TheWindowHasTheApplicationIconAtEverySizeAndTheDesktopId) {
    open();
    ASSERT_NE(window(), nullptr);
    const QIcon icon = window()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 7);
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // Each size is its own drawing, not a scaled copy of another.
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString(App::kDesktopId));
}

TEST_F(AppTest, FailingStartUpStepIsReportedAndTheWindowStillOpens) {
    auto& links = LayerLinks::links();
    links.readSettings = [] { S::nDecs = 7; };
    links.readMemory = [] { throw std::runtime_error("Memory.txt is damaged"); };
    links.buildTooltips = [] { throw 42; };
    open();
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"std::runtime_error\r\rMemory.txt is damaged", "Unknown error\r\r"}));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(S::nDecs, 7);
}

TEST_F(AppTest, UnhandledErrorShowsItsBoxAndTheLoopRunsOn) {
    EXPECT_EQ(App::unhandledText("", ""), "\r\r");
    EXPECT_EQ(App::unhandledText("Reason", "Message"), "Reason\r\rMessage");
    open();
    int runs = 0;
    LayerLinks::links().memoryLoad = [&] {
        ++runs;
        throw std::out_of_range("register 100");
    };
    // A command chosen through the event loop, twice: each choice runs it again from its first step.
    for (int i = 0; i < 2; ++i)
        QTimer::singleShot(0, [this] { item("mFileLoad")->trigger(); });
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    QApplication::processEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(later);
    EXPECT_EQ(host.messages, std::vector<std::string>(2, "std::out_of_range\r\rregister 100"));
}

TEST_F(AppTest, QuitPathSavesClosesTheTapeAndTheWindowOnce) {
    std::vector<std::string> calls;
    LayerLinks::links().saveAtQuit = [&] {
        calls.push_back("save");
        return QStringList();
    };
    open();
    QObject::connect(app->tape(), &Panels::TapeContainer::viewTapeChecked, app.get(), [&](bool shown) {
        if (!shown) calls.push_back("tape");
    });
    app->requestQuit();
    app->requestQuit();
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "tape"}));
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(app->Event_CancelClose());
}

TEST_F(AppTest, EveryQuitRequestTakesTheSamePath) {
    int saves = 0;
    LayerLinks::links().saveAtQuit = [&] {
        ++saves;
        return QStringList();
    };
    const std::function<void(App&)> ways[] = {
        [](App& a) { a.menuBar()->item("mFileQuit")->trigger(); },
        [](App& a) { a.mainWindow()->close(); },
        [](App&) { Ports::host().quit(); },
    };
    for (const auto& way : ways) {
        saves = 0;
        open();
        way(*app);
        EXPECT_EQ(saves, 1);
        EXPECT_TRUE(app->quitting());
        app.reset();
    }
}

TEST_F(AppTest, QuitDuringAnEvaluationWaitsForItsEnd) {
    int saves = 0;
    LayerLinks::links().saveAtQuit = [&] {
        ++saves;
        return QStringList();
    };
    open();
    C::bBusy = true;
    window()->close();
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(C::bQuitPending);
    EXPECT_TRUE(window()->isVisible());
    // The evaluation ends and the engine calls the host's quit.
    C::bBusy = false;
    C::bQuitPending = false;
    Ports::host().quit();
    EXPECT_EQ(saves, 1);
}

TEST_F(AppTest, TerminationSignalsReachTheQuitPath) {
    int calls = 0;
    ASSERT_TRUE(SignalQuit::install([&] { ++calls; }));
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const int before = calls;
        std::raise(sig);
        for (int i = 0; i < 20 && calls == before; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(calls, before + 1);
    }
    SignalQuit::install({});
}

} // namespace
