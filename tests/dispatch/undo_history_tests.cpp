// Undo and Redo: what counts as one action and how it is named, the whole state put back exactly over
// random keys, edits and file loads, the bound on the history's bytes, and no undo while a program runs.

#include "dispatch/undo_history.h"

#include "dispatch/calculator_reset.h"
#include "dispatch/undo_state.h"
#include "engine/stack.h"
#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "persist/format/memory_file.h"
#include "tests/dispatch/dispatch_fixture.h"
#include "tests/support/same_bits.h"

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace S = Settings_Vars;

// ---- The whole state the history puts back, compared exactly (numbers bit for bit) ---------------------

// A copy of every struct that Undo puts back, whole: a member added to one of them is compared too.
auto copyUndone() {
    return std::apply([](const auto&... state) { return std::tuple{state...}; }, UndoState::undoneState());
}

struct Snapshot {
    decltype(copyUndone()) state;
    bool operator==(const Snapshot& other) const { return TestSupport::sameBits(state, other.state); }
};

Snapshot snapshot() {
    return {copyUndone()};
}

class UndoTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        UndoHistory::setByteCap(UndoHistory::kDefaultByteCap);
    }
    void TearDown() override {
        UndoHistory::setByteCap(UndoHistory::kDefaultByteCap);
        DispatchTest::TearDown();
    }
    // Undoes until nothing is left; the number of steps undone.
    static int undoAll() {
        int n = 0;
        while (UndoHistory::undo())
            ++n;
        return n;
    }
};

// ---- What one action is, and its name ------------------------------------------------------------------

TEST_F(UndoTest, EachCompletedSequenceNumberAndRunIsOneNamedStep) {
    struct Case {
        const char* keys;
        int steps;
        const char* undoText;
    };
    const Case cases[] = {
        {"1 2 3", 1, "Undo 123"},
        {"1 2 . 5 CHS", 1, "Undo -12.5"},
        {"1 2 BSP 4", 1, "Undo 14"},
        {"1 2 3 ENTER", 2, "Undo ENTER"},
        {"1 ENTER 2 +", 4, "Undo +"},
        {"5 STO 1", 2, "Undo STO 1"},
        {"STO + 3", 1, "Undo STO + 3"},
        {"STO . 5", 1, "Undo STO .5"},
        {"f 7 2", 1, "Undo FIX 2"},
        {"f XY", 1, "Undo CLEAR REG"},
        {"g 4 1", 1, "Undo SF 1"},
        {"g R/S 1 2 f RDN", 4, "Undo CLEAR PRGM"},
        {"g R/S", 1, "Undo P/R"},
        {"f RCL", 1, "Undo USER"},
        {"GTO CHS 0 0 1", 1, "Undo GTO CHS 001"},
        {"STO", 1, "Undo STO"}, // a prefix still pending is undone as it stands
        {"RCL CHS", 1, "Undo RCL MATRIX"},
        {"f", 1, "Undo f"},
        {"STO BSP", 0, "Undo"}, // ← took STO back: nothing changed
        {"f f", 0, "Undo"},
        {"g SIN", 1, "Undo SIN\u207B\u00B9"},
        {"7 f 2", 2, "Undo \u2192HMS"},
        // The keys that store no step are named by their row of the key table.
        {"g", 1, "Undo g"},
        {"5 ENTER BSP", 3, "Undo \u2190"},
        {"g R/S 1 2 g SST", 4, "Undo BST"},
        {"g R/S 1 2 SST", 4, "Undo SST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        const Snapshot start = snapshot();
        keys(c.keys);
        const Snapshot end = snapshot();
        EXPECT_EQ(UndoHistory::undoText(), c.undoText);
        EXPECT_EQ(UndoHistory::canUndo(), c.steps > 0);
        EXPECT_EQ(undoAll(), c.steps);
        EXPECT_TRUE(snapshot() == start);
        if (c.steps > 0) {
            const std::string redo = UndoHistory::redoText();
            EXPECT_TRUE(redo.starts_with("Redo ")) << redo;
        }
        while (UndoHistory::redo()) {}
        EXPECT_TRUE(snapshot() == end);
        EXPECT_EQ(UndoHistory::undoText(), c.undoText);
    }
}

TEST_F(UndoTest, AProgramRunFromTheKeysIsOneStepHoweverLong) {
    // LBL A, then 1 + 1000 times by a loop on R1: a thousand steps and more.
    enterProgram("f SST A 1 + f 5 1 GTO A g GSB");
    keys("1 0 0 0 STO 1 g BSP");
    const size_t before = UndoHistory::undoSteps();
    const Snapshot start = snapshot();
    keys("GSB A");
    EXPECT_TRUE(bPrgRun);
    EXPECT_FALSE(UndoHistory::canUndo()) << "disabled while the program runs";
    EXPECT_FALSE(UndoHistory::canRedo());
    EXPECT_FALSE(UndoHistory::undo());
    runToEnd();
    ASSERT_FALSE(bPrgRun);
    EXPECT_EQ(x(), 1000);
    EXPECT_EQ(UndoHistory::undoText(), "Undo GSB A");
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(UndoHistory::undoSteps(), before);
    EXPECT_TRUE(snapshot() == start);
    // A run stopped by a key is one step with the key that stopped it.
    keys("R/S");
    ASSERT_TRUE(bPrgRun);
    press("5");
    EXPECT_FALSE(bPrgRun);
    EXPECT_EQ(UndoHistory::undoText(), "Undo R/S");
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_TRUE(snapshot() == start);
}

TEST_F(UndoTest, ShellActionsAreNamedNestedAndEndAnOpenNumber) {
    keys("1 2");
    {
        UndoHistory::Action open("Open File");
        {
            UndoHistory::Action inner("Paste"); // joins the outer action
            Regs[4] = Real(9);
        }
        PrgLst[1] = "36";
    }
    EXPECT_EQ(UndoHistory::undoSteps(), 2u) << "the number ended as its own step first";
    EXPECT_EQ(UndoHistory::undoText(), "Undo Open File");
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Regs[4].re, 0);
    EXPECT_EQ(PrgLst[1], "");
    EXPECT_TRUE(bEdit) << "the number being keyed is back";
    EXPECT_EQ(UndoHistory::redoText(), "Redo Open File");
    EXPECT_EQ(UndoHistory::undoText(), "Undo 12");
    // An action that changes nothing records nothing.
    { UndoHistory::Action none("Copy"); }
    EXPECT_EQ(UndoHistory::undoText(), "Undo 12");
    EXPECT_EQ(UndoHistory::redoSteps(), 1u);
    // A new action drops what could be redone.
    keys("ENTER");
    EXPECT_EQ(UndoHistory::redoSteps(), 0u);
    EXPECT_EQ(UndoHistory::redoText(), "Redo");
}

TEST_F(UndoTest, AnEditWhileAProgramRunsBelongsToTheRun) {
    keys("R/S");
    ASSERT_TRUE(bPrgRun);
    {
        UndoHistory::Action edit("Clear");
        Regs[2] = Real(5);
    }
    bPrgRun = false; // the run ends
    EXPECT_EQ(UndoHistory::undoText(), "Undo R/S");
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Regs[2].re, 0);
    EXPECT_EQ(UndoHistory::undoSteps(), 0u);
}

TEST_F(UndoTest, AChangeOutsideAnyActionIsNeitherUndoneNorTakenIntoTheNextStep) {
    keys("f 7 2 5 ENTER");
    // A format and a register changed by something that is no action (a settings window, a menu).
    Settings_Vars::fixMode = "SCI";
    Regs[7] = Real(3);
    keys("6 +");
    while (UndoHistory::undoText() != "Undo FIX 2")
        ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Regs[7].re, 3) << "the keys undone did not change it";
    EXPECT_EQ(Settings_Vars::fixMode, "SCI");
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Settings_Vars::nDecs, 4) << "FIX 2 itself is undone";
}

TEST_F(UndoTest, AttachedExtrasAreUndoneAndRedoneWithTheirStep) {
    struct Tape : UndoHistory::Extra {
        std::vector<std::string>* log;
        explicit Tape(std::vector<std::string>* l) : log(l) {}
        void undo() override { log->push_back("undo"); }
        void redo() override { log->push_back("redo"); }
        size_t bytes() const override { return sizeof(*this); }
    };
    std::vector<std::string> log;
    {
        UndoHistory::Action reset("Reset Calculator");
        UndoHistory::attach(std::make_unique<Tape>(&log));
    }
    ASSERT_EQ(UndoHistory::undoText(), "Undo Reset Calculator") << "an extra alone makes a step";
    UndoHistory::undo();
    UndoHistory::redo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo", "redo"}));
    UndoHistory::attach(std::make_unique<Tape>(&log)); // no action open: dropped
    EXPECT_EQ(UndoHistory::undoSteps(), 1u);
}

// ---- Bounded memory ------------------------------------------------------------------------------------

TEST_F(UndoTest, AStepKeepsOnlyWhatChangedNotTheMatrixBesideIt) {
    Matrix.write('A') = Mtx(1000, 1000, 1.5); // a million elements, 8 MB
    keys("5 STO 1");
    EXPECT_LT(UndoHistory::bytesHeld(), 16'000u) << "storing a register copied more than the register";
    // One element of the big matrix: only that element is kept.
    UndoHistory::clear();
    {
        UndoHistory::Action edit("Element");
        Matrix.write('A').at(3, 4) = 7;
    }
    EXPECT_LT(UndoHistory::bytesHeld(), 16'000u);
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Matrix['A'].at(3, 4), 1.5);
    ASSERT_TRUE(UndoHistory::redo());
    EXPECT_EQ(Matrix['A'].at(3, 4), 7);
    // A new shape keeps the matrix whole; undo gives it back, and a matrix that was made is removed again.
    {
        UndoHistory::Action dim("DIM");
        Matrix.write('A') = Mtx(2, 2, 0.0);
        Matrix.write('B') = Mtx(1, 1, 3.0);
    }
    EXPECT_GT(UndoHistory::bytesHeld(), 8'000'000u);
    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_EQ(Matrix['A'].rows, 1000);
    EXPECT_EQ(Matrix['A'].at(3, 4), 7);
    EXPECT_FALSE(Matrix.contains('B'));
    ASSERT_TRUE(UndoHistory::redo());
    EXPECT_EQ(Matrix['A'].rows, 2);
    EXPECT_EQ(Matrix['B'].at(0, 0), 3.0);
}

TEST_F(UndoTest, HundredsOfStepsFitTheDefaultCapAndASmallCapDropsTheOldest) {
    for (int i = 0; i < 300; ++i)
        keys("1 ENTER");
    EXPECT_EQ(UndoHistory::undoSteps(), 600u);
    EXPECT_LT(UndoHistory::bytesHeld(), UndoHistory::kDefaultByteCap);
    const size_t held = UndoHistory::bytesHeld();
    UndoHistory::setByteCap(held / 4);
    EXPECT_LE(UndoHistory::bytesHeld(), held / 4);
    EXPECT_LT(UndoHistory::undoSteps(), 200u);
    EXPECT_GT(UndoHistory::undoSteps(), 50u);
}

// ---- The property: random keys, viewer edits and file loads ---------------------------------------------

// The keys a random session presses: every key but ON (which would end it), the prefixes and two digits
// twice as often.
const std::vector<std::string_view> kKeyNames = [] {
    std::vector<std::string_view> names;
    for (const Keys::Key& k : Keys::kKeys)
        if (k.code != Keys::kOn) names.push_back(k.name);
    for (const int code : {Keys::kF, Keys::kG, Keys::kSto, Keys::kRcl, 1, 2})
        names.push_back(Keys::nameOf(code));
    return names;
}();

class RandomSession {
  public:
    explicit RandomSession(UndoTest& t, uint64_t seed) : test_(t), rng_(seed) {}
    // One random user action: mostly a key, sometimes an edit as the memory viewer makes it, or a load.
    template <class Press, class Run> void step(Press press, Run run) {
        const int kind = pick(100);
        if (kind < 85) {
            press(kKeyNames[pick(kKeyNames.size())]);
            if (bPrgRun) run();
        } else if (kind < 95) {
            edit();
        } else {
            load();
        }
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    void edit() {
        UndoHistory::Action action("Edit");
        switch (pick(6)) {
        case 0: Regs[pick(kRegCount)] = Real(static_cast<double>(pick(1000))); break;
        case 1: PrgLst[1 + pick(20)] = std::to_string(pick(10)); break;
        case 2: bFlag[pick(kFlagCount)] = !bFlag[pick(kFlagCount)]; break;
        case 3: Stk.fill(Real(static_cast<double>(pick(9)))); break;
        case 4:
            Matrix.write('C') = Mtx(static_cast<int64_t>(1 + pick(3)), 2, static_cast<double>(pick(5)));
            break;
        default:
            if (auto it = Matrix.find('C'); it != Matrix.end() && !it->second.v.empty())
                Matrix.write('C').v[pick(it->second.v.size())] = 42;
        }
        EndOfEditing();
    }
    void load() {
        if (files_.empty() || pick(2) == 0) {
            files_.push_back(MemoryFile::Build({}));
            return;
        }
        UndoHistory::Action action("Open File");
        MemoryFile::Load(files_[pick(files_.size())]);
        EndOfEditing();
    }
    UndoTest& test_;
    std::mt19937_64 rng_;
    std::vector<JsonForm::Json> files_;
};

TEST_F(UndoTest, UndoingEverythingGivesTheStartAndRedoingGivesTheEnd) {
    constexpr int kActions = 1500;
    constexpr uint64_t kSeed = 20261227;
    constexpr size_t kSmallCap = 96 * 1024;
    evalStepBudget = 2000;
    auto pressKey = [this](std::string_view name) { press(name); };
    auto tick = [this] { runToEnd(300); };

    // With room for everything.
    const Snapshot start = snapshot();
    {
        RandomSession session(*this, kSeed);
        for (int i = 0; i < kActions; ++i)
            session.step(pressKey, tick);
    }
    if (bPrgRun) press("ENTER"); // a run still going is stopped; the stop is part of it
    const Snapshot end = snapshot();
    std::vector<Snapshot> afterUndoing{end};
    while (UndoHistory::undo())
        afterUndoing.push_back(snapshot());
    const size_t all = afterUndoing.size() - 1;
    ASSERT_GT(all, 300u);
    EXPECT_TRUE(afterUndoing.back() == start) << "undoing all gives the start";
    size_t redone = 0;
    while (UndoHistory::redo())
        ++redone;
    EXPECT_EQ(redone, all);
    EXPECT_TRUE(snapshot() == end) << "redoing all gives the end";

    // The same session with a small cap: the oldest steps are gone, and the rest undo exactly.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    KeyDispatcher::resetKeys();
    evalStepBudget = 2000;
    UndoHistory::setByteCap(kSmallCap);
    ASSERT_TRUE(snapshot() == start);
    {
        RandomSession session(*this, kSeed);
        for (int i = 0; i < kActions; ++i)
            session.step(pressKey, tick);
    }
    if (bPrgRun) press("ENTER");
    ASSERT_TRUE(snapshot() == end);
    size_t left = 0;
    while (UndoHistory::undo()) {
        ++left;
        ASSERT_LT(left, afterUndoing.size());
        ASSERT_TRUE(snapshot() == afterUndoing[left]) << "after undoing " << left << " steps";
        EXPECT_LE(UndoHistory::bytesHeld(), kSmallCap + 64 * 1024);
    }
    EXPECT_LT(left, all) << "the cap dropped the oldest steps";
    EXPECT_GT(left, 10u);
}

} // namespace
} // namespace DispatchTests
