// The saved number text written straight from to_chars must be the text the files have always held: every
// value, byte for byte, against the former writer, which rounded through DecimalText::scientific.

#include "ground/decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The former writer, kept as the reference.
std::string referenceXStr(double x) {
    constexpr const char* kZero = "+0.0E+00";
    if (std::isnan(x)) return kZero;
    if (std::isinf(x)) x = std::copysign(DBL_MAX, x);
    if (x == 0) return kZero;
    const DecimalText::Scientific s = DecimalText::scientific(std::fabs(x), 16);
    std::string decimals = s.digits.substr(1);
    while (decimals.size() > 1 && decimals.back() == '0')
        decimals.pop_back();
    return std::string(x < 0 ? "-" : "+") + s.digits[0] + "." + decimals + "E" +
           DecimalText::exponentText(s.exponent, 2);
}

// Random values of each awkward kind, the same on every run.
constexpr int kRandomPerKind = 20000;

std::vector<double> awkwardValues() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {
        0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        std::nextafter(DBL_MIN, 0.0), DBL_MIN, std::nextafter(DBL_MIN, 1.0), DBL_MAX, -DBL_MAX,
        std::nextafter(DBL_MAX, 0.0), 1e308, 1e-308, 1e-320, 5e-324, 1e23, 9.999999999999999e22, 1e22, 1.0,
        0.1, 0.5, 1.5, 2.5, 1234.5, 1.0 / 3.0, 2.0 / 3.0,
        // Ties at the sixteenth digit (to_chars alone would round the first down to even) and values near.
        1234567890123456.5, 1234567890123457.5, 100000000000000.25, 100000000000000.75, 0.1234567890123455,
        9999999999999999.0, 999999999999999.95, 99999999999999.995, 9007199254740993.0, 4503599627370495.5,
        // Just below and above the places where sixteen digits carry into a new first digit.
        std::nextafter(1.0, 0.0), std::nextafter(10.0, 0.0), std::nextafter(1e16, 0.0),
        std::nextafter(1e-5, 0.0), std::nextafter(1e100, 0.0), std::nextafter(1e100, kInf)};
    std::mt19937_64 rng(36);
    auto bits = [&] { return std::bit_cast<double>(rng()); };
    for (int i = 0; i < kRandomPerKind; ++i) {
        // Any bit pattern: every exponent, the subnormals, NaNs and infinities among them.
        v.push_back(bits());
        // Short binary fractions, among which lie all the ties: an odd mantissa over 2^1 .. 2^24.
        const auto odd = static_cast<double>((rng() >> 11) | 1);
        v.push_back(std::ldexp(odd, -static_cast<int>(1 + rng() % 24)));
        v.push_back(-std::ldexp(static_cast<double>((rng() >> 20) | 1), -static_cast<int>(1 + rng() % 10)));
        // A few units in the last place around a power of ten.
        const double p = std::pow(10.0, static_cast<double>(static_cast<int>(rng() % 617) - 308));
        double near = p;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k)
            near = std::nextafter(near, (rng() & 1) ? 0.0 : kInf);
        v.push_back(near);
        // Short decimals, as keyed: their 17th digit is often the 5 that needs a closer look.
        v.push_back(static_cast<double>(rng() % 100000000000000000ULL) / std::pow(10.0, rng() % 20));
    }
    return v;
}

TEST(SavedNumberText, IsTheFormerTextForEveryValue) {
    int mismatches = 0;
    for (const double x : awkwardValues()) {
        const std::string expected = referenceXStr(x);
        const std::string got = Global_Methods::xStr(x);
        if (got != expected && ++mismatches <= 10)
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<uint64_t>(x) << ": " << got
                          << " instead of " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(SavedNumberText, TiesRoundAwayFromZero) {
    EXPECT_EQ(Global_Methods::xStr(1234567890123456.5), "+1.234567890123457E+15");
    EXPECT_EQ(Global_Methods::xStr(-1234567890123456.5), "-1.234567890123457E+15");
    EXPECT_EQ(Global_Methods::xStr(100000000000000.25), "+1.000000000000003E+14");
    // Sixteen digits as keyed are no tie, whichever side of them the double lies.
    EXPECT_EQ(Global_Methods::xStr(0.1234567890123455), "+1.234567890123455E-01");
}

TEST(SavedNumberText, AppendsAndWritesTheSameText) {
    std::string out = "x";
    Global_Methods::appendXStr(out, -2.5e-7);
    EXPECT_EQ(out, "x-2.5E-07");
    char buf[Global_Methods::kXStrMax];
    const double longest = -1.234567890123457e-300;
    const size_t n = Global_Methods::xStrTo(buf, longest);
    EXPECT_EQ(std::string(buf, n), "-1.234567890123457E-300");
    EXPECT_LE(n, Global_Methods::kXStrMax);
}

} // namespace
