#pragma once
// How many rounds a fuzz, soak or random-property test runs. Every such test asks here, so that one
// switch sets them all: by default each is sized to a few seconds on one core, also in the sanitizer
// build, and `T3K_SOAK=1` in the environment gives the full sizes (minutes each; see the README).
// The properties, their checks and their seeds are the same at both sizes: only the count changes.

#include <cstdlib>
#include <string_view>

namespace TestSize {

/// True when the long soaks are asked for (T3K_SOAK=1).
inline bool soak() {
    const char* v = std::getenv("T3K_SOAK");
    return v && std::string_view(v) == "1";
}

/// `full` under T3K_SOAK=1, `quick` otherwise.
template <class N> N rounds(N full, N quick) {
    return soak() ? full : quick;
}

} // namespace TestSize
