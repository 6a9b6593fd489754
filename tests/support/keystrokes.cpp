#include "tests/support/keystrokes.h"

#include "dispatch/dispatcher.h"

#include <gtest/gtest.h>

namespace TestSupport {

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

int keyIndex(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "no key named '" << name << "'";
    return -1;
}

void pressKeys(std::string_view names) {
    size_t start = 0;
    while (start < names.size()) {
        const size_t blank = names.find(' ', start);
        const size_t end = blank == std::string_view::npos ? names.size() : blank;
        if (end > start) {
            const int i = keyIndex(names.substr(start, end - start));
            KeyDispatcher::kbdDown(i);
            KeyDispatcher::kbdUp(i);
        }
        start = end + 1;
    }
}

KeysResult typeKeys(RecorderHost& host, std::string_view names) {
    const size_t before = host.rows.size();
    pressKeys(names);
    return {Calculator::dspLine,
            Calculator::Stk,
            {host.rows.begin() + static_cast<std::ptrdiff_t>(before), host.rows.end()}};
}

} // namespace TestSupport
