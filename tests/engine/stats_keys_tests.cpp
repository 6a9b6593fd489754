/*
 * Exercises the summation key, Key49, which adds X and Y into six registers, moves the old X to
 * last-X and leaves the new count in X. LastFn carries state from one press to the next: while it
 * still holds "49", only the count and the x sums grow, and ENTER ends this by writing its own
 * marker. Operands come from digit keys or straight from Stk, and results are read from Regs, Stk,
 * the error globals and the printed rows.
 */
#include "engine/stats_keys.h"

#include "dispatch/calculator_reset.h"
#include "engine/entry.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <array>
#include <cfloat>
#include <limits>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;

class StatsKeysTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

// Types a number one digit per call, the way the keys deliver it.
void key(std::string_view digits) {
    for (char c : digits)
        Key0_9(std::string(1, c));
}

// The real parts of R2..R7: n, Σx, Σx², Σy, Σy², Σxy.
std::array<double, 6> sums() {
    std::array<double, 6> s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = Regs[2 + i].re;
    return s;
}

using Sums = std::array<double, 6>;

} // namespace

// The worked sequence: a pair, an x alone while the marker stands, then a pair after ENTER.
TEST_F(StatsKeysTest, SumPlusAccumulatesPairsAndLoneX) {
    GV::bPrint = true;
    key("3");
    Key36();
    key("2");
    // Drops the rows printed while typing, so that only those of the summation remain.
    host.rows.clear();
    Key49();
    EXPECT_EQ(sums(), (Sums{1, 2, 4, 3, 9, 6}));
    EXPECT_EQ(Stk[kX], Real(1));
    EXPECT_EQ(Stk[kLastX], Real(2));
    EXPECT_EQ(Stk[kY], Real(3));
    // With lift off, the next number overwrites the count instead of pushing it into Y.
    EXPECT_FALSE(bLift);
    EXPECT_EQ(LastFn, "49");
    // The echo shows the x as typed; the key's own row already shows the count.
    const std::vector<TapeRow> want = {{"", "+2.0000"}, {"[ ∑+ ]", "+1.0000"}};
    EXPECT_EQ(host.rows, want);

    key("5"); // replaces n, does not lift it
    EXPECT_EQ(Stk[kY], Real(3));
    Key49();
    // Only x = 5 is added: 2 + 5 = 7 and 4 + 25 = 29, while the three sums with y stay.
    EXPECT_EQ(sums(), (Sums{2, 7, 29, 3, 9, 6}));
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_EQ(Stk[kLastX], Real(5));
    EXPECT_EQ(Stk[kY], Real(3));

    key("4");
    Key36();
    key("1");
    Key49();
    // The pair y = 4, x = 1 counts in full again: 9 + 16 = 25 and 6 + 4 = 10.
    EXPECT_EQ(sums(), (Sums{3, 8, 30, 7, 25, 10}));
}

TEST_F(StatsKeysTest, SumPlusTwiceTakesTheCountAsX) {
    Stk[kY] = Real(10);
    Stk[kX] = Real(4);
    Key49();
    Key49();
    // The second press finds the count 1 in X and adds it as an x: 4 + 1 = 5, 16 + 1 = 17.
    EXPECT_EQ(sums(), (Sums{2, 5, 17, 10, 100, 40}));
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_EQ(Stk[kLastX], Real(1));
}

TEST_F(StatsKeysTest, SumPlusRefusesMatrices) {
    struct Case {
        int which;
        const char* marker;
        const char* msg;
    };
    const Case cases[] = {
        {kX, "", "Matrix in Stack-X."},
        {kY, "", "Matrix in Stack-Y."},
        {kY, "49", "Matrix in Stack-Y."}, // tested even when no y sums would be added
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg + std::string(" marker ") + c.marker);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.rows.clear();
        GV::bPrint = true;
        Stk[kY] = Real(3);
        // Typing leaves an entry open, so that the refused key has something to echo and close.
        key("2");
        Stk[c.which] = RegStruct{"mA", 1, 1};
        Stk[kLastX] = Real(7);
        // Set after the typing and the matrix, so the key meets exactly this marker.
        LastFn = c.marker;
        const auto before = Stk;
        Key49();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ ∑+ ]  function.");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(sums(), (Sums{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Stk, before);
        // A refusal still closes the entry and turns lift on, but keeps the marker and prints no
        // row of its own.
        EXPECT_FALSE(bEdit);
        EXPECT_TRUE(bLift);
        EXPECT_EQ(LastFn, c.marker);
        ASSERT_EQ(host.rows.size(), 1u); // the echo only
        EXPECT_EQ(host.rows[0].keys, "");
    }
}

TEST_F(StatsKeysTest, SumPlusUsesRealPartsOnly) {
    bFlag[8] = true;
    Stk[kY] = RegStruct{"c", 1, 9};
    Stk[kX] = RegStruct{"c", 3, 4};
    Key49();
    // Complex arithmetic would give other sums: the real part of the square would be 9 - 16 = -7,
    // that of the product 3 - 36 = -33.
    EXPECT_EQ(sums(), (Sums{1, 3, 9, 1, 1, 3}));
    EXPECT_EQ(Stk[kLastX], (RegStruct{"c", 3, 4}));
    EXPECT_EQ(Stk[kX], Real(1));
}

TEST_F(StatsKeysTest, SumPlusKeepsRegisterTagsAndImaginaryParts) {
    Regs[2] = RegStruct{"c", 0, 5};
    Regs[3] = RegStruct{"mB", 2, 3};
    Stk[kY] = Real(1);
    Stk[kX] = Real(2);
    Key49();
    // Only the real part of a register is added to, and a matrix tag there, unlike one in X or Y,
    // is no reason to refuse.
    EXPECT_EQ(Regs[2], (RegStruct{"c", 1, 5}));
    EXPECT_EQ(Regs[3], (RegStruct{"mB", 4, 3}));
}

TEST_F(StatsKeysTest, SumPlusOverflowStoresTheLargestNumber) {
    Stk[kY] = Real(1e200);
    Stk[kX] = Real(1e200);
    Key49();
    EXPECT_FALSE(GV::bError);
    // 1e200 times 1e200 exceeds the range of a double, so the three sums of products are cut to
    // DBL_MAX. This sets flag 9 but raises no error.
    EXPECT_EQ(sums(), (Sums{1, 1e200, DBL_MAX, 1e200, DBL_MAX, DBL_MAX}));
    EXPECT_TRUE(bFlag[9]);
}

// A sum that would become "not a number" leaves every register as it was.
TEST_F(StatsKeysTest, SumPlusNotANumberChangesNoRegister) {
    GV::bPrint = true;
    // A register summed before the failing one: it would no longer be 1 if sums were stored as
    // they are computed.
    Regs[4].re = 1;
    Stk[kY] = Real(DBL_MAX);
    Stk[kX] = Real(DBL_MAX);
    // The product must still be infinite when added; cut to DBL_MAX beforehand, it would give −∞,
    // which is a number to this test.
    Regs[7].re = -std::numeric_limits<double>::infinity(); // corrupt: −∞ + ∞
    Key49();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ ∑+ ]  function.");
    EXPECT_EQ(GV::errMsg, "Result is not a number.");
    EXPECT_EQ(Regs[2].re, 0);
    EXPECT_EQ(Regs[4].re, 1);
    EXPECT_EQ(Stk[kX], Real(DBL_MAX));
    // No entry was open to echo, and the failed key prints nothing.
    EXPECT_TRUE(host.rows.empty());
}
