// A million random presses and releases, with the runs they start ticked in between: the dispatcher must
// never crash or hang, and after every release the calculator is in a state a user could see: a known
// pending sequence and prompt, a short argument, no held display, no error left unshown, no key drawn
// pressed and the program line not below its load value (past the end every line means the same).

#include "dispatch/dispatcher.h"
#include "dispatch/key_table.h"

#include "engine/branching.h"
#include "engine/program.h"
#include "engine/run_controller.h"
#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"
#include "tests/support/test_size.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace KD = KeyDispatcher;

// A million with T3K_SOAK=1; by default enough to pass through every key and sequence many times.
const int kPresses = TestSize::rounds(1'000'000, 40'000);
constexpr int kTicksBetweenPresses = 20;
constexpr int kClearRecorderEvery = 1000;
constexpr int64_t kSoakEvalBudget = 2000;
constexpr size_t kMaxArgument = 3; // "012" after GTO CHS, ".5", "25"
constexpr size_t kMaxDisplay = 64; // bytes of a display string
constexpr uint64_t kSeed = 20261226;

// Every pending sequence and prompt the key table can leave, read from the table itself.
struct Known {
    std::set<std::string, std::less<>> sequences{"", "36", "48", "49", "43|49", "SST"};
    std::set<std::string, std::less<>> prompts{""};
    Known() {
        for (int code = 0; code < KD::kKeyCodeLimit; ++code) {
            const KD::KeyBranch* b = KD::branchFor(code);
            if (!b) continue;
            for (const KD::Row& r : b->rows) {
                if (r.act == KD::Act::Record) sequences.emplace(r.text);
                if (r.act == KD::Act::Record || r.act == KD::Act::ExtendDot) prompts.emplace(r.prompt);
            }
        }
    }
    // The prompts of GTO CHS nnn: "GTO d__" and "GTO dd_".
    static bool linePrompt(std::string_view p) {
        if (p.size() != 7 || !p.starts_with("GTO ") || !std::isdigit(static_cast<unsigned char>(p[4])))
            return false;
        const std::string_view tail = p.substr(5);
        return tail == "__" || (std::isdigit(static_cast<unsigned char>(tail[0])) && tail[1] == '_');
    }
};

// Lowers the step budget of SOLVE and integration for one test.
struct EvalBudget {
    explicit EvalBudget(int64_t steps) { evalStepBudget = steps; }
    ~EvalBudget() { evalStepBudget = kEvalStepBudget; }
};

TEST_F(DispatchTest, AMillionRandomKeysKeepTheCalculatorConsistent) {
    const Known known;
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", " + std::to_string(kPresses) + " presses");
    std::mt19937_64 rng(kSeed);
    auto below = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int favoured[] = {indexOf("f"),   indexOf("g"),   indexOf("STO"), indexOf("RCL"), indexOf("GTO"),
                            indexOf("GSB"), indexOf("."),   indexOf("CHS"), indexOf("R/S"), indexOf("SST"),
                            indexOf("COS"), indexOf("TAN"), indexOf("A"),   indexOf("1")};
    const EvalBudget budget(kSoakEvalBudget);
    host.clockStepMs = 1; // fast-mode ticks end on the clock
    int64_t runsTicked = 0;

    for (int n = 0; n < kPresses; ++n) {
        if (n % kClearRecorderEvery == 0) {
            host = TestSupport::RecorderHost{};
            host.clockStepMs = 1;
            Settings_Vars::bSpeak = below(10) == 0;
            GV::bPrint = below(4) == 0;
            Settings_Vars::bFast = below(3) == 0;
            Settings_Vars::bPrgIns = below(2) == 0;
        }
        const int pick = below(200);
        int index;
        if (GV::bOFF && pick % 4 != 0) // keep the calculator off for a few presses only
            index = indexOf("ON");
        else if (pick == 0)
            index = below(2) == 0 ? -1 : KD::kKeyCount + below(5);
        else if (pick < 10)
            index = indexOf(below(2) == 0 ? "g" : "R/S");
        else if (pick < 60)
            index = favoured[below(static_cast<int>(std::size(favoured)))];
        else
            index = below(KD::kKeyCount);
        KD::kbdDown(index);
        KD::kbdUp(index);

        ASSERT_TRUE(known.sequences.contains(LastFn)) << "press " << n << ": LastFn '" << LastFn << "'";
        ASSERT_TRUE(known.prompts.contains(lblSeq) || Known::linePrompt(lblSeq))
            << "press " << n << ": prompt '" << lblSeq << "'";
        ASSERT_LE(parVal.size(), kMaxArgument) << "press " << n << ": parVal '" << parVal << "'";
        ASSERT_FALSE(GV::buUpEvent) << "press " << n;
        // A miss leaves an error from the last run for the next real release.
        if (KD::keyCodeOf(index) >= 0) {
            ASSERT_FALSE(GV::bError) << "press " << n << ": an error was left unshown";
        }
        ASSERT_FALSE(bBusy) << "press " << n;
        ASSERT_GE(prgLine, -1) << "press " << n;
        ASSERT_LE(GsbRtn.size(), kMaxReturnDepth) << "press " << n;
        ASSERT_LE(dspLine.size(), kMaxDisplay) << "press " << n;
        if (KD::isKeyDown(index)) FAIL() << "press " << n << ": key " << index << " still drawn pressed";

        if (bPrgRun) {
            ++runsTicked;
            for (int t = 0; t < kTicksBetweenPresses && bPrgRun; ++t)
                if (RunController::Tick() == RunController::TickResult::PauseStarted)
                    RunController::PauseEnd();
        }
    }
    EXPECT_GT(runsTicked, kPresses / 1000) << "the random keys should start runs too";
    EXPECT_NE(PrgLst[1], "") << "and key in programs";
}

} // namespace
} // namespace DispatchTests
