#pragma once
// Keys typed by name through the key dispatcher, for tests and benchmarks: one line of key names in, the
// display string, the stack and the tape rows out.

#include "ground/state.h"
#include "tests/support/recorder_host.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

/// The key index of a key's name in Keys::kKeys ("7", "A" for the top-row key, "CHS", "XY", "f", ...). An
/// unknown name fails the test and gives −1.
int keyIndex(std::string_view name);

/// Presses and releases each key of a list of names separated by blanks.
void pressKeys(std::string_view names);

/// What a line of keys leaves behind.
struct KeysResult {
    std::string display;                                             ///< the display string
    std::array<Calculator::RegStruct, Calculator::kStackSize> stack; ///< LAST X, X, Y, Z, T
    std::vector<TapeRow> tape;                                       ///< the rows those keys printed
};

/// Presses and releases the keys of names (as pressKeys) with host recording, and returns what they left.
KeysResult typeKeys(RecorderHost& host, std::string_view names);

} // namespace TestSupport
