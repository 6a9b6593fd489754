// A run of many steps takes the fast paths of the common steps (RCL, STO, their arithmetic, ÷ × − +, R↓,
// X⇄Y, x≤y?, x=0?, DSE, ISG, LBL, GTO); a step at a time takes their handlers. From the same start both must
// leave the same state, wherever the step budget cuts the run, with the display deferred as in a fast run and
// without. Each case leads a fast path to one of the places where it has to give the step back to its
// handler.

#include "engine/display.h"
#include "engine/executor.h"
#include "engine/program.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"
#include "tests/support/same_bits.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
using TestSupport::sameBits;
using TestSupport::TapeRow;

struct State {
    Memory memory;
    Modes modes;
    RunState run;
    bool displayStale = false;
    std::vector<TapeRow> rows;

    // The first difference, or "".
    std::string differenceFrom(const State& o) const {
        if (!sameBits(memory.Regs.items(), o.memory.Regs.items())) return "registers";
        if (!sameBits(memory.Stk, o.memory.Stk)) return "stack";
        if (!(memory == o.memory)) return "memory";
        if (!(modes == o.modes)) return "modes: display [" + modes.dspLine + "] / [" + o.modes.dspLine + "]";
        if (run.errTitle != o.run.errTitle)
            return "error title [" + run.errTitle + "] / [" + o.run.errTitle + "]";
        if (!(run == o.run)) return "run state";
        if (displayStale != o.displayStale) return "display deferral";
        if (rows != o.rows) return "tape";
        return "";
    }
};

struct Case {
    const char* name;
    std::vector<std::string> program; // from line `start` on
    std::function<void()> setup;      // registers, stack, flags and modes
    int64_t start = 1;
};

constexpr int64_t kMostSteps = 40;

void none() {}

RegStruct descriptor(char letter) {
    return RegStruct{std::string("m") + letter, 2.0, 2.0};
}

// Matrix A 2 by 2, its descriptor in R4, R6 and R7; R5 = 2; R0 = R1 = 1 address its first element.
void matrices() {
    Matrix.write('A') = Mtx(2, 2, 3.0);
    Regs[4] = descriptor('A');
    Regs[6] = descriptor('A');
    Regs[7] = descriptor('A');
    Regs[5] = Real(2);
    Regs[0] = Real(1);
    Regs[1] = Real(1);
}

const Case kCases[] = {
    {"a counted loop",
     {"42|21|11", "45|2", "45|2", "20", "44|40|3", "42|5|1", "22|11", "43|32"},
     [] {
         Regs[1] = Real(4);
         Regs[2] = Real(1.5);
     }},
    {"every fast step",
     {"42|21|0", "45|1", "44|2", "45|20|2", "45|30|1", "45|40|.1", "44|20|.1", "44|30|2", "30", "40",
      "42|6|3", "22|0", "43|32"},
     [] {
         Regs[1] = Real(0.75);
         Regs[11] = Real(-2);
         Regs[3] = Real(-3);
     }},
    {"a number keyed before the run, lift off and a pending sequence",
     {"45|1", "44|2", "40", "42|21|0", "45|2", "43|32"},
     [] {
         bEdit = true;
         editNum = "12";
         Stk[kX] = Real(12);
         bLift = false;
         parVal = "9";
         LastFn = "42";
         Regs[1] = Real(5);
     }},
    {"the statistics marker",
     {"45|1", "20", "42|21|1", "43|32"},
     [] {
         LastFn = "49";
         Regs[1] = Real(3);
     }},
    // A step refused for a descriptor stops the run: one such step to a case.
    {"× of a descriptor and a number", {"45|4", "45|5", "20", "43|32"}, matrices},
    {"+ of a number and a descriptor", {"45|5", "45|4", "40", "43|32"}, matrices},
    {"− of two descriptors", {"45|4", "45|4", "30", "43|32"}, matrices},
    {"STO + into a descriptor", {"45|5", "44|40|6", "43|32"}, matrices},
    {"STO × of a descriptor", {"45|4", "44|20|5", "43|32"}, matrices},
    {"RCL + of a descriptor", {"45|5", "45|40|4", "43|32"}, matrices},
    {"RCL − with a descriptor in X", {"45|4", "45|30|5", "43|32"}, matrices},
    {"STO and RCL of a descriptor", {"45|4", "44|5", "45|5", "44|.0", "43|32"}, matrices},
    {"divisions and the stack's moves",
     {"45|1", "45|2", "10", "44|10|1", "45|10|2", "34", "33", "10", "45|1", "33", "34", "43|32"},
     [] {
         Regs[1] = Real(4);
         Regs[2] = Real(0.5);
     }},
    {"a zero divisor", {"45|1", "45|.3", "10", "43|32"}, [] { Regs[1] = Real(4); }},
    {"STO ÷ by zero", {"45|.3", "44|10|1", "43|32"}, [] { Regs[1] = Real(4); }},
    {"RCL ÷ by zero", {"45|1", "45|10|.3", "43|32"}, [] { Regs[1] = Real(4); }},
    {"complex divisors with no real part",
     {"45|1", "45|.4", "10", "45|.4", "44|10|1", "45|10|.4", "43|32"},
     [] {
         bFlag[8] = true;
         Regs[1] = Real(4);
         Regs[14] = RegStruct{"c", 0.0, 2.0};
     }},
    {"an imaginary part left over in real mode",
     {"45|1", "45|.5", "10", "43|32"},
     [] {
         Regs[1] = Real(4);
         Regs[15] = RegStruct{"c", 0.0, 3.0};
     }},
    {"tests that skip and tests that do not",
     {"42|21|0", "45|1", "45|2", "43|10", "45|.6", "43|20", "45|1", "45|2", "34", "43|10", "45|2", "42|5|2",
      "22|0", "43|32"},
     [] {
         Regs[1] = Real(2);
         Regs[2] = Real(3);
         Regs[16] = RegStruct{"c", 0.0, 1.0};
     }},
    {"x=0? of zeros and of a descriptor",
     {"45|.7", "43|20", "45|.6", "45|4", "43|20", "45|5", "43|32"},
     [] {
         matrices();
         Regs[17] = Real(-0.0);
     }},
    {"x≤y? of a descriptor", {"45|4", "45|5", "43|10", "45|5", "43|32"}, matrices},
    {"a test skipping past the end of memory",
     {"45|1", "43|20"},
     [] { Regs[1] = Real(1); },
     kLastPrgLine - 1},
    {"a descriptor as the counter", {"42|5|7", "45|5", "42|6|7", "45|5", "43|32"}, matrices},
    {"results beyond the finite",
     {"45|8", "45|8", "20", "45|9", "44|40|9", "45|9", "45|40|9", "45|9", "45|9", "40", "45|.2", "45|9", "30",
      "43|32"},
     [] {
         Regs[8] = Real(1e200);
         Regs[9] = Real(DBL_MAX);
         Regs[12] = Real(-DBL_MAX);
     }},
    {"values that may show as overflow",
     {"45|8", "42|21|1", "45|9", "42|21|2", "45|.0", "20", "43|32"},
     [] {
         Regs[8] = Real(9.5e99);
         Regs[9] = Real(1e100);
         Regs[10] = Real(-9.99999999e99);
     }},
    {"complex values",
     {"45|.1", "45|.1", "20", "44|40|.2", "45|30|.1", "45|.2", "40", "44|20|.2", "43|32"},
     [] {
         bFlag[8] = true;
         Regs[11] = RegStruct{"c", 1.5, -2.0};
         Regs[12] = RegStruct{"c", 0.0, 3.0};
     }},
    {"counters with a final value and a step",
     {"42|21|0", "42|5|1", "22|0", "42|21|1", "42|6|2", "22|1", "42|5|3", "42|6|4", "42|5|5", "43|32"},
     [] {
         Regs[1] = Real(9.00302);
         Regs[2] = Real(-4.00002);
         Regs[3] = Real(-0.0);
         Regs[4] = Real(2e10);
         Regs[5] = Real(0.5);
     }},
    {"a skip past the end of memory", {"45|1", "42|5|2"}, [] { Regs[2] = Real(1); }, kLastPrgLine - 1},
    {"an advance past the end of memory", {"42|21|1"}, none, kLastPrgLine},
    {"a missing label and a label through I",
     {"42|21|1", "22|1", "22|25", "22|2", "45|1"},
     [] { IdxReg = Real(1); }},
    {"steps without a fast path between",
     {"42|21|0", "45|1", "36", "16", "10", "44|10|2", "45|10|2", "42|5|3", "22|0", "45|3", "10", "43|32"},
     [] {
         Regs[1] = Real(2);
         Regs[2] = Real(4);
         Regs[3] = Real(2);
     }},
    {"a subroutine, a pause and a stop",
     {"32|1", "45|1", "42|31", "45|1", "31", "45|1", "43|32", "42|21|1", "45|1", "40", "43|32"},
     [] { Regs[1] = Real(7); }},
    {"printing on",
     {"42|21|0", "45|1", "45|1", "20", "44|40|2", "42|5|3", "22|0", "43|32"},
     [] {
         GV::bPrint = true;
         Regs[1] = Real(2);
         Regs[3] = Real(2);
     }},
    {"an error pending at the start",
     {"20", "45|1", "43|32"},
     [] {
         GV::bError = true;
         GV::errTitle = "ERROR: before the run";
         GV::errMsg = "pending";
     }},
    {"program mode on", {"45|1", "42|21|0", "40", "43|32"}, [] { bPrgMode = true; }},
};

class FastStepsTest : public TestSupport::EngineTest {
  protected:
    void load(const Case& c) {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        ASSERT_LE(c.start + static_cast<int64_t>(c.program.size()), kLastPrgLine + 1) << c.name;
        for (size_t i = 0; i < c.program.size(); ++i)
            PrgLst[static_cast<size_t>(c.start) + i] = c.program[i];
        c.setup();
        prgLine = c.start;
        bPrgRun = true;
    }

    State take() const { return State{theMemory, theModes, theRun, DisplayState::stale, host.rows}; }

    // At most `steps` steps as one run of many.
    State runMany(const Case& c, int64_t steps, bool deferred) {
        load(c);
        if (deferred) {
            const DisplayDeferral deferral;
            ExecuteSteps(steps);
        } else {
            ExecuteSteps(steps);
        }
        return take();
    }

    // The same steps one at a time, stopping where a run of many stops (as R/S) after a failing step or
    // one that leaves program memory.
    State runOneByOne(const Case& c, int64_t steps, bool deferred) {
        load(c);
        auto oneByOne = [&] {
            for (int64_t i = 0; i < steps && !bPause && bPrgRun; ++i) {
                ExecuteCommand();
                if (GV::bError || prgLine < 0 || prgLine > kLastPrgLine) Key31();
            }
        };
        if (deferred) {
            const DisplayDeferral deferral;
            oneByOne();
        } else {
            oneByOne();
        }
        return take();
    }
};

TEST_F(FastStepsTest, ARunOfManyStepsLeavesTheStateOfTheStepsOneAtATime) {
    for (const Case& c : kCases) {
        for (const bool deferred : {true, false}) {
            for (int64_t steps = 1; steps <= kMostSteps; ++steps) {
                SCOPED_TRACE(std::string(c.name) + (deferred ? ", display deferred" : "") + ", " +
                             std::to_string(steps) + " steps");
                const State one = runOneByOne(c, steps, deferred);
                const State many = runMany(c, steps, deferred);
                ASSERT_EQ(many.differenceFrom(one), "");
            }
        }
    }
}

// The label a GTO found in an earlier run is looked for again once a write to other lines has moved it.
TEST_F(FastStepsTest, AGtoTakesTheLabelsNewLineAfterAWriteMovedIt) {
    const Case loop{
        "a loop", {"42|21|0", "45|1", "45|1", "42|5|1", "22|0", "43|32"}, [] { Regs[1] = Real(3); }};
    load(loop);
    ExecuteSteps(kMostSteps);
    ASSERT_FALSE(bPrgRun);
    // The label moves down a line, an ENTER above it, the GTO line left as it is: a GTO that went to the
    // label's old line would pass the ENTER at every turn.
    PrgLst[1] = "36";
    PrgLst[2] = "42|21|0";
    Regs[1] = Real(3);
    prgLine = 1;
    bPrgRun = true;
    const int64_t steps = ExecuteSteps(kMostSteps);
    EXPECT_EQ(steps, 1 + 4 + 4 + 3 + 1); // ENTER, two turns, the last one skipping its GTO, RTN
    EXPECT_EQ(Regs[1].re, 0.0);
    EXPECT_FALSE(GV::bError);
}

} // namespace
