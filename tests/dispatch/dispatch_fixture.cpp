/*
 * Turns key names into presses through the shared keystroke helper, and lets the run controller
 * tick a started program until it stops.
 */
#include "tests/dispatch/dispatch_fixture.h"

#include "engine/run_controller.h"
#include "ground/state.h"
#include "tests/support/keystrokes.h"

namespace DispatchTests {

int indexOf(std::string_view name) {
    return TestSupport::keyIndex(name);
}

void DispatchTest::SetUp() {
    EngineTest::SetUp();
    KeyDispatcher::resetKeys();
}

void DispatchTest::press(std::string_view name) {
    TestSupport::pressKeys(name);
}

void DispatchTest::keys(std::string_view names) {
    TestSupport::pressKeys(names);
}

// The same keys switch program mode on and off, so the call must start in run mode.
void DispatchTest::enterProgram(std::string_view names) {
    keys("g R/S");
    keys(names);
    keys("g R/S");
}

void DispatchTest::runToEnd(int maxTicks) {
    RunController::RunUntilStopped(maxTicks);
}

double DispatchTest::x() {
    return Calculator::Stk[Calculator::kX].re;
}

} // namespace DispatchTests
