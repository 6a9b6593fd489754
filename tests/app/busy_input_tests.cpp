// While SOLVE or integration runs from the keyboard the event loop works for a moment every few passes.
// Real mouse events delivered then, on the memory viewer, the paper tape, the display and the menus, must
// change nothing: the operation gives the answer it gives undisturbed. Each input is shown to act when the
// calculator is idle, so the refusal is the guard's. A quit asked for meanwhile (File > Exit, the close
// button, a signal) ends the operation at once and saves.

#include "app/key_input_field.h"
#include "app/signal_quit.h"
#include "engine/stack.h"
#include "face/access_keys.h"
#include "face/calc_container.h"
#include "face/tool_button.h"
#include "functions/f/eval.h"
#include "ground/settings.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "tests/app/data_folder_shell.h"
#include "tests/support/keystrokes.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
namespace S = Settings_Vars;

// A function with a delay loop after it (R1 keeps the value, R0 counts the rounds keyed as digit steps),
// so that each evaluation runs many steps: f(x) = x² − 2 (line 3 is the "2") or f(x) = √x.
enum class Body { SquareMinus2, Root };
std::vector<std::string> slowFunction(const std::string& label, Body body,
                                      const std::vector<std::string>& rounds) {
    std::vector<std::string> p{"42|21|" + label};
    if (body == Body::SquareMinus2)
        p.insert(p.end(), {"43|11", "2", "30"});
    else
        p.push_back("11");
    p.push_back("44|1");
    p.insert(p.end(), rounds.begin(), rounds.end());
    p.insert(p.end(), {"44|0", "42|21|1", "42|5|0", "22|1", "45|1", "43|32"});
    return p;
}

// Counts the engine's looks for an abort from start() to the quit's save while it lives, and checks the
// state the save finds.
class SaveWatch {
  public:
    explicit SaveWatch(const std::atomic<int>& polls, std::function<void()> atSave = {})
        : polls_(polls), atSave_(std::move(atSave)) {
        LayerLinks::links().saveAtQuit = [this] {
            savedAfterPolls = polls_ - startPolls_;
            if (atSave_) atSave_();
            return save_();
        };
    }
    ~SaveWatch() { LayerLinks::links().saveAtQuit = save_; }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    /// From any thread.
    void start() { startPolls_ = polls_.load(); }
    int savedAfterPolls = -1;

  private:
    const std::atomic<int>& polls_;
    std::function<void()> atSave_;
    std::function<QStringList()> save_ = LayerLinks::links().saveAtQuit;
    std::atomic<int> startPolls_{0};
};

// An abort or a quit acts at the engine's next look for one, or the one after when it came just after a
// look: never later, however long the steps between two looks take on a loaded machine.
constexpr int kLooksToAct = 2;

struct Outcome {
    double x = 0;
    bool error = false;
    std::string errMsg;
    bool inputWhileBusy = false;
    std::vector<std::string> program;
};

class BusyInput : public ShellTest::DataFolderShell {
  protected:
    void SetUp() override {
        DataFolderShell::SetUp();
        open();
        for (const char* name : {"mViewMem", "mViewTape"})
            if (!item(name)->isChecked()) item(name)->trigger();
        QApplication::processEvents();
    }
    void TearDown() override {
        timers.clear();
        C::evalStepBudget = C::kEvalStepBudget;
        DataFolderShell::TearDown();
    }

    Panels::MemoryContainer* viewer() const { return Panels::MemoryContainer::getInstance(); }
    Panels::TapeContainer* tape() const { return Panels::TapeContainer::getInstance(); }

    // The calculator as each run finds it: the function in program memory, R5 = 7, one tape row, FIX 4.
    void prepare(const std::vector<std::string>& program) {
        C::InitMemory();
        C::EndOfEditing();
        for (size_t i = 0; i < program.size(); ++i)
            C::PrgLst[i + 1] = program[i];
        C::Regs[5] = C::Real(7);
        S::fixMode = "FIX";
        S::nDecs = 4;
        S::bTrace = false;
        GV::bPrint = false;
        tape()->removeAllRows();
        tape()->addRow("row", "1");
        CalcContainer::getInstance()->UpdateDisplay();
        host.errorBoxes.clear();
    }

  public:
    std::vector<std::string> programNow() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 30; ++i)
            out.push_back(C::PrgLst[static_cast<size_t>(i)].str());
        return out;
    }

    // Keys the operation in, with the input given once the engine is busy (at its first look at events).
    Outcome keyIn(const std::string& keys, const std::function<void()>& input) {
        Outcome r;
        QTimer::singleShot(0, [&] {
            r.inputWhileBusy = C::bBusy;
            if (input) input();
        });
        TestSupport::pressKeys(keys);
        QApplication::processEvents();
        timers.clear();
        r.x = C::Stk[C::kX].re;
        r.error = !host.errorBoxes.empty();
        if (r.error) r.errMsg = host.errorBoxes.back().second;
        r.program = programNow();
        return r;
    }

    // Chooses the item of that caption in the next pop-up menu that opens, as the user would with the
    // keyboard: a menu that opens with its own event loop waits for it.
    // Returns whether a menu opened, once the input is given.
    std::shared_ptr<bool> chooseInNextPopup(const QString& caption) {
        auto opened = std::make_shared<bool>(false);
        auto t = std::make_unique<QTimer>();
        t->setInterval(2);
        QObject::connect(t.get(), &QTimer::timeout, [caption, opened] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            *opened = true;
            for (QAction* a : m->actions())
                if (AccessKeys::shown(a->text()) == caption) m->setActiveAction(a);
            QTest::keyClick(m, Qt::Key_Return);
        });
        t->start();
        timers.push_back(std::move(t));
        return opened;
    }

    static void clickRow(Panels::CellList* list, int row) {
        list->keepRowInView(row);
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A click on the menu bar's menu, then one on its item.
    void clickMenuItem(const char* menuName, const char* itemName) {
        QMenuBar* bar = app->menuBar();
        QMenu* menu = app->menuBar()->menu(menuName);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QAction* a = item(itemName);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        if (menu->isVisible()) menu->close();
    }

  protected:
    std::vector<std::unique_ptr<QTimer>> timers;
};

struct Input {
    const char* what;
    std::function<void(BusyInput&)> give;
    std::function<bool()> acted; // true once the input has had its effect
};

std::vector<Input> inputs() {
    using P = Panels::MemoryContainer;
    return {
        {"program line 003, Clear Line",
         [](BusyInput& t) {
             t.chooseInNextPopup("Clear Line");
             BusyInput::clickRow(P::getInstance()->lbPrg(), 3);
         },
         [] { return C::PrgLst[3].empty(); }},
        {"program line 005, Reset Program",
         [](BusyInput& t) {
             t.chooseInNextPopup("Reset Program");
             BusyInput::clickRow(P::getInstance()->lbPrg(), 5);
         },
         [] { return C::PrgLst[1].empty(); }},
        {"stack row Y, Reset Stack",
         [](BusyInput& t) {
             const auto opened = t.chooseInNextPopup("Reset Stack");
             BusyInput::clickRow(P::getInstance()->lbStk(), 2);
             // A row that an earlier item left selected is deselected by the click; the next one selects it.
             if (!*opened && !C::bBusy) BusyInput::clickRow(P::getInstance()->lbStk(), 2);
         },
         [] { return C::Stk[C::kY].re == 0; }},
        {"register 5, Reset Registers",
         [](BusyInput& t) {
             t.chooseInNextPopup("Reset Registers");
             BusyInput::clickRow(P::getInstance()->lbReg(), 5);
         },
         [] { return C::Regs[5].re == 0; }},
        {"flag 8 box", [](BusyInput&) { QTest::mouseClick(P::getInstance()->cbFlag(8), Qt::LeftButton); },
         [] { return C::bFlag[8]; }},
        {"tape's Trace button",
         [](BusyInput&) {
             QTest::mouseClick(Panels::TapeContainer::getInstance()->buTrace(), Qt::LeftButton);
         },
         [] { return S::bTrace; }},
        {"tape's Clear button",
         [](BusyInput&) {
             QTest::mouseClick(Panels::TapeContainer::getInstance()->buClear(), Qt::LeftButton);
         },
         [] { return Panels::TapeContainer::getInstance()->rows().empty(); }},
        {"display, Clear",
         [](BusyInput& t) {
             t.chooseInNextPopup("Clear");
             QTest::mouseClick(CalcContainer::getInstance()->Display(), Qt::LeftButton);
         },
         [] { return C::Stk[C::kX].re == 0; }},
        {"Edit > Reset Calculator", [](BusyInput& t) { t.clickMenuItem("MenuEdit", "mEditReset"); },
         [] { return C::PrgLst[1].empty(); }},
        {"Format > SCI", [](BusyInput& t) { t.clickMenuItem("MenuFormat", "mFormatSCI"); },
         [] { return S::fixMode == "SCI"; }},
    };
}

const std::vector<std::string> kTwoHundredRounds = {"2", "0", "0"};

TEST_F(BusyInput, EachInputActsWhileTheCalculatorIsIdle) {
    for (const Input& in : inputs()) {
        SCOPED_TRACE(in.what);
        prepare(slowFunction("11", Body::SquareMinus2, kTwoHundredRounds));
        TestSupport::pressKeys("5 ENTER 6");
        in.give(*this);
        QApplication::processEvents();
        timers.clear();
        EXPECT_TRUE(in.acted());
    }
}

TEST_F(BusyInput, NoInputButAnAbortReachesTheCalculatorWhileSolveRuns) {
    const std::vector<std::string> program = slowFunction("11", Body::SquareMinus2, kTwoHundredRounds);
    prepare(program);
    const Outcome undisturbed = keyIn("5 ENTER 6 f / A", {});
    ASSERT_FALSE(undisturbed.error) << undisturbed.errMsg;
    EXPECT_EQ(undisturbed.x, 1.4142135623730949);
    EXPECT_TRUE(undisturbed.inputWhileBusy);
    for (const Input& in : inputs()) {
        SCOPED_TRACE(in.what);
        prepare(program);
        const Outcome r = keyIn("5 ENTER 6 f / A", [&] { in.give(*this); });
        EXPECT_TRUE(r.inputWhileBusy);
        EXPECT_FALSE(r.error) << r.errMsg;
        EXPECT_EQ(r.x, undisturbed.x);
        EXPECT_EQ(r.program, undisturbed.program);
        EXPECT_FALSE(C::bFlag[8]);
        EXPECT_FALSE(S::bTrace);
        EXPECT_EQ(S::fixMode, "FIX");
        EXPECT_EQ(C::Regs[5].re, 7);
        EXPECT_EQ(tape()->rows().size(), 1u);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // File > Settings... opens no settings window meanwhile.
    prepare(program);
    const Outcome r = keyIn("5 ENTER 6 f / A", [&] { clickMenuItem("MenuFile", "mFileSettings"); });
    EXPECT_EQ(r.x, undisturbed.x);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(BusyInput, NoInputButAnAbortReachesTheCalculatorWhileAnIntegralRuns) {
    // ∫ √x from 0 to 1 in FIX 9 refines for many levels, so events are looked at during it.
    const std::vector<std::string> program = slowFunction("12", Body::Root, {"2", "0"});
    prepare(program);
    S::nDecs = 9;
    const Outcome undisturbed = keyIn("0 ENTER 1 f * B", {});
    ASSERT_FALSE(undisturbed.error) << undisturbed.errMsg;
    EXPECT_NEAR(undisturbed.x, 2.0 / 3.0, 1e-6);
    EXPECT_TRUE(undisturbed.inputWhileBusy);
    for (const Input& in : inputs()) {
        SCOPED_TRACE(in.what);
        prepare(program);
        S::nDecs = 9;
        const Outcome r = keyIn("0 ENTER 1 f * B", [&] { in.give(*this); });
        EXPECT_TRUE(r.inputWhileBusy);
        EXPECT_FALSE(r.error) << r.errMsg;
        EXPECT_EQ(r.x, undisturbed.x);
        EXPECT_EQ(r.program, undisturbed.program);
        EXPECT_FALSE(C::bFlag[8]);
        EXPECT_EQ(S::fixMode, "FIX");
        EXPECT_EQ(tape()->rows().size(), 1u);
    }
}

// x² + 2 has no root: undisturbed, the search runs its 1000 passes of 50 000 rounds each, several
// seconds, once the step budget is lifted.
std::vector<std::string> endlessSearch() {
    std::vector<std::string> program = slowFunction("11", Body::SquareMinus2, {"5", "0", "0", "0", "0"});
    program[3] = "40"; // + instead of −
    C::evalStepBudget = 1'000'000'000;
    return program;
}

TEST_F(BusyInput, AKeyOfTheFaceOrOfTheComputerKeyboardStillAborts) {
    const std::vector<std::string> program = endlessSearch();
    const struct {
        const char* what;
        std::function<void(BusyInput&)> press;
    } keys[] = {
        {"the face's 7 key",
         [](BusyInput&) { QTest::mouseClick(CalcContainer::getInstance()->Key(7), Qt::LeftButton); }},
        {"the computer's 7 key",
         [](BusyInput&) { QTest::keyClick(App::instance()->mainWindow()->efKeyInput(), '7'); }},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        QTest::qWait(120); // the abort that ended the last run is over
        prepare(program);
        int pollsAtPress = 0;
        const Outcome r = keyIn("1 ENTER 2 f / A", [&] {
            pollsAtPress = host.abortPolls;
            key.press(*this);
        });
        EXPECT_LE(host.abortPolls - pollsAtPress, kLooksToAct) << "the key ends the search at once";
        EXPECT_TRUE(r.inputWhileBusy);
        EXPECT_EQ(r.errMsg, "Function does not return.");
        EXPECT_EQ(std::vector<std::string>(r.program.begin(), r.program.begin() + ptrdiff_t(program.size())),
                  program);
    }
}

TEST_F(BusyInput, AQuitMeanwhileEndsTheOperationSavesAndQuitsAtOnce) {
    const std::vector<std::string> program = endlessSearch();
    bool signalled = false;
    ASSERT_TRUE(SignalQuit::install([&] {
        signalled = true;
        app->requestQuit(App::QuitFrom::Signal);
    }));
    const struct {
        const char* what;
        std::function<void(BusyInput&)> ask;
    } ways[] = {
        {"File > Exit", [](BusyInput& t) { t.clickMenuItem("MenuFile", "mFileQuit"); }},
        {"the close button", [](BusyInput&) { App::instance()->mainWindow()->close(); }},
        {"SIGTERM", [](BusyInput&) { ::raise(SIGTERM); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        if (!app) open();
        QTest::qWait(120); // the abort that ended the last run is over
        prepare(program);
        const auto lastLine = static_cast<int64_t>(program.size()); // a line of the program other than 0
        C::prgLine = lastLine;
        QFile::remove(path("Memory.txt"));
        SaveWatch watch(host.abortPolls, [lastLine] {
            EXPECT_FALSE(C::bBusy);
            EXPECT_EQ(C::prgLine, lastLine); // the context is back
        });
        const Outcome r = keyIn("1 ENTER 2 f / A", [&] {
            watch.start();
            way.ask(*this);
        });
        EXPECT_TRUE(r.inputWhileBusy);
        EXPECT_TRUE(app->quitting());
        EXPECT_GE(watch.savedAfterPolls, 0);
        EXPECT_LE(watch.savedAfterPolls, kLooksToAct);
        EXPECT_NE(contents("Memory.txt"), QByteArray("<missing>"));
        EXPECT_FALSE(C::bBusy);
        EXPECT_FALSE(C::bQuitPending);
        app.reset();
    }
    EXPECT_TRUE(signalled);
    SignalQuit::install({});
}

TEST_F(BusyInput, ASignalEndsEvenAFunctionThatNeverLetsEventsIn) {
    // LBL A, GTO A: the first evaluation never returns, so events are never looked at. The step budget is
    // raised to end it after some seconds; the signal must end it long before.
    prepare({"42|21|11", "22|11"});
    C::evalStepBudget = 100'000'000;
    ASSERT_TRUE(SignalQuit::install([&] { app->requestQuit(App::QuitFrom::Signal); }));
    SaveWatch watch(host.abortPolls);
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        watch.start();
        ::kill(::getpid(), SIGTERM);
    });
    TestSupport::pressKeys("1 ENTER 2 f / A");
    killer.join();
    SignalQuit::install({});
    EXPECT_TRUE(app->quitting());
    EXPECT_GE(watch.savedAfterPolls, 0);
    // The signal is sent from another thread and reaches the process a moment later, in which the engine
    // may look a few more times; the budget alone would have ended it after some 97,000 looks.
    constexpr int kLooksWhileTheSignalArrives = 100;
    EXPECT_LE(watch.savedAfterPolls, kLooksWhileTheSignalArrives);
    EXPECT_FALSE(C::bBusy);
}

} // namespace
