// Random hostile states (odd values, tags and matrix shapes, damaged settings) followed by a few random
// steps of every kind the executor knows, number-entry keys and display calls: nothing may crash, leave
// the memory's shape, store a matrix under a letter outside A to E, produce a NaN without an error or
// build a display string that is not short valid UTF-8.

#include "dispatch/calculator_reset.h"
#include "engine/display.h"
#include "engine/entry.h"
#include "engine/executor.h"
#include "engine/step_tables.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_size.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace ST = Calculator::StepTables;

// About six seconds in the sanitizer build, two in a plain debug one.
const int kRounds = TestSize::rounds(15000, 3000);
constexpr int kMaxStepsPerRound = 6;
constexpr int64_t kMaxMatrixSide = 6;
// Ceiling against runaway growth: starting matrices have at most 36 elements.
constexpr size_t kMaxMatrixElements = 1000000;
constexpr size_t kMaxDisplayBytes = 64;
constexpr int kComplexFlag = 8;
constexpr int kExtraProgramLines = 8;

// clang-format off
const char* const kTags[] = {"r", "r", "r", "c", "c", "", "mA", "mB", "mC", "mD", "mE", "mZ", "m"};
const char* const kArguments[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    ".0", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9",
    "11", "12", "13", "14", "15", "24", "25", "26", "36", "49",
};
// Holds numbers beyond the range of double and of int64, a byte that is not UTF-8, and bars, which
// add fields once pasted into a step: 22| plus 1|2 gives three.
const char* const kJunk[] = {
    "", "-1", "10", "16", "99", "1e30", "-1e400", "99999999999999999999", "nan", "inf", "7.5",
    "abc", " 11", "..1", "A", "é", "\xff", "1|2", "||", "0x10",
};
const char* const kFixModes[] = {"FIX", "SCI", "ENG", "ALL", "", "XYZ"};
const char* const kAngModes[] = {"DEG", "RAD", "GRD", "", "XYZ"};
const char* const kLastFns[] = {"", "36", "49", "43|49", "48"};
const char* const kEditTexts[] = {"+5", "-12", "+0.", "-3.25", "+1.E+05", "-9.99E-99", "+1234567890",
                                  "+0.000001", "+", "-"};
// clang-format on

class Fuzzer {
  public:
    // Equal seeds give equal runs with the same standard library; the distributions may map the
    // same bits differently in another one.
    explicit Fuzzer(uint64_t seed) : rng_(seed) {}

    // Uniform over 0 to n - 1. n must be at least 1, since the distribution needs a range that is
    // not empty.
    int64_t below(int64_t n) { return std::uniform_int_distribution<int64_t>(0, n - 1)(rng_); }
    // Repeated entries raise the odds: kTags has 13, three of them r, so a tag is r in 3 of 13
    // draws.
    template <typename T, size_t N> const T& pick(const T (&a)[N]) { return a[below(N)]; }
    bool chance(int percent) { return below(100) < percent; }

    double number(bool withNaN) {
        static const double special[] = {0,
                                         1,
                                         -1,
                                         0.5,
                                         -0.5,
                                         2.5,
                                         -2.5,
                                         1e-300,
                                         -1e-300,
                                         1e300,
                                         -1e300,
                                         DBL_MAX,
                                         -DBL_MAX,
                                         DBL_MIN,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
        // Half the draws take an edge value, a fifth a whole number from -200 to 1200, a fifth a
        // fraction within a million of zero, and a tenth NaN or a power of two from 2^-100 to
        // 2^99. Infinities come up even when withNaN is false.
        const int64_t k = below(10);
        if (k < 5) return special[below(std::size(special))];
        if (k < 7) return static_cast<double>(below(1401) - 200);
        if (k < 9) return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
        return withNaN ? std::nan("") : std::ldexp(1.0, static_cast<int>(below(200)) - 100);
    }

    RegStruct value(bool withNaN) {
        const std::string tag = pick(kTags);
        if (tag.empty()) return RegStruct{}; // the empty value has all fields zero
        // The imaginary part is random whatever the tag, so a real value or a descriptor can carry
        // one too.
        return RegStruct{tag, number(withNaN), number(withNaN)};
    }

    std::string argument() { return chance(85) ? pick(kArguments) : pick(kJunk); }

    // A step code from the executor's own tables, a branch, or junk.
    std::string stepCode() {
        const int64_t kind = below(14);
        switch (kind) {
        case 0: return std::string(1, static_cast<char>('0' + below(10)));
        case 1: return key(ST::oneField());
        case 2: return "42|" + key(ST::f2());
        case 3: return "43|" + key(ST::g2());
        case 4: return "44|" + anyOr(key(ST::sto2()));
        case 5: return "45|" + anyOr(key(ST::rcl2()));
        case 6: return "42|" + key(ST::f3()) + "|" + argument();
        case 7: return "43|" + key(ST::g3()) + "|" + argument();
        case 8: return "44|" + key(ST::sto3()) + "|" + argument();
        case 9: return "45|" + key(ST::rcl3()) + "|" + argument();
        case 10: return "U|" + key(ST::user3()) + "|" + argument();
        case 11: return (chance(50) ? "22|" : "32|") + argument();
        case 12: return "42|21|" + argument(); // a label for the branches to find
        default: return pick(kJunk);
        }
    }

  private:
    std::string key(const ST::Table& t) {
        auto it = t.begin();
        std::advance(it, below(static_cast<int64_t>(t.size())));
        return std::string(it->first);
    }
    // Some table keys are a placeholder for any argument; it is replaced here so that the executor
    // gets a concrete field.
    std::string anyOr(const std::string& k) { return k == ST::kAnyArgument ? argument() : k; }

    // One generator feeds every choice, so adding or removing a single draw changes the states and
    // steps that follow.
    std::mt19937_64 rng_;
};

bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        // The lead byte fixes the length. 0xC3 matches the two-byte pattern, so 0xC3 0xA9 passes
        // as one character; 0xC0, 0xC1, stray continuation bytes and 0xF5 upward match no case and
        // fail.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        if (c < 0x80)
            len = 1;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            len = 2;
        else if ((c & 0xF0) == 0xE0)
            len = 3;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            len = 4;
        else
            return false;
        // Must come before the loop, which would otherwise index past the end when a sequence is
        // cut off there.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

bool hasNaN(const RegStruct& v) {
    return std::isnan(v.re) || std::isnan(v.im);
}

bool stackHasNaN() {
    for (int i = kX; i <= kT; ++i)
        if (hasNaN(Stk[static_cast<size_t>(i)])) return true;
    return false;
}

// A NaN anywhere a step could copy it from: then a NaN in the stack is no fault of the step.
bool stateHasNaN() {
    // kLastX is tested apart because stackHasNaN runs from kX to kT only.
    if (hasNaN(Stk[kLastX]) || hasNaN(IdxReg) || stackHasNaN()) return true;
    for (const RegStruct& r : Regs)
        if (hasNaN(r)) return true;
    for (const auto& [letter, m] : Matrix)
        for (double e : m.v)
            if (std::isnan(e)) return true;
    return false;
}

std::string describeState() {
    std::ostringstream os;
    for (int i = 0; i < kStackSize; ++i) {
        const RegStruct& r = Stk[static_cast<size_t>(i)];
        os << " Stk" << i << "={" << r.Ty << "," << r.re << "," << r.im << "}";
    }
    os << " I={" << IdxReg.Ty << "," << IdxReg.re << "," << IdxReg.im << "} flag8=" << bFlag[kComplexFlag]
       << " bEdit=" << bEdit << " editNum=" << editNum << " LastFn=" << LastFn << " resultMtx=" << resultMtx;
    for (const auto& [letter, m] : Matrix)
        os << " " << letter << "=" << m.rows << "x" << m.cols;
    return os.str();
}

class EngineFuzzTest : public TestSupport::EngineTest {
  protected:
    // The draws never depend on what the engine returns, so a changed engine still meets the same
    // rounds.
    Fuzzer f{0x5EED'F00D'2026ULL};

    void hostileState(bool withNaN) {
        for (RegStruct& r : Stk)
            r = f.value(withNaN);
        for (RegStruct& r : Regs)
            r = f.chance(30) ? f.value(withNaN) : RegStruct{};
        IdxReg = f.value(withNaN);
        Regs[0] = Real(f.number(withNaN)); // R0 and R1 address matrix elements
        Regs[1] = Real(f.number(withNaN));
        // Cleared first, because a letter skipped below must have no matrix rather than one from
        // the round before.
        Matrix.clear();
        for (char c = 'A'; c <= 'E'; ++c) {
            if (f.chance(30)) continue;
            const int64_t rows = f.below(kMaxMatrixSide + 1);
            const int64_t cols = f.below(kMaxMatrixSide + 1);
            Mtx m(rows, cols);
            for (double& e : m.v)
                e = f.number(withNaN);
            Matrix.write(c) = m;
        }
        resultMtx = std::string(1, static_cast<char>('A' + f.below(5)));
        for (size_t i = 0; i < kFlagCount; ++i)
            bFlag[i] = f.chance(30);
        // Overrides the 30 percent given by the loop, so real and complex mode come up equally
        // often; it has to follow the loop.
        bFlag[kComplexFlag] = f.chance(50);
        Settings_Vars::fixMode = f.pick(kFixModes);
        Settings_Vars::nDecs = f.below(18) - 1; // 0..15 held, one beyond each end
        Settings_Vars::nDigits = f.below(18);   // 1..16 held, one beyond each end
        GV::angMode = f.pick(kAngModes);
        // Never NaN: stateHasNaN does not look at the generator, so a NaN coming from it would be
        // blamed on a step.
        randNum.setSeed(f.number(false));
        bLift = f.chance(50);
        bEdit = f.chance(30);
        // Has to follow bEdit: there is entry text only while an entry is live, and then the next
        // line replaces the random X with its value.
        editNum = bEdit ? f.pick(kEditTexts) : "";
        if (bEdit) Stk[kX] = Real(Util::val(editNum)); // a live entry's value is in X
        LastFn = f.pick(kLastFns);
        GsbRtn.clear();
        for (int64_t i = f.below(3); i > 0; --i)
            GsbRtn.push_back(f.below(kPrgLines));
        PrgLst.fill("");
        for (int i = 0; i < kExtraProgramLines; ++i)
            PrgLst[static_cast<size_t>(1 + f.below(kPrgLines - 1))] = f.stepCode();
        GV::bError = false;
    }

    // Runs one random thing: a stored step, a number-entry key or a display call.
    std::string randomStep(bool& matrixTransformUsed) {
        // Six in ten are stored steps; the other four kinds take one in ten each.
        const int64_t kind = f.below(10);
        if (kind < 6) {
            std::string code = f.stepCode();
            // A repeated complex transform doubles the matrix every time: once per round is enough.
            if (code == "42|16|2" || code == "42|16|3") {
                // The first transform in a round passes and sets the marker; a later one is
                // swapped for 36.
                if (matrixTransformUsed) code = "36";
                matrixTransformUsed = true;
            }
            const int64_t line = 1 + f.below(kPrgLines - 1);
            // ExecuteCommand takes no argument: the step reaches it through PrgLst and prgLine, so
            // both are set before the call.
            PrgLst[static_cast<size_t>(line)] = code;
            prgLine = line;
            bPrgRun = true;
            ExecuteCommand();
            return "step " + code;
        }
        switch (kind) {
        case 6: {
            const std::string d(1, static_cast<char>('0' + f.below(10)));
            Key0_9(f.chance(90) ? d : std::string(f.pick(kJunk)));
            return "digit";
        }
        case 7:
            switch (f.below(4)) {
            case 0: Key48(); return "point";
            case 1: Key26(); return "EEX";
            case 2: Key16(); return "CHS";
            default: DelDigit(); return "back-arrow";
            }
        case 8: {
            // Drawn apart from the round's own NaN choice. The value stays a local and is not put
            // in the stack, so a NaN is fine here.
            const RegStruct v = f.value(f.chance(50));
            const std::string shown = Global_Methods::DspReg(v);
            // Returned strings are checked here because expectStateIntact sees only dspLine.
            // EXPECT is used since ASSERT needs a function that returns void.
            EXPECT_TRUE(isValidUtf8(shown)) << shown;
            const std::string saved = Global_Methods::toUTF8(v);
            EXPECT_TRUE(isValidUtf8(saved)) << saved;
            return "DspReg/toUTF8";
        }
        default:
            if (f.chance(50)) {
                DisplayX();
                return "DisplayX";
            }
            DisplayPrg();
            return "DisplayPrg";
        }
    }
};

void expectStateIntact() {
    ASSERT_EQ(Stk.size(), 5u);
    ASSERT_EQ(Regs.size(), 100u);
    ASSERT_EQ(PrgLst.size(), 1000u);
    // The lower bound is one below the first program line: -1 is allowed, and DisplayPrg turns it
    // into 0.
    ASSERT_GE(prgLine, -1);
    ASSERT_LE(prgLine, kPrgLines);
    ASSERT_EQ(resultMtx.size(), 1u) << resultMtx;
    ASSERT_GE(resultMtx[0], 'A') << resultMtx;
    ASSERT_LE(resultMtx[0], 'E') << resultMtx;
    for (const auto& [letter, m] : Matrix) {
        ASSERT_GE(letter, 'A');
        ASSERT_LE(letter, 'E');
        ASSERT_GE(m.rows, 0) << letter;
        ASSERT_GE(m.cols, 0) << letter;
        ASSERT_LE(m.v.size(), kMaxMatrixElements) << letter;
        ASSERT_EQ(static_cast<int64_t>(m.v.size()), m.rows * m.cols) << letter;
    }
    ASSERT_LE(dspLine.size(), kMaxDisplayBytes) << dspLine;
    ASSERT_TRUE(isValidUtf8(dspLine)) << dspLine;
}

TEST_F(EngineFuzzTest, HostileStatesAndRandomStepsNeverBreakTheEngine) {
    host.abort = true; // a SOLVE or integral gives up at once
    host.clockStepMs = 1;
    for (int round = 0; round < kRounds; ++round) {
        // hostileState does not touch everything, the separators for example, so what steps leave
        // there carries over until the next reset, up to 200 rounds later.
        if (round % 200 == 0) CalculatorReset::reset(CalculatorReset::Scope::Factory);
        // Dropped each round so that what the host recorded does not pile up over thousands of
        // rounds.
        host.rows.clear();
        host.sounds.clear();
        host.messages.clear();
        host.drawn.clear();
        host.errorBoxes.clear();
        GV::bPrint = f.chance(20);
        Settings_Vars::bFast = f.chance(50);
        // Chosen once a round. In the other 60 percent the state starts without NaN, which gives
        // the NaN check below something to test.
        const bool withNaN = f.chance(40);
        hostileState(withNaN);
        const std::string before = describeState();
        bool matrixTransformUsed = false;
        const int64_t steps = 1 + f.below(kMaxStepsPerRound);
        std::string trail;
        for (int64_t s = 0; s < steps; ++s) {
            // Taken before each step rather than once a round: an earlier step may have removed a
            // NaN or, with an error, left one.
            const bool nanBefore = stateHasNaN();
            // Cleared so that the flag read afterwards belongs to this step alone.
            GV::bError = false;
            const std::string what = randomStep(matrixTransformUsed);
            trail += " | " + what;
            bPause = false;
            SCOPED_TRACE("round " + std::to_string(round) + ", state" + before + "\nsteps" + trail);
            // An ASSERT ends only the function it stands in, so this wrapper is needed to stop the
            // test as well.
            ASSERT_NO_FATAL_FAILURE(expectStateIntact());
            // Infinities are ordinary starting values, so infinity minus infinity can arise; its
            // NaN is accepted only with an error raised.
            if (!nanBefore && !GV::bError) {
                ASSERT_FALSE(stackHasNaN()) << "now:" << describeState();
            }
            if (GV::bError) {
                ASSERT_FALSE(GV::errTitle.empty());
                ASSERT_FALSE(GV::errMsg.empty());
            }
        }
    }
}

} // namespace
