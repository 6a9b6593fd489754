// ← with a sequence pending: it takes the prefix back and nothing else, for every sequence the key table can
// leave waiting, in run mode and program mode, with and without a number being keyed.

#include "dispatch/calculator_reset.h"
#include "dispatch/key_table.h"
#include "dispatch/undo_history.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace KD = KeyDispatcher;

/// A sequence as the keys leave it waiting: LastFn, the prompt and the argument collected so far.
struct Waiting {
    std::string lastFn;
    std::string prompt;
    std::string parVal;
    bool operator<(const Waiting& o) const { return std::tie(lastFn, parVal) < std::tie(o.lastFn, o.parVal); }
};

// Every sequence a row of the key table records, every one the decimal point extends, and the line number
// of GTO CHS half keyed: read from the table itself, so that a sequence added there is tested here too.
std::vector<Waiting> waitingSequences() {
    std::set<Waiting> out;
    for (int code = 0; code < KD::kKeyCodeLimit; ++code) {
        const KD::KeyBranch* b = KD::branchFor(code);
        if (!b) continue;
        for (const KD::Row& r : b->rows) {
            if (r.act == KD::Act::Record && r.text != "" && r.text != "42" && r.text != "43")
                out.insert({std::string(r.text), std::string(r.prompt), ""});
            if (r.act == KD::Act::ExtendDot) out.insert({std::string(r.pending), std::string(r.prompt), "."});
        }
    }
    out.insert({"22|16", "GTO 0__", "0"});
    out.insert({"22|16", "GTO 01_", "01"});
    return {out.begin(), out.end()};
}

// What ← must leave alone.
struct Rest {
    std::array<RegStruct, kStackSize> stk;
    std::array<RegStruct, kRegCount> regs;
    std::vector<std::string> program;
    int64_t prgLine;
    std::string dspLine, editNum;
    bool edit, lift, prgMode;
    bool operator==(const Rest&) const = default;
};

Rest rest() {
    Rest r{Stk, Regs, {}, prgLine, dspLine, editNum, bEdit, bLift, bPrgMode};
    for (int i = 0; i < 6; ++i)
        r.program.push_back(PrgLst[static_cast<size_t>(i)]);
    return r;
}

TEST_F(DispatchTest, BackArrowOnlyCancelsEveryPendingSequenceInBothModesAlsoInsideANumber) {
    const std::vector<Waiting> sequences = waitingSequences();
    ASSERT_GT(sequences.size(), 40u) << "the key table was read";
    for (const bool programMode : {false, true}) {
        for (const bool numberKeyed : {false, true}) {
            for (const Waiting& w : sequences) {
                SCOPED_TRACE(w.lastFn + " [" + w.parVal + "]" +
                             (programMode ? " (program mode)" : " (run mode)") +
                             (numberKeyed ? " after 1 2" : ""));
                CalculatorReset::reset(CalculatorReset::Scope::Factory);
                KeyDispatcher::resetKeys();
                host.spoken.clear();
                host.rows.clear();
                Settings_Vars::bSpeak = true;
                GV::bPrint = true;
                keys("7 ENTER 8 STO 3");
                enterProgram("1 2 3 4");
                keys("GTO CHS 0 0 3");
                if (programMode) keys("g R/S");
                if (numberKeyed) keys("1 2");
                const Rest before = rest();
                host.spoken.clear();
                host.rows.clear();
                LastFn = w.lastFn;
                lblSeq = w.prompt;
                parVal = w.parVal;

                press("BSP");
                EXPECT_EQ(LastFn, "");
                EXPECT_EQ(lblSeq, "");
                EXPECT_EQ(parVal, "") << "the argument begun goes with its sequence";
                EXPECT_EQ(rest(), before) << "no digit or line deleted, no X cleared";
                EXPECT_EQ(host.spoken, std::vector<std::string>{"PREFIX"});
                EXPECT_TRUE(host.rows.empty()) << "nothing printed";
                EXPECT_FALSE(GV::bError);
                // The next key starts afresh: a digit goes on with the number being keyed.
                keys("5");
                if (programMode) {
                    EXPECT_EQ(PrgLst[numberKeyed ? 6 : 4], "5");
                } else {
                    EXPECT_EQ(Stk[kX].re, numberKeyed ? 125 : 5);
                    EXPECT_EQ(Regs[3].re, 8) << "nothing stored";
                }
            }
        }
    }
}

TEST_F(DispatchTest, BackArrowAfterStoInsideANumberStoresNothingAlsoAfterAnUndo) {
    keys("1 2 3 STO BSP 4 g BSP RCL 4");
    EXPECT_EQ(x(), 0) << "register 4 keeps its value";
    keys("g BSP 1 2 3 STO BSP 4");
    EXPECT_EQ(editNum, "+1234");
    EXPECT_EQ(x(), 1234);

    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    keys("1 2 3 STO 5");
    ASSERT_TRUE(UndoHistory::undo());
    keys("STO BSP 4");
    EXPECT_EQ(x(), 1234);
    EXPECT_EQ(Regs[5].re, 0);
}

TEST_F(DispatchTest, FAndGWithBackArrowAndMarkersKeepTheirOwnRows) {
    struct Case {
        const char* keys;
        double x;
        const char* lastFn;
    };
    const Case cases[] = {
        {"7 ENTER 8 f BSP", 8, ""}, // CLEAR PREFIX: X stays
        {"7 ENTER 8 g BSP", 0, ""}, // CLx
        {"7 ENTER BSP", 0, ""},     // the marker of ENTER is no sequence: ← clears X
        {"7 S+ BSP", 0, "49"},      // nor that of Σ+, which outlives CLx
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        keys(c.keys);
        EXPECT_EQ(x(), c.x);
        EXPECT_EQ(LastFn, c.lastFn);
    }
    // In program mode f ← only cancels f, g ← stores CLx, and ← with nothing pending deletes the line.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    enterProgram("1 2 3");
    keys("g R/S GTO CHS 0 0 2 f BSP");
    EXPECT_EQ(PrgLst[2], "2");
    keys("g BSP");
    EXPECT_EQ(PrgLst[3], "43|35");
    keys("BSP");
    EXPECT_EQ(PrgLst[3], "3");
}

} // namespace
} // namespace DispatchTests
