#include "engine/ports.h"

#include <chrono>

namespace Ports {

int64_t Host::nowMs() {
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
