/*
 * Checks the statistics keys against the six sums they share in Regs[2] to Regs[7]. Tests either
 * accumulate pairs through the Σ+ handler or write the sums directly, then run mean, standard
 * deviation or Σ− and look at the stack, registers, error globals and tape. LastFn links the
 * steps: it tells Σ− whether Σ+ ran just before. One test also runs the same operations as stored
 * program steps.
 */
#include "engine/executor.h"
#include "engine/stats_keys.h"
#include "functions/g/stats.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class StatsTest : public TestSupport::EngineTest {
  protected:
    // One data pair entered as y ENTER x Σ+ would enter it.
    static void addPair(double x, double y) {
        // Y must hold y and X must hold x before the key runs. LastFn is set to the ENTER marker
        // so that a marker left by the previous pair has no influence.
        Stk[kY] = Real(y);
        Stk[kX] = Real(x);
        LastFn = "36";
        Key49();
    }
    static void addReferenceData() {
        const double xs[] = {1, 2, 3, 4, 5};
        const double ys[] = {2.1, 3.9, 6.2, 7.8, 10.1};
        for (int i = 0; i < 5; ++i)
            addPair(xs[i], ys[i]);
    }
    // Writes n, Σx, Σx², Σy, Σy² and Σxy to registers 2 to 7 in that order. This allows sums that
    // no real data could produce, which the error cases need.
    static void setSums(double n, double sx, double sx2, double sy, double sy2, double sxy) {
        const double sums[] = {n, sx, sx2, sy, sy2, sxy};
        for (int i = 0; i < 6; ++i)
            Regs[static_cast<size_t>(2 + i)] = Real(sums[i]);
    }
};

} // namespace

TEST_F(StatsTest, MeansAndDeviationsOfTheReferenceData) {
    // For x the sums are n = 5, Σx = 15 and Σx² = 55, so the mean is 3 and the deviation is
    // sqrt((5·55 − 15²) / (5·4)) = sqrt(2.5). For y, Σy = 30.1 gives the mean 6.02.
    addReferenceData();
    GV::bPrint = true;
    host.rows.clear();
    Key4300();
    EXPECT_FALSE(GV::bError);
    EXPECT_DOUBLE_EQ(Stk[kX].re, 3.0);
    EXPECT_DOUBLE_EQ(Stk[kY].re, 6.02);
    // The deviation comes from the sum registers, so the two means now lying in X and Y do not
    // disturb it.
    Key4348();
    EXPECT_FALSE(GV::bError);
    EXPECT_NEAR(Stk[kX].re, 1.5811388300841898, 1e-13);
    EXPECT_NEAR(Stk[kY].re, 3.1507142047478696, 1e-13);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ ẍ ]→", "Mean"},
                                               {"Y-mean =", "+6.0200"},
                                               {"X-mean =", "+3.0000"},
                                               {"[ s ]→", ""},
                                               {"Sy =", "+3.1507"},
                                               {"Sx =", "+1.5811"}}));
}

TEST_F(StatsTest, TwoResultsArePushedByTheStackLiftRule) {
    using Handler = void (*)();
    for (Handler op : {Key4300, Key4348}) {
        for (bool lift : {true, false}) {
            SCOPED_TRACE(std::string(op == Key4300 ? "mean" : "deviation") +
                         (lift ? ", lift on" : ", lift off"));
            // The means are 4/2 = 2 and 6/2 = 3. The deviations are sqrt((2·10 − 16) / 2) =
            // sqrt(2) and sqrt((2·26 − 36) / 2) = sqrt(8). Σxy can stay 0 because neither
            // operation needs it.
            setSums(2, 4, 10, 6, 26, 0); // x = 1, 3; y = 1, 5
            TestSupport::SetStack(1, 2, 3, 4);
            Stk[kX] = RegStruct{"c", 1, 9};
            Stk[kLastX] = Real(-1);
            bFlag[8] = true;
            bLift = lift;
            op();
            EXPECT_FALSE(GV::bError);
            const double x = op == Key4300 ? 2 : std::sqrt(2.0);
            const double y = op == Key4300 ? 3 : std::sqrt(8.0);
            EXPECT_EQ(Stk[kX], (RegStruct{"c", x, 9})); // tag and im of the old X
            EXPECT_EQ(Stk[kY], (RegStruct{"c", y, 9}));
            // With the lift on, both results are pushed and the old X ends in Z. With it off, the
            // first result overwrites X and only the second one lifts, so the old Y, 2, ends in Z
            // and the old Z, 3, in T.
            EXPECT_EQ(Stk[kZ], lift ? (RegStruct{"c", 1, 9}) : Real(2));
            EXPECT_EQ(Stk[kT], lift ? Real(2) : Real(3));
            EXPECT_EQ(Stk[kLastX], Real(-1));
            EXPECT_TRUE(bLift);
        }
    }
}

TEST_F(StatsTest, ResultsPushedOverAMatrixDescriptorAreReal) {
    Matrix.write('A') = Mtx(2, 3);
    setSums(2, 4, 10, 6, 26, 0);
    // The new X normally inherits the tag of the old one. Here that would turn the mean 2 into
    // something that reads as a descriptor of matrix A, so the results must be plain real numbers,
    // even with the lift off.
    Stk[kX] = RegStruct{"mA", 2, 3};
    bLift = false;
    Key4300();
    EXPECT_EQ(Stk[kX], Real(2));
    EXPECT_EQ(Stk[kY], Real(3));
}

TEST_F(StatsTest, MeanOfNoDataIsADivisionByZero) {
    GV::bPrint = true;
    TestSupport::SetStack(1, 2, 3, 4);
    const auto before = Stk;
    // The entry is marked live to show that the zero count is refused before the entry is ended:
    // the flag and the stack both survive.
    bEdit = true;
    Key4300();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [ ẍ ] function.");
    EXPECT_EQ(GV::errMsg, "Division by 0. 'R₁' = 0.0");
    EXPECT_EQ(Stk, before);
    EXPECT_TRUE(bEdit);              // nothing ended
    EXPECT_EQ(host.rows.size(), 1u); // the echo alone

    // A negative count (more Σ− than Σ+) still divides.
    GV::bError = false;
    // Only a count of exactly 0 is refused: 4 / −2 = −2 and 6 / −2 = −3 are ordinary results.
    setSums(-2, 4, 0, 6, 0, 0);
    Key4300();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX].re, -2);
    EXPECT_EQ(Stk[kY].re, -3);
}

// The checks do not stop at the first failure, so a later one replaces the message of an earlier
// one. In the second case n = 1 fails, but 1·1 − 2² = −3 is reported; in the last, 3·11 − 6² = −3
// gives way to 3·1 − 3² = −6 for y.
TEST_F(StatsTest, DeviationTestsReportTheLastFailure) {
    struct Case {
        std::array<double, 6> sums;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {{1, 1, 1, 1, 1, 0}, "Insufficient number of data samples. 'R₁' < 2"},
        {{1, 2, 1, 0, 0, 0}, "n•∑x^2 - (∑x)^2 < 0"}, // n < 2 too: the later test wins
        {{3, 6, 14, 3, 1, 0}, "n•∑y^2 - (∑y)^2 < 0"},
        {{3, 6, 11, 3, 1, 0}, "n•∑y^2 - (∑y)^2 < 0"}, // Mx < 0 too
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        GV::bError = false;
        host.rows.clear();
        const auto& s = c.sums;
        setSums(s[0], s[1], s[2], s[3], s[4], s[5]);
        TestSupport::SetStack(5, 6, 7, 8);
        const auto before = Stk;
        // Starting with the lift off proves that the handler itself turned it on.
        bLift = false;
        Key4348();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [ s ] calculation");
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_TRUE(bLift); // entry ended all the same
        // The rows for Sy and Sx are printed even after a failure, and they show what Y and X
        // still hold, 6 and 5.
        EXPECT_EQ(host.rows,
                  (std::vector<TapeRow>{{"[ s ]→", ""}, {"Sy =", "+6.0000"}, {"Sx =", "+5.0000"}}));
    }
}

TEST_F(StatsTest, DeviationsOfSimpleData) {
    // The x sums are 3, 6 and 14, so the deviation is sqrt((42 − 36) / 6) = 1. Small whole numbers
    // are exact in a double, which is why the results can be compared without a tolerance.
    for (double x : {1.0, 2.0, 3.0})
        addPair(x, 0);
    Key4348();
    EXPECT_EQ(Stk[kX].re, 1.0);
    EXPECT_EQ(Stk[kY].re, 0.0);

    // Σ+ adds to whatever the registers hold, so the sums are emptied before a second data set.
    // For 1 and 3 the result is sqrt((2·10 − 16) / 2).
    setSums(0, 0, 0, 0, 0, 0);
    addPair(1, 0);
    addPair(3, 0);
    Key4348();
    EXPECT_EQ(Stk[kX].re, std::sqrt(2.0));
}

TEST_F(StatsTest, DeviationsOfEqualDataAreZero) {
    // The sums of three equal values leave a radicand just below 0 by rounding (about −1.8E−15).
    for (double y : {0.0, 2.2}) {
        SCOPED_TRACE(testing::PrintToString(y));
        setSums(0, 0, 0, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            addPair(1.3, y);
        GV::bError = false;
        // Taken literally, a radicand slightly below 0 would raise the "< 0" error of the
        // inconsistent sums above; here it has to count as 0 instead.
        Key4348();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_EQ(Stk[kX].re, 0.0);
        EXPECT_EQ(Stk[kY].re, 0.0);
    }
}

TEST_F(StatsTest, DeviationOfEqualDataIsExactlyZeroWhateverTheirRounding) {
    // Equal data leave a radicand of a few units in the last place, of either sign, for x and y alike.
    struct Case {
        const char* name;
        double value;
        int count;
    } cases[] = {
        {"five times 0.1", 0.1, 5},      {"five times pi", 3.141592653589793, 5}, {"ten times 0.1", 0.1, 10},
        {"seven times 1/3", 1.0 / 3, 7}, {"forty times 123.456", 123.456, 40},    {"two times 7E10", 7E10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setSums(0, 0, 0, 0, 0, 0);
        for (int i = 0; i < c.count; ++i)
            addPair(c.value, c.value);
        GV::bError = false;
        Key4348();
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        // The comparison is exact because the square root magnifies rounding noise: with n = 5, a
        // leftover of 2E−15 would show as sqrt(2E−15 / 20) = 1E−8.
        EXPECT_EQ(Stk[kX].re, 0.0);
        EXPECT_EQ(Stk[kY].re, 0.0);
    }
    // A small spread far above that noise is used as it is. Its exact deviation is 1.5811388300841898E-06;
    // the sums already hold Σx and Σx² rounded, which leaves four of those digits.
    setSums(0, 0, 0, 0, 0, 0);
    // The radicand is about 5E−11, the difference of two terms near 25. That is small but well
    // above the rounding noise, so treating it as 0 would lose a real deviation. The tolerance is
    // relative, 1E−4 of the result.
    for (double x : {1.000001, 1.000002, 1.000003, 1.000004, 1.000005})
        addPair(x, 2 * x);
    GV::bError = false;
    Key4348();
    EXPECT_FALSE(GV::bError);
    EXPECT_NEAR(Stk[kX].re, 1.5811388300841898E-06, 1E-4 * 1.5811388300841898E-06);
    EXPECT_NEAR(Stk[kY].re, 2 * 1.5811388300841898E-06, 1E-4 * 2 * 1.5811388300841898E-06);
}

// A descriptor in a sum register must stop the operation before it changes anything. The titles
// and messages are compared letter by letter, including the final period and double space that
// only the Σ− texts have.
TEST_F(StatsTest, MatrixDescriptorsInTheSumsAreRefused) {
    struct Case {
        void (*op)();
        size_t reg;
        const char* title;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {Key4300, 3, "ERROR: [ ẍ ] function.", "Incompatible Arguments"},
        {Key4300, 5, "ERROR: [ ẍ ] function.", "Incompatible Arguments"},
        {Key4348, 6, "ERROR: [ s ] calculation", "Incompatible Arguments"},
        {Key4349, 4, "ERROR: [ ∑- ]  operation.", "Incompatible Arguments."},
        {Key4349, 7, "ERROR: [ ∑- ]  operation.", "Incompatible Arguments."},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " R" + testing::PrintToString(c.reg));
        GV::bError = false;
        host.rows.clear();
        setSums(3, 6, 14, 3, 5, 7);
        Regs[c.reg] = RegStruct{"mA", 1, 1};
        const auto regs = Regs;
        TestSupport::SetStack(1, 2, 3, 4);
        const auto before = Stk;
        // Any marker other than that of Σ+ makes Σ− work on the y sums too, which brings register
        // 7 into play.
        LastFn = "43";
        bLift = false;
        c.op();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_EQ(Regs, regs);
        // Unlike the mean's division by zero, this refusal ends the entry and so enables the lift,
        // yet it leaves no tape row.
        EXPECT_TRUE(bLift);
        EXPECT_TRUE(host.rows.empty());
    }
}

// Removing x = 2, y = 3 from empty sums gives −1, −2, −4, −3, −9 and −6; the imaginary part of X
// takes no part. After Σ+ the last three stay 0. X then shows the new count and the lift is off,
// so the next number replaces it.
TEST_F(StatsTest, SigmaMinusUpdatesTheYSumsUnlessSigmaPlusRanJustBefore) {
    for (const char* marker : {"43", "49"}) {
        SCOPED_TRACE(marker);
        setSums(0, 0, 0, 0, 0, 0);
        Stk[kX] = RegStruct{"c", 2, 1};
        Stk[kY] = Real(3);
        Stk[kLastX] = Real(-1);
        LastFn = marker;
        bLift = true;
        Key4349();
        EXPECT_FALSE(GV::bError);
        const bool ySums = std::string(marker) != "49";
        EXPECT_EQ(Regs[2].re, -1);
        EXPECT_EQ(Regs[3].re, -2);
        EXPECT_EQ(Regs[4].re, -4);
        EXPECT_EQ(Regs[5].re, ySums ? -3 : 0);
        EXPECT_EQ(Regs[6].re, ySums ? -9 : 0);
        EXPECT_EQ(Regs[7].re, ySums ? -6 : 0);
        EXPECT_EQ(Stk[kX], Real(-1));
        EXPECT_EQ(Stk[kLastX], (RegStruct{"c", 2, 1}));
        EXPECT_EQ(Stk[kY], Real(3));
        EXPECT_FALSE(bLift);
        EXPECT_EQ(LastFn, "43|49");
    }
}

TEST_F(StatsTest, SigmaMinusIgnoresYOnlyWhenItSkipsTheYSums) {
    Stk[kX] = Real(2);
    Stk[kY] = RegStruct{"mB", 1, 1};
    LastFn = "49";
    Key4349();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Regs[2].re, -1);

    // The first Σ− left the count −1 in X, so x is loaded again. The copy of the registers taken
    // next shows that the descriptor in Y is noticed before even the x sums are touched.
    Stk[kX] = Real(2);
    LastFn = "43";
    const auto regs = Regs;
    Key4349();
    EXPECT_TRUE(GV::bError);
    EXPECT_EQ(GV::errMsg, "Incompatible Arguments.");
    EXPECT_EQ(Regs, regs);
}

TEST_F(StatsTest, SigmaMinusTapeRow) {
    GV::bPrint = true;
    Stk[kX] = Real(2.5);
    // Setting the flag by hand makes 2.5 count as a number being keyed, so it is echoed first. The
    // operation's own row then shows the new count, not 2.5.
    bEdit = true;
    LastFn = "43";
    Key4349();
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+2.5000"}, {"[ ∑- ] =", "-1.0000"}}));
}

TEST_F(StatsTest, StoredStepsOfTheStatisticsOperations) {
    // As a program step right after Σ+, Σ− takes back the x sums alone (here x is the count Σ+ left in X).
    PrgLst[1] = "49";
    PrgLst[2] = "43|49";
    PrgLst[3] = "43|0";
    PrgLst[4] = "43|48";
    Stk[kX] = Real(2);
    Stk[kY] = Real(5);
    LastFn = "36";
    prgLine = 1;
    // Σ+ with x = 2 and y = 5 gives the sums 1, 2, 4, 5, 25, 10 and leaves the count 1 in X. The
    // Σ− step then takes away x = 1: n becomes 0, Σx 1 and Σx² 3, while the y sums stay.
    ExecuteCommand();
    ExecuteCommand();
    const std::array<double, 6> expected{0, 1, 3, 5, 25, 10};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Regs[2 + i].re, expected[i]) << "R" << 2 + i;
    setSums(2, 4, 10, 6, 26, 0);
    ExecuteCommand();
    EXPECT_EQ(Stk[kX].re, 2);
    ExecuteCommand();
    EXPECT_EQ(Stk[kX].re, std::sqrt(2.0));
    // Each of the four steps moved the program line on by one, from 1 to 5.
    EXPECT_EQ(prgLine, 5);
    EXPECT_FALSE(GV::bError);
}
