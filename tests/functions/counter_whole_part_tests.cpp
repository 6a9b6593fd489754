// The integer part of a loop counter: intPart, whose quick path for the whole numbers programs count with
// must give the same bits as rounding to 11 significant digits through text.

#include "ground/text_util.h"
#include "numeric/guarded.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The integer part by the text round trip alone: |v| to 11 significant digits, read back, floored, signed.
double wholePartByText(double v) {
    if (!std::isfinite(v)) return v;
    constexpr int kDecimalsAfterLeadingDigit = 10;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                       kDecimalsAfterLeadingDigit);
    double rounded = 0.0;
    std::from_chars(buf, written.ptr, rounded);
    return Util::sgn(v) * std::floor(rounded);
}

TEST(CounterWholePart, EqualsIntPartAtTheEdgesOfItsRounding) {
    const double inf = std::numeric_limits<double>::infinity();
    // Where rounding to 11 digits carries into the next integer, where the short cut stops, signs and zeros.
    const double cases[] = {0.0,           -0.0,           0.5,
                            -0.5,          0.89999999999,  0.9,
                            0.99999999999, 0.999999999994, 1.0,
                            4.99999999999, 4.999999999949, 10.00501,
                            -10.00501,     99999.00099,    100000,
                            9999999999.0,  9999999999.5,   9999999999.95,
                            1e10,          12345678901.6,  -12345678901.4,
                            1e15 + 0.5,    1e300,          -1e-300,
                            inf,           -inf,           std::nan("")};
    for (double v : cases) {
        SCOPED_TRACE(v);
        const double expected = wholePartByText(v);
        const double got = Global_Methods::intPart(v);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_TRUE(sameBits(got, expected)) << got << " instead of " << expected;
    }
}

TEST(CounterWholePart, EqualsIntPartForRandomCounters) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::uniform_int_distribution<int> digits(0, 12);
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, digits(rng) - 2);
        const double v = (i % 2 ? -1 : 1) * (std::floor(fraction(rng) * scale) + fraction(rng));
        ASSERT_TRUE(sameBits(Global_Methods::intPart(v), wholePartByText(v))) << v;
    }
}

} // namespace
