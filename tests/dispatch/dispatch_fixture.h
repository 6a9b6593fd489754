#pragma once
// The fixture of the key dispatcher's tests: a reset calculator with a recorder host, keys pressed and
// released by name, and runs ticked through the run controller.

#include "dispatch/dispatcher.h"
#include "tests/support/engine_test.h"

#include <string>
#include <string_view>

namespace DispatchTests {

/// The key index of a key's name in Keys::kKeys (as TestSupport::keyIndex). An unknown name fails the test
/// and gives −1.
int indexOf(std::string_view name);

class DispatchTest : public TestSupport::EngineTest {
  protected:
    void SetUp() override;

    /// Presses and releases one key.
    void press(std::string_view name);
    /// Presses and releases each key of a list of names separated by blanks.
    void keys(std::string_view names);
    void down(std::string_view name) { KeyDispatcher::kbdDown(indexOf(name)); }
    void up(std::string_view name) { KeyDispatcher::kbdUp(indexOf(name)); }
    /// Keys the program given as key names in program mode, from the current line, then leaves program mode.
    void enterProgram(std::string_view names);
    /// Ticks the running program until it stops (at most maxTicks ticks).
    void runToEnd(int maxTicks = 100000);
    /// X's real part.
    static double x();
};

} // namespace DispatchTests
