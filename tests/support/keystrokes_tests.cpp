/*
 * Types 2 + 3 as keystrokes on a factory-reset calculator with printing on, then checks the
 * display, stack and tape that come back.
 */
#include "tests/support/keystrokes.h"

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"

#include <gtest/gtest.h>

namespace {

using namespace Calculator;
using TestSupport::TapeRow;

TEST(Keystrokes, KeysInDisplayStackAndTapeOut) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Global_Variables::bPrint = true;
    host.rows.push_back({"before", ""}); // not part of the keys' rows

    const TestSupport::KeysResult r = TestSupport::typeKeys(host, "2 ENTER 3 +");
    EXPECT_EQ(r.display, "+5.0000     ");
    EXPECT_EQ(r.stack[kX], Real(5));
    // The second operand, 3, was in X when + ran.
    EXPECT_EQ(r.stack[kLastX], Real(3));
    EXPECT_EQ(r.tape, (std::vector<TapeRow>{
                          {"", "+2.0000"}, {"[ENTER]", "+2.0000"}, {"", "+3.0000"}, {"[ + ] =", "+5.0000"}}));

    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    // host is a local, so the port must drop its pointer before the test returns.
    Ports::setHost(nullptr);
}

} // namespace
