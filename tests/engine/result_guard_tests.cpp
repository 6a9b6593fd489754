/*
 * Checks how GuardResult and GuardValue treat a computed value before it is used. Finite numbers
 * pass, infinities are clamped in place to the largest double with flag 9 set, and a value that is
 * not a number is refused by returning false and raising an error. Flag 9 and the error fields are
 * globals that outlast a call, so tests that make several calls clear them where a leftover would
 * mislead.
 */
#include "engine/result_guard.h"

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>
#include <limits>

using namespace Calculator;
using TestSupport::EngineTest;

class ResultGuardTest : public EngineTest {};
namespace GV = Global_Variables;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST_F(ResultGuardTest, GuardPassesFiniteValuesUntouched) {
    // -DBL_MAX is the edge case: it is still finite, so it must not count as an overflow.
    for (const RegStruct& v : {Real(1.5), RegStruct{"c", -DBL_MAX, 2}, RegStruct{"", 0, 0}, Real(-0.0)}) {
        SCOPED_TRACE(v.re);
        RegStruct r = v;
        EXPECT_TRUE(GuardResult(r, "T"));
        EXPECT_EQ(r, v);
        // Negative zero compares equal to zero, so a lost sign would slip past the comparison
        // above.
        EXPECT_EQ(std::signbit(r.re), std::signbit(v.re));
    }
    EXPECT_FALSE(GV::bError);
    EXPECT_FALSE(bFlag[9]);
}

TEST_F(ResultGuardTest, GuardClampsInfinitiesAndSetsOverflow) {
    struct Case {
        RegStruct in, out;
    };
    // The two parts are clamped separately: with 1 and minus infinity, the 1 stays and the other
    // part becomes -DBL_MAX.
    const Case cases[] = {
        {Real(kInf), Real(DBL_MAX)},
        {Real(-kInf), Real(-DBL_MAX)},
        {RegStruct{"", 1, -kInf}, RegStruct{"", 1, -DBL_MAX}},
        {RegStruct{"c", kInf, kInf}, RegStruct{"c", DBL_MAX, DBL_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.re);
        // Without the reset, flag 9 from the previous case would satisfy the check below.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        RegStruct r = c.in;
        EXPECT_TRUE(GuardResult(r, "T"));
        EXPECT_EQ(r, c.out);
        EXPECT_TRUE(bFlag[9]);
        EXPECT_FALSE(GV::bError);
    }
}

TEST_F(ResultGuardTest, GuardRefusesNotANumberUnderTheGivenTitle) {
    // The second value holds both an infinity and a NaN. The NaN decides: the result is refused
    // and flag 9 stays clear.
    for (const RegStruct& v : {Real(kNaN), RegStruct{"c", kInf, kNaN}, RegStruct{"c", 1, -kNaN}}) {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        RegStruct r = v;
        EXPECT_FALSE(GuardResult(r, "ERROR: [ x ] operation"));
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ x ] operation");
        EXPECT_EQ(GV::errMsg, "Result is not a number.");
        EXPECT_FALSE(bFlag[9]); // nothing is stored, so nothing overflows
    }
}

TEST_F(ResultGuardTest, GuardLeavesMatrixDescriptorsAlone) {
    RegStruct r{"mA", 2, 3};
    EXPECT_TRUE(GuardResult(r, "T"));
    EXPECT_EQ(r, (RegStruct{"mA", 2, 3}));
}

TEST_F(ResultGuardTest, GuardValueFollowsTheSameRule) {
    double x = -kInf;
    EXPECT_TRUE(GuardValue(x, "T"));
    EXPECT_EQ(x, -DBL_MAX);
    EXPECT_TRUE(bFlag[9]);
    double n = kNaN;
    EXPECT_FALSE(GuardValue(n, "T"));
    EXPECT_EQ(GV::errMsg, "Result is not a number.");
    double f = 2.5;
    // The refusal just above left the error set, so it is cleared to let the last check speak for
    // 2.5 alone.
    GV::bError = false;
    EXPECT_TRUE(GuardValue(f, "T"));
    EXPECT_EQ(f, 2.5);
    EXPECT_FALSE(GV::bError);
}
