// Random STO and RCL forms with random arguments, index values and matrix shapes: no form may crash,
// read or write outside the registers or a matrix, or store under a letter outside A to E.

#include "functions/storage/recall.h"
#include "functions/storage/register_arith.h"
#include "functions/storage/result_ran.h"
#include "functions/storage/stats_recall.h"
#include "functions/storage/sto.h"
#include "functions/storage/sto_rcl_g.h"
#include "functions/storage/sto_rcl_matrix.h"
#include "functions/storage/user_elements.h"
#include "tests/functions/storage/storage_test.h"
#include "tests/support/test_size.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

using namespace StorageTest;

namespace {

// The functions take no parameters: a form finds its operand in the global parVal and its data in
// the stack and registers, so shuffleState must run before each call.
struct Form {
    const char* name;
    void (*run)();
};
const Form kForms[] = {
    {"STO", Key44},        {"RCL", Key45},          {"USER STO", KeyU44},    {"USER RCL", KeyU45},
    {"STO g", Key4443},    {"RCL g", Key4543},      {"STO MATRIX", Key4416}, {"RCL MATRIX", Key4516},
    {"RCL DIM", Key4523},  {"STO RESULT", Key4426}, {"RCL RESULT", Key4526}, {"RCL RAN#", Key4536},
    {"STO RAN#", Key4436}, {"RCL SUM", Key4549},    {"STO /", Key4410},      {"STO x", Key4420},
    {"STO -", Key4430},    {"STO +", Key4440},      {"RCL /", Key4510},      {"RCL x", Key4520},
    {"RCL -", Key4530},    {"RCL +", Key4540},
};

// clang-format off
const char* const kArguments[] = {
    "0", "1", "2", "5", "9", ".0", ".3", ".9",                                // registers
    "11", "12", "13", "14", "15", "24", "24", "24", "25",                     // A to E, (i), I
    "10", "16", "23", "26", "36", "43", "-1", "-24", "", ".", ".55", "..1",   // named by no key sequence
    "1e30", "-1e400", "99999999999999999999", "-9223372036854775809",         // beyond any integer
    "nan", "inf", "7.5", "12.9", "abc", " 11", "0x10",                        // odd texts
};
// clang-format on

const char* const kTags[] = {"r", "r", "r", "c", "", "mA", "mB", "mC", "mD", "mE", "mZ", "m", "mAB"};

// Draws come from one seeded generator, and each draw moves it on. Adding, removing or reordering
// a draw therefore changes the states that later iterations see.
class Fuzzer {
  public:
    explicit Fuzzer(uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1, both ends included; n must be at least 1, or the distribution's range is
    // invalid.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    // Picks one of three sources with equal odds: a listed edge value, a whole number from -5 to
    // 124, or a fraction between -5 and 30.
    double number() {
        // clang-format off
        static const double special[] = {
            0, 1, 2, 3, -1, 0.5, 1.9, 2.99999999999, 99, 99.9999999999, 100,                  // indices
            1e19, -1e19, 9223372036854775807.0, 1e300, -1e300, DBL_MAX, -DBL_MAX,             // huge
            DBL_MIN / 4, -0.0,                                                                 // tiny
            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), // not finite
            std::numeric_limits<double>::quiet_NaN(),
        };
        // clang-format on
        switch (pick(3)) {
        case 0: return special[pick(static_cast<int>(std::size(special)))];
        case 1: return static_cast<double>(pick(130) - 5);
        default: return std::uniform_real_distribution<double>(-5, 30)(rng_);
        }
    }

    // Tag and numbers are drawn independently, so a descriptor such as "mA" may carry counts that
    // don't match the stored matrix, or even NaN. Brace initialization evaluates left to right,
    // which fixes the order of the draws.
    RegStruct value() {
        const char* tag = kTags[pick(static_cast<int>(std::size(kTags)))];
        return RegStruct{tag, number(), chance(70) ? 0.0 : number()};
    }

    // One draw in eight gives a default matrix and one in eight a matrix with no rows but 1 to 3
    // columns; the rest have 1 to 4 rows and columns.
    Mtx matrix() {
        switch (pick(8)) {
        case 0: return Mtx();
        case 1: return Mtx(0, 1 + pick(3));
        default: {
            Mtx m(1 + pick(4), 1 + pick(4));
            for (double& e : m.v)
                e = number();
            return m;
        }
        }
    }

    // Changes just part of the state, so what earlier forms left behind carries over into later
    // iterations. A letter is erased in 10% of the rounds, rewritten in 27% (30% of the other 90%)
    // and otherwise kept.
    void shuffleState() {
        for (char l : {'A', 'B', 'C', 'D', 'E'}) {
            if (chance(10))
                Matrix.erase(l);
            else if (chance(30))
                Matrix.write(l) = matrix();
        }
        for (int i = kLastX; i <= kT; ++i)
            if (chance(50)) Stk[i] = value();
        // R0 and R1 hold the row and column for the USER forms. Values from 1 to 5 against
        // matrices of at most 4 by 4 give both hits and near misses.
        if (chance(60)) Regs[0] = chance(80) ? Real(1 + pick(5)) : value();
        if (chance(60)) Regs[1] = chance(80) ? Real(1 + pick(5)) : value();
        if (chance(30)) Regs[pick(kRegCount)] = value();
        if (chance(70)) IdxReg = chance(50) ? Real(number()) : value();
        if (chance(5)) {
            const char* letters[] = {"A", "B", "C", "D", "E", "Z", ""};
            // The bound 7 must match the length of letters. "Z" and "" are planted on purpose, as
            // letters that name no matrix.
            resultMtx = letters[pick(7)];
        }
        if (chance(5)) randNum.setSeed(number());
        bLift = chance(50);
        bEdit = chance(20);
        GV::bPrint = chance(10);
        bFlag[8] = chance(20);
        const char* lastFns[] = {"", "", "36", "49", "43|49"};
        LastFn = lastFns[pick(5)];
        // A USER form moves the line on at a wrap, so the line can drift past the end over many
        // rounds; it is drawn again only then.
        if (prgLine > kPrgLines || prgLine < 0) prgLine = pick(kPrgLines);
        parVal = kArguments[pick(static_cast<int>(std::size(kArguments)))];
        if (chance(10)) parVal = std::to_string(pick(60) - 10);
    }

  private:
    std::mt19937_64 rng_;
};

// The store's invariant: only the letters A to E, and every array as large as its counts say.
std::string storeFault() {
    for (const auto& [letter, m] : Matrix) {
        if (letter < 'A' || letter > 'E') return std::string("an entry under ") + letter;
        // The signs are tested before the product, because two negative counts would multiply to a
        // plausible positive size. A matrix of 0 by 3 must hold no elements.
        if (m.rows < 0 || m.cols < 0 || m.v.size() != static_cast<size_t>(m.rows * m.cols))
            return std::string("matrix ") + letter + " has a wrong size";
    }
    return "";
}

} // namespace

class StorageFuzzTest : public StorageFixture {};

TEST_F(StorageFuzzTest, RandomStorageFormsNeverCorruptTheState) {
    const int kIterations = TestSize::rounds(300'000, 60'000);
    Fuzzer f(20240611);
    for (int n = 0; n < kIterations; ++n) {
        f.shuffleState();
        const Form& form = kForms[f.pick(static_cast<int>(std::size(kForms)))];
        // Copied before the run, since a form may empty parVal and the failure message needs the
        // argument it was given.
        const std::string arg = parVal;
        const std::string resultBefore = resultMtx;
        form.run();
        const std::string fault = storeFault();
        // An assertion rather than an expectation: later rounds build on this state, so going on
        // after a fault would only report its consequences.
        ASSERT_EQ(fault, "") << form.name << " \"" << arg << "\" at iteration " << n;
        // Checked only on a change, because shuffleState may itself have set an invalid letter
        // that the form rightly left alone.
        if (resultMtx != resultBefore) {
            ASSERT_TRUE(resultMtx.size() == 1 && resultMtx[0] >= 'A' && resultMtx[0] <= 'E')
                << form.name << " set the RESULT letter to \"" << resultMtx << "\"";
        }
        // Refusals are expected with such arguments; the pending error is dropped so that it can't
        // influence the next form.
        GV::bError = false;
        if (host.rows.size() > 1000) host.rows.clear();
    }
}
