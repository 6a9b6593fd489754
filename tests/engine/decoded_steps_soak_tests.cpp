// Random programs run twice from the same start: once by the executor, which decodes each line once and
// keeps the step beside it, and once by a reference that decodes the line's text again at every step, the
// way the executor did before lines kept their decoded step. After every step both runs must have left
// the same state. The programs are rewritten while they run, through every kind of write to a line, so a
// decoded step kept past a write shows as a difference.
// The same programs, left unchanged, also run to their end once in fast mode and once a step per tick:
// both must end in the same state.

#include "dispatch/calculator_reset.h"
#include "engine/branching.h"
#include "engine/entry.h"
#include "engine/executor.h"
#include "engine/run_controller.h"
#include "engine/step_tables.h"
#include "functions/g/rtn.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_size.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace ST = Calculator::StepTables;

const int kPrograms = TestSize::rounds(800, 100);
// A whole run to its end is cheap beside a step-by-step comparison: more of them.
const int kRuns = TestSize::rounds(8000, 800);
constexpr int kMaxSteps = 120;
constexpr int kProgramLines = 24;

// ---- The reference: the line's text split and looked up at every step ------------------------------------

struct TextTables {
    ST::Table one = ST::oneField(), f2 = ST::f2(), g2 = ST::g2(), sto2 = ST::sto2(), rcl2 = ST::rcl2();
    ST::Table f3 = ST::f3(), g3 = ST::g3(), sto3 = ST::sto3(), rcl3 = ST::rcl3(), user3 = ST::user3();
};

ST::Handler lookup(const ST::Table& t, std::string_view key) {
    const auto it = t.find(key);
    return it == t.end() ? nullptr : it->second;
}

void advanceLine() {
    if (prgLine < kPrgLines) ++prgLine;
}

void badStep() {
    GV::SetError(std::string(kBadStepTitle), std::string(kBadStepMsg));
}

void textStep(const TextTables& t) {
    static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (prgLine < 1) {
        prgLine = 1;
        GsbRtn.clear();
        return;
    }
    if (prgLine > kPrgLines - 1 || PrgLst[static_cast<size_t>(prgLine)].empty()) {
        if (!GsbRtn.empty()) {
            Key4332();
            advanceLine();
        } else {
            bPrgRun = false;
            prgLine = 0;
        }
        return;
    }
    const std::string text = PrgLst[static_cast<size_t>(prgLine)].str();
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (fields.size() > 3) return badStep();
    if (fields.size() == 1) {
        const int64_t v = Util::codeValue(fields[0]);
        if (v >= 0 && v <= 9) {
            Key0_9(kDigits[v]);
        } else if (const ST::Handler h = lookup(t.one, Util::intText(v))) {
            h();
        } else {
            badStep();
        }
        return advanceLine();
    }
    const std::string& prefix = fields[0];
    const std::string& key = fields[1];
    parVal = fields.back();
    ST::Handler h = nullptr;
    if (fields.size() == 2) {
        if (prefix == "22") return Key22();
        if (prefix == "32") return Key32();
        if (prefix == "42") h = lookup(t.f2, key);
        if (prefix == "43") h = lookup(t.g2, key);
        if (prefix == "44") h = lookup(t.sto2, key) ? lookup(t.sto2, key) : lookup(t.sto2, ST::kAnyArgument);
        if (prefix == "45") h = lookup(t.rcl2, key) ? lookup(t.rcl2, key) : lookup(t.rcl2, ST::kAnyArgument);
    } else {
        if (prefix == "42") h = lookup(t.f3, key);
        if (prefix == "43") h = lookup(t.g3, key);
        if (prefix == "44") h = lookup(t.sto3, key);
        if (prefix == "45") h = lookup(t.rcl3, key);
        if (prefix == "U") h = lookup(t.user3, key);
    }
    if (h)
        h();
    else
        badStep();
    advanceLine();
}

// ---- Random programs -------------------------------------------------------------------------------------

// clang-format off
const char* const kArguments[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".1", ".5",
                                  "11", "12", "13", "24", "25", "26", "36", "49"};
const char* const kJunk[] = {"", "-1", "99", "7.5", "07", "abc", "1|2", "||", "42|21|1|2", "44|#", "42|#|1",
                             "U|3|1", "9|9", "45|040"};
// clang-format on

// Steps that evaluate a whole subroutine or grow matrices are left to their own tests: here they would
// only make the soak slow.
bool slow(std::string_view code) {
    return code.starts_with("42|10|") || code.starts_with("42|20|") || code.starts_with("42|16|");
}

// The arguments that name a plain register, the first of kArguments.
constexpr size_t kRegisterArguments = 12;

class Generator {
  public:
    /// registersOnly: every argument names a plain register and no junk line is written, so that most
    /// steps succeed and a run goes on for long.
    explicit Generator(uint64_t seed, bool registersOnly = false)
        : rng_(seed), registersOnly_(registersOnly) {}
    int64_t below(int64_t n) { return std::uniform_int_distribution<int64_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N> const T& pick(const T (&a)[N]) { return a[below(N)]; }

    std::string argument() {
        return registersOnly_ ? kArguments[below(kRegisterArguments)] : pick(kArguments);
    }

    std::string code(const TextTables& t) {
        for (;;) {
            std::string c = anyCode(t);
            if (!slow(c)) return c;
        }
    }

    double number() {
        const int64_t k = below(4);
        if (k == 0) return static_cast<double>(below(21) - 5);
        if (k == 1) return static_cast<double>(below(2000)) / 1000.0 + static_cast<double>(below(8));
        if (k == 2) return std::uniform_real_distribution<double>(-100, 100)(rng_);
        return 0.0;
    }

  private:
    std::string key(const ST::Table& t) {
        auto it = t.begin();
        std::advance(it, below(static_cast<int64_t>(t.size())));
        return std::string(it->first);
    }
    std::string anyCode(const TextTables& t) {
        switch (below(14)) {
        case 0: return std::string(1, static_cast<char>('0' + below(10)));
        case 1: return key(t.one);
        case 2: return "42|" + key(t.f2);
        case 3: return "43|" + key(t.g2);
        case 4: {
            const std::string k = key(t.sto2);
            return "44|" + (k == ST::kAnyArgument ? argument() : k);
        }
        case 5: {
            const std::string k = key(t.rcl2);
            return "45|" + (k == ST::kAnyArgument ? argument() : k);
        }
        case 6: return "42|" + key(t.f3) + "|" + argument();
        case 7: return "43|" + key(t.g3) + "|" + argument();
        case 8: return "44|" + key(t.sto3) + "|" + argument();
        case 9: return "45|" + key(t.rcl3) + "|" + argument();
        case 10: return "U|" + key(t.user3) + "|" + argument();
        case 11: {
            // Now and then through I, which names a label or a line, or nothing.
            const std::string label = chance(20) ? "25" : std::string(1, static_cast<char>('0' + below(4)));
            return (chance(50) ? "22|" : "32|") + label;
        }
        case 12: return "42|21|" + std::string(1, static_cast<char>('0' + below(4)));
        default: return registersOnly_ ? "42|21|" + argument() : pick(kJunk);
        }
    }

    std::mt19937_64 rng_;
    bool registersOnly_ = false;
};

// ---- The state both runs are compared on -----------------------------------------------------------------

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool same(const RegStruct& a, const RegStruct& b) {
    return a.Ty == b.Ty && sameBits(a.re, b.re) && sameBits(a.im, b.im);
}

struct Snapshot {
    std::vector<RegStruct> values; // the stack, the registers and I
    std::array<bool, kFlagCount> flags{};
    std::map<char, Mtx> matrices;
    std::vector<int64_t> returns;
    std::vector<std::string> program;
    std::string text; // the flags and texts of the run, one line
    size_t tapeRows = 0;

    static Snapshot take(const TestSupport::RecorderHost& host) {
        Snapshot s;
        s.values.assign(Stk.begin(), Stk.end());
        s.values.insert(s.values.end(), Regs.begin(), Regs.end());
        s.values.push_back(IdxReg);
        s.flags = bFlag;
        s.matrices = Matrix;
        s.returns = GsbRtn;
        for (size_t i = 0; i < kProgramLines + 2; ++i)
            s.program.push_back(PrgLst[i].str());
        s.text = "line " + std::to_string(prgLine) + " run " + std::to_string(bPrgRun) + " pause " +
                 std::to_string(bPause) + " lift " + std::to_string(bLift) + " edit " +
                 std::to_string(bEdit) + " [" + editNum + "] par [" + parVal + "] last [" + LastFn +
                 "] dsp [" + dspLine + "] err " + std::to_string(GV::bError) + " [" + GV::errTitle + "|" +
                 GV::errMsg + "] seed " + std::to_string(std::bit_cast<uint64_t>(randNum.seed())) + " ang " +
                 GV::angMode + " " + Settings_Vars::fixMode + std::to_string(Settings_Vars::nDecs) +
                 " result " + resultMtx;
        for (const auto& row : host.rows)
            s.text += "\n" + row.keys + " | " + row.display;
        s.tapeRows = host.rows.size();
        return s;
    }

    // The first difference, or "".
    std::string differenceFrom(const Snapshot& o) const {
        if (text != o.text) return "state:\n" + text + "\nreference:\n" + o.text;
        for (size_t i = 0; i < values.size(); ++i)
            if (!same(values[i], o.values[i])) return "value " + std::to_string(i);
        if (flags != o.flags) return "flags";
        if (returns != o.returns) return "return stack";
        if (program != o.program) return "program";
        if (matrices.size() != o.matrices.size()) return "matrices";
        for (const auto& [letter, m] : matrices) {
            const auto it = o.matrices.find(letter);
            if (it == o.matrices.end() || m.rows != it->second.rows || m.cols != it->second.cols)
                return std::string("matrix ") + letter;
            for (size_t k = 0; k < m.v.size(); ++k)
                if (!sameBits(m.v[k], it->second.v[k])) return std::string("matrix ") + letter;
        }
        return "";
    }
};

// ---- The soak --------------------------------------------------------------------------------------------

// One rewrite of program memory while the program runs, through one of the ways lines are written.
void rewrite(Generator& g, const TextTables& t) {
    const auto at = static_cast<size_t>(1 + g.below(kProgramLines));
    switch (g.below(5)) {
    case 0: PrgLst[at] = g.code(t); break;
    case 1: PrgLst[at].clear(); break;
    case 2: PrgLst[at] = PrgLst[static_cast<size_t>(1 + g.below(kProgramLines))]; break;
    case 3: // insert: the lines below move down one
        std::move_backward(PrgLst.begin() + static_cast<std::ptrdiff_t>(at),
                           PrgLst.begin() + kProgramLines + 1, PrgLst.begin() + kProgramLines + 2);
        PrgLst[at] = g.code(t);
        break;
    default: // delete: the lines below move up one
        std::move(PrgLst.begin() + static_cast<std::ptrdiff_t>(at) + 1, PrgLst.begin() + kProgramLines + 2,
                  PrgLst.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    }
}

class DecodedStepsSoak : public TestSupport::EngineTest {
  protected:
    // From a fresh calculator: random registers, stack and I, printing on for some programs, and a program
    // from line 1, current: a label at the top, so that the branches find something, then random lines,
    // emptyPercent of them empty.
    void load(Generator& g, const TextTables& t, int emptyPercent) {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = g.chance(30);
        for (auto& r : Regs)
            r = Real(g.number());
        Stk[kX] = Real(g.number());
        Stk[kY] = Real(g.number());
        IdxReg = Real(g.number());
        PrgLst[1] = "42|21|" + std::to_string(g.below(4));
        for (size_t i = 2; i <= kProgramLines; ++i)
            PrgLst[i] = g.chance(emptyPercent) ? std::string() : g.code(t);
        prgLine = 1;
    }

    // Runs program `seed` from the same start with one executor; a snapshot after every step.
    std::vector<Snapshot> run(uint64_t seed, bool decoded, const TextTables& t) {
        Generator g(seed);
        load(g, t, 10);
        bPrgRun = true;
        std::vector<Snapshot> out;
        for (int step = 0; step < kMaxSteps; ++step) {
            if (g.chance(8)) rewrite(g, t);
            if (decoded)
                ExecuteCommand();
            else
                textStep(t);
            out.push_back(Snapshot::take(host));
            // An error, a stop or a pause would end a real run; here the program goes on, to reach more
            // steps, in both runs alike.
            GV::bError = false;
            bPrgRun = true;
            bPause = false;
        }
        return out;
    }

    // Runs program `seed`, unchanged while it runs, through the run ticks in fast mode or a step per tick,
    // until it ends; after an error the user starts it again from where it stopped, up to kRestarts
    // times. False when a run is still going after kMaxSteps + 1 ticks.
    bool runToEnd(uint64_t seed, bool fast, const TextTables& t) {
        constexpr int kRestarts = 8;
        Generator g(seed, true);
        load(g, t, 5);
        // Each clock read a millisecond later: a fast tick runs at most its budget's steps, so that a
        // program that never ends gives the fast run back after a few ticks.
        host.clockStepMs = 1;
        Settings_Vars::bFast = fast;
        for (int start = 0; start < kRestarts; ++start) {
            RunController::StartFromKey();
            // A plain tick runs one step; a fast one at least one (a pause ends it early).
            RunController::RunUntilStopped(kMaxSteps + 1);
            if (bPrgRun) return false;
            if (!GV::bError) break;
            // A failing step ends a fast run through R/S at once, a plain run at its next tick without it.
            if (!fast) Key31();
            GV::bError = false;
        }
        return true;
    }
};

TEST_F(DecodedStepsSoak, DecodedExecutorLeavesTheStateOfTheTextReferenceAfterEveryStep) {
    const TextTables tables;
    int64_t steps = 0;
    for (int p = 0; p < kPrograms; ++p) {
        const auto seed = static_cast<uint64_t>(p) * 7919 + 17;
        const std::vector<Snapshot> reference = run(seed, false, tables);
        const std::vector<Snapshot> decoded = run(seed, true, tables);
        ASSERT_EQ(decoded.size(), reference.size()) << "program " << p << " (seed " << seed << ")";
        for (size_t i = 0; i < decoded.size(); ++i) {
            const std::string d = decoded[i].differenceFrom(reference[i]);
            ASSERT_EQ(d, "") << "program " << p << " (seed " << seed << "), step " << i;
        }
        steps += static_cast<int64_t>(decoded.size());
    }
    EXPECT_EQ(steps, int64_t{kPrograms} * kMaxSteps);
}

TEST_F(DecodedStepsSoak, FastRunEndsInTheStateOfTheRunOneStepPerTick) {
    const TextTables tables;
    int compared = 0;
    for (int p = 0; p < kRuns; ++p) {
        const auto seed = static_cast<uint64_t>(p) * 104729 + 5;
        if (!runToEnd(seed, false, tables)) continue; // a loop that does not end within the budget
        const Snapshot plain = Snapshot::take(host);
        ASSERT_TRUE(runToEnd(seed, true, tables)) << "program " << p << " (seed " << seed << ")";
        const Snapshot fast = Snapshot::take(host);
        ASSERT_EQ(fast.differenceFrom(plain), "") << "program " << p << " (seed " << seed << ")";
        ++compared;
    }
    // Most random programs end: an error, an empty line or a return stops them.
    EXPECT_GT(compared, kRuns / 2);
}

} // namespace
