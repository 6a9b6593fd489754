#include "engine/ports.h"

#include <chrono>
#include <ctime>

namespace Ports {

int64_t Host::nowMs() {
#ifdef CLOCK_MONOTONIC_COARSE
    // Fast mode reads the clock after every step: the coarse clock costs a third of the precise one, and
    // its resolution (a few milliseconds) is well inside the fast-mode budget of a tick.
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
        return static_cast<int64_t>(t.tv_sec) * 1000 + static_cast<int64_t>(t.tv_nsec) / 1000000;
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
Host nullHost;
Host* current = &nullHost;
} // namespace

Host& host() {
    return *current;
}
void setHost(Host* h) {
    current = h ? h : &nullHost;
}

} // namespace Ports
