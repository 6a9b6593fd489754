#pragma once
// How the work of an operation grows with its input, for tests that guard against a quadratic reader or
// algorithm. The work is the CPU time of the calling thread, compared between a small and a large input
// within one run: a thread waiting for a core on a loaded machine gains none, and a ratio holds on a fast
// machine and a slow one alike. The speed figures themselves live in the benchmarks.

#include <algorithm>
#include <ctime>

namespace WorkGrowth {

/// The CPU time the calling thread spent in fn, in seconds.
template <class Fn> double threadCpuSeconds(Fn&& fn) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    fn();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9;
}

/// How many times the work of run(large) is that of run(small), each the least of a few tries, so that a
/// moment of contention or a first touch of memory does not count. A linear operation gives about
/// large / small; a quadratic one the square of that.
template <class Run> double ratio(int small, int large, Run run) {
    constexpr int kTries = 3;
    double least[2] = {1e300, 1e300};
    for (int t = 0; t < kTries; ++t) {
        least[0] = std::min(least[0], threadCpuSeconds([&] { run(small); }));
        least[1] = std::min(least[1], threadCpuSeconds([&] { run(large); }));
    }
    // A run too short for the clock to see counts as one microsecond.
    return std::max(least[1], 1e-6) / std::max(least[0], 1e-6);
}

/// For an input eight times larger: a linear operation gives about 8, a quadratic one about 64. The bound
/// lies between them, with room for allocation and cache effects of the larger input.
inline constexpr int kGrowthFactor = 8;
inline constexpr double kLinearBound = 24;

} // namespace WorkGrowth
