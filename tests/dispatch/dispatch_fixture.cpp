#include "tests/dispatch/dispatch_fixture.h"

#include "engine/run_controller.h"
#include "engine/state.h"

#include <array>
#include <utility>

namespace DispatchTests {

namespace {

// clang-format off
constexpr std::array<std::string_view, 39> kNames = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "/", "A", "B", "C", "D", "E", "CHS", "*",
    "SST", "GTO", "SIN", "COS", "TAN", "EEX", "-",
    "R/S", "GSB", "RDN", "XY", "BSP", "ENTER", "+",
    "ON", "f", "g", "STO", "RCL", ".", "S+",
};
// clang-format on

} // namespace

int indexOf(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "no key named '" << name << "'";
    return -1;
}

void DispatchTest::SetUp() {
    EngineTest::SetUp();
    KeyDispatcher::resetKeys();
}

void DispatchTest::press(std::string_view name) {
    const int i = indexOf(name);
    KeyDispatcher::kbdDown(i);
    KeyDispatcher::kbdUp(i);
}

void DispatchTest::keys(std::string_view names) {
    size_t start = 0;
    while (start < names.size()) {
        const size_t blank = names.find(' ', start);
        const size_t end = blank == std::string_view::npos ? names.size() : blank;
        if (end > start) press(names.substr(start, end - start));
        start = end + 1;
    }
}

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
