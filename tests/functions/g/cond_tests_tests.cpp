/*
 * Checks the conditional test keys, which report their outcome through the program line: a true
 * condition leaves prgLine alone and a false one moves it on by one, skipping a step. The outcome
 * helper loads X, Y, complex mode and the key's argument, runs one key and turns the line movement
 * back into a bool, while comparing it with the YES or NO on the tape. Refused descriptors raise
 * an error without skipping, so those cases call the keys directly instead of going through
 * outcome.
 */
#include "engine/display.h"
#include "engine/entry.h"
#include "functions/g/cond_tests.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class CondTestsTest : public EngineTest {
  protected:
    static constexpr int64_t kStartLine = 10;
    // Printing must be on because outcome expects exactly one tape row from each call.
    void SetUp() override {
        EngineTest::SetUp();
        prgLine = kStartLine;
        GV::bPrint = true;
    }
    // Runs a test and tells whether it was true (no skip); fails when the line moved by anything but 0 or 1.
    bool outcome(void (*test)(), const RegStruct& x, const RegStruct& y, bool complex,
                 const std::string& arg = "") {
        Stk[kX] = x;
        Stk[kY] = y;
        bFlag[8] = complex;
        // The line is put back for each call, since a false result of the previous call has moved
        // it.
        prgLine = kStartLine;
        parVal = arg;
        host.rows.clear();
        test();
        EXPECT_FALSE(GV::bError);
        EXPECT_TRUE(prgLine == kStartLine || prgLine == kStartLine + 1);
        const bool result = prgLine == kStartLine;
        EXPECT_EQ(host.rows.size(), 1u);
        // EXPECT_EQ does not stop the function, so without this guard a missing row would lead to
        // back() on an empty vector.
        if (!host.rows.empty()) {
            EXPECT_EQ(host.rows.back().display, result ? "YES" : "NO");
        }
        return result;
    }
};

// The first two share a tag but differ in size, while the first and third share a size but differ
// in tag. This tells a comparison of tags from one of dimensions.
const RegStruct kDescA{"mA", 2, 2};
const RegStruct kDescA13{"mA", 1, 3};
const RegStruct kDescB{"mB", 2, 2};

// An imaginary part of 2 makes X nonzero even outside complex mode. Negative zero counts as zero,
// 1e-300 does not because there is no tolerance, and a descriptor is not zero. The descriptor in Y
// shows that Y plays no part.
TEST_F(CondTestsTest, XEqualsZeroCountsTheImaginaryPartAlways) {
    struct Case {
        RegStruct x;
        bool complex;
        bool expected;
    };
    const std::vector<Case> cases = {
        {Real(0), false, true},
        {Real(-0.0), false, true},
        {Real(1e-300), false, false},
        {RegStruct{"r", 0, 2}, false, false},
        {RegStruct{"c", 0, 2}, true, false},
        {RegStruct{"", 0, 0}, true, true},
        {kDescA, false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(outcome(Key4320, cases[i].x, kDescB, cases[i].complex), cases[i].expected);
        EXPECT_EQ(host.rows.back().keys, "[ X = 0? ]\u2192");
    }
}

// Even in complex mode 2 + 9i passes against 2, because the imaginary part is ignored and equal
// real parts satisfy the test.
TEST_F(CondTestsTest, XAtMostYComparesRealPartsOnly) {
    EXPECT_TRUE(outcome(Key4310, Real(2), Real(2), false));
    EXPECT_EQ(host.rows.back().keys, "[ X\u2264Y? ]\u2192");
    EXPECT_TRUE(outcome(Key4310, RegStruct{"c", 2, 9}, Real(2), true));
    EXPECT_TRUE(outcome(Key4310, Real(-5), Real(2), false));
    EXPECT_FALSE(outcome(Key4310, Real(3), Real(2), false));
}

TEST_F(CondTestsTest, TestConditionsOnNumbers) {
    struct Case {
        std::string arg;
        RegStruct x, y;
        bool complex;
        bool expected;
    };
    // Arguments 0 to 4 compare X with zero and 5 to 9 compare X with Y. Only 0, 5 and 6 depend on
    // complex mode: 0 + 2i is nonzero only there, and 3 + 1i equals 3 + 0i only outside it. The
    // order tests get their boundary value as well, so that > and ≥ cannot be confused.
    const std::vector<Case> cases = {
        {"0", RegStruct{"c", 0, 2}, Real(0), true, true},
        {"0", RegStruct{"c", 0, 2}, Real(0), false, false},
        {"0", Real(-1), Real(0), false, true},
        {"1", Real(0), Real(0), false, false},
        {"1", Real(2), Real(0), false, true},
        {"2", Real(-2), Real(0), false, true},
        {"2", Real(0), Real(0), false, false},
        {"3", Real(0), Real(0), false, true},
        {"3", Real(-1), Real(0), false, false},
        {"4", Real(0), Real(0), false, true},
        {"4", Real(1), Real(0), false, false},
        {"5", RegStruct{"c", 3, 1}, RegStruct{"c", 3, 0}, false, true},
        {"5", RegStruct{"c", 3, 1}, RegStruct{"c", 3, 0}, true, false},
        {"6", RegStruct{"c", 3, 1}, RegStruct{"c", 3, 0}, false, false},
        {"6", RegStruct{"c", 3, 1}, RegStruct{"c", 3, 0}, true, true},
        {"7", Real(2), Real(2), false, false},
        {"7", Real(3), Real(2), false, true},
        {"8", Real(1), Real(2), false, true},
        {"8", Real(2), Real(2), false, false},
        {"9", Real(2), Real(2), false, true},
        {"9", Real(1), Real(2), false, false},
        // Only a stored step can carry another argument: it chooses no comparison and is true.
        {"12", Real(1), Real(2), false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i) + ", TEST " + c.arg);
        EXPECT_EQ(outcome(Key4330, c.x, c.y, c.complex, c.arg), c.expected);
    }
}

TEST_F(CondTestsTest, TestKeyTextsNameTheCondition) {
    const std::vector<std::string> texts = {"[X \u2260 0]", "[X > 0]",   "[X < 0]",    "[X \u2265 0]",
                                            "[X \u2264 0]", "[X=Y]",     "[X\u2260Y]", "[X>Y]",
                                            "[X<Y]",        "[X\u2265Y]"};
    // The index in the list is the key's argument, so the order of the texts matters. The returned
    // outcome is irrelevant here; only the row is inspected.
    for (size_t n = 0; n < texts.size(); ++n) {
        outcome(Key4330, Real(1), Real(1), false, std::to_string(n));
        EXPECT_EQ(host.rows.back().keys, "[TEST][" + std::to_string(n) + "]\u2192" + texts[n]);
    }
    // An argument without a condition still prints its number, with nothing after the arrow.
    outcome(Key4330, Real(1), Real(1), false, "12");
    EXPECT_EQ(host.rows.back().keys, "[TEST][12]\u2192");
}

TEST_F(CondTestsTest, TestWithDescriptorsComparesTags) {
    struct Case {
        std::string arg;
        RegStruct x, y;
        bool expected;
    };
    // Descriptors with the same tag are equal even at 2×2 against 1×3. A descriptor differs from
    // the number 2 although its first dimension is also 2. For argument 0 a descriptor in either
    // register gives true, even when X itself is 0.
    const std::vector<Case> cases = {
        {"5", kDescA, kDescA13, true},  {"5", kDescA, kDescB, false}, {"5", kDescA, Real(2), false},
        {"6", kDescA, kDescA13, false}, {"6", kDescA, kDescB, true},  {"6", Real(2), kDescA, true},
        {"0", Real(0), kDescA, true},   {"0", kDescA, Real(0), true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i) + ", TEST " + c.arg);
        EXPECT_EQ(outcome(Key4330, c.x, c.y, false, c.arg), c.expected);
    }
}

TEST_F(CondTestsTest, DescriptorsRefusedByOrderTests) {
    struct Case {
        void (*test)();
        std::string arg;
        RegStruct x, y;
        const char* title;
        const char* msg;
    };
    // Argument 12 is true for plain numbers but is refused here, so the descriptor check applies
    // to it as well.
    const std::vector<Case> cases = {
        {Key4310, "", Real(1), kDescA, "ERROR: [X\u2264Y?]  test.", "Can't be used with Matrix arguments."},
        {Key4310, "", kDescA, Real(1), "ERROR: [X\u2264Y?]  test.", "Can't be used with Matrix arguments."},
        {Key4330, "4", Real(1), kDescA, "ERROR: [ TEST ] condition.", "Can't Test with Matrix arguments"},
        {Key4330, "1", kDescA, Real(1), "ERROR: [ TEST ] condition.", "Can't Test with Matrix arguments"},
        {Key4330, "9", kDescA, kDescA, "ERROR: [ TEST ] condition.", "Can't Test with Matrix arguments"},
        {Key4330, "12", kDescA, Real(1), "ERROR: [ TEST ] condition.", "Can't Test with Matrix arguments"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i));
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = c.x;
        Stk[kY] = c.y;
        prgLine = kStartLine;
        Key0_9("4"); // the entry is ended on this path too
        // Keying the 4 has changed X, so the operands are stored again while the entry stays live.
        // The rows are cleared afterwards so that the count covers the tested key alone.
        Stk[kX] = c.x;
        Stk[kY] = c.y;
        host.rows.clear();
        parVal = c.arg;
        c.test();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        // A refusal is not a false result: the line stays put and no step is skipped.
        EXPECT_EQ(prgLine, kStartLine);
        EXPECT_EQ(Stk[kX], c.x);
        EXPECT_EQ(Stk[kY], c.y);
        EXPECT_FALSE(bEdit);
        EXPECT_EQ(host.rows.size(), 1u); // the echo of the live entry only
    }
}

// The keyed 5 replaces the 0 as the tested value, so the result is NO and the line moves from 10
// to 11. The echo has to come before the result row.
TEST_F(CondTestsTest, ATestDuringEntryEchoesAndEnablesLift) {
    Stk[kX] = Real(0);
    Key0_9("5");
    host.rows.clear();
    Key4320();
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0], (TapeRow{"", Global_Methods::DspReg(Real(5))}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ X = 0? ]\u2192", "NO"}));
    EXPECT_EQ(prgLine, kStartLine + 1);
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
}

// The key is called directly because outcome would fail without a tape row. The skip must not
// depend on printing.
TEST_F(CondTestsTest, WithoutTapeTheOutcomeIsTheSame) {
    GV::bPrint = false;
    Stk[kX] = Real(1);
    Key4320();
    EXPECT_EQ(prgLine, kStartLine + 1);
    EXPECT_TRUE(host.rows.empty());
}

} // namespace
