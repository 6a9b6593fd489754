#include "ground/ports.h"

#include <chrono>

namespace Ports {

int64_t Host::nowMs() {
    // The precise clock: fast mode reads it only every few quick steps, and tells a quick step from a slow
    // one by whether the millisecond changed.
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
