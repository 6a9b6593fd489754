/*
 * Checks the text helpers: number reading, saturating conversion to an integer, zero padding,
 * splitting and in-place replacement. Most tests walk a table of input and expected output, with
 * SCOPED_TRACE naming the row that failed. The number rows compare doubles exactly, so a result
 * one step away from the expected double is a failure.
 */
#include "ground/text_util.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {
struct ValCase {
    const char* text;
    double expected;
};
} // namespace

// The longest leading part that forms a number counts and the rest is ignored, so "+2.5E+00xyz"
// gives 2.5. Text with no such part gives 0 and not an error.
TEST(TextUtilTest, ValReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"+1.E+00", 1.0},
        {"+12.5E-03", 0.0125},
        {".3", 0.3},
        {"2.9", 2.9},
        {"-1.5", -1.5},
        {"+2.5E+00xyz", 2.5},
        {"  42", 42.0},
        {"1e5", 1e5},
        {"12E", 12.0}, // an exponent without digits is not part of the number
        {"12E+", 12.0},
        {"1,5", 1.0}, // always "."
        {"+", 0.0},
        {"-", 0.0},
        {"", 0.0},
        {"abc", 0.0},
        {"+.E+00", 0.0},
        {"0x10", 0.0}, // no hex: the "0" before the x
        {"+3.333333333333333E-01", 0.3333333333333333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Util::val(c.text), c.expected);
    }
}

// Text from a file or the clipboard never becomes a value the display cannot show.
TEST(TextUtilTest, ValRejectsNonFiniteTokensAndClampsTheRange) {
    // Words for infinity and NaN count as text without a number and give 0, while a number too
    // large for a double is held at plus or minus DBL_MAX.
    const ValCase cases[] = {
        {"inf", 0.0},
        {"-inf", 0.0},
        {"infinity", 0.0},
        {"nan", 0.0},
        {"NaN", 0.0},
        {"-nan(123)", 0.0},
        {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"1.797693134862316E+308", DBL_MAX}, // the saved form of an infinity
        {"-1.797693134862316E+308", -DBL_MAX},
        {"1.7976931348623157E+308", DBL_MAX},
        {"1e-400", 0.0},
        {"4.940656458412465E-324", 4.9406564584124654e-324}, // the smallest subnormal is still read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double v = Util::val(c.text);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, c.expected);
    }
    // An underflow keeps its minus sign, which EXPECT_EQ cannot show because -0.0 equals 0.0.
    EXPECT_TRUE(std::signbit(Util::val("-1e-400")));
    // Out of range without an exponent, or against its sign: the magnitude decides, not the exponent's sign.
    EXPECT_EQ(Util::val("1" + std::string(400, '0')), DBL_MAX);
    // This is 10^-401, far below the smallest subnormal, though the text has no exponent at all.
    EXPECT_EQ(Util::val("0." + std::string(400, '0') + "1"), 0.0);
    // The exponent is positive, yet 10^-401 times 10^5 is 10^-396 and still underflows.
    EXPECT_EQ(Util::val("-0." + std::string(400, '0') + "1E+5"), 0.0);
    // A leading fraction does not save this one: 0.001E+400 is 10^397, above DBL_MAX.
    EXPECT_EQ(Util::val("0.001E+400"), DBL_MAX);
    // The reverse case: the exponent is negative, but 10^400 times 10^-5 is 10^395 and still
    // overflows.
    EXPECT_EQ(Util::val("1" + std::string(400, '0') + "E-5"), DBL_MAX);
    // Leading zeros add nothing to the magnitude, so 401 digits before the exponent still make
    // 10^-400.
    EXPECT_EQ(Util::val(std::string(400, '0') + "1E-400"), 0.0);
}

// Casting a double outside the int64_t range is undefined in C++, so the limits have to be decided
// before the cast. The rows at 2^63 guard the edge: kMax itself has no exact double and rounds up
// to 2^63, while the next double below, 2^63 - 1024, must convert exactly.
TEST(TextUtilTest, TruncSatSaturatesAndMapsNaNToZero) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int64_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e20, kMax},
        {-1e20, kMin},
        {kInf, kMax},
        {-kInf, kMin},
        {9223372036854775808.0, kMax}, // 2^63
        {-9223372036854775808.0, kMin},
        {9223372036854774784.0, 9223372036854774784}, // the largest double below 2^63
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x=" << c.x);
        EXPECT_EQ(Util::truncSat(c.x), c.expected);
    }
}

// The width counts digits without the sign, so -1 becomes "-001". The smallest int64_t has no
// positive counterpart in its type, so negating it there would overflow.
TEST(TextUtilTest, Fmt000PadsToThreeDigits) {
    const struct {
        int64_t n;
        const char* expected;
    } cases[] = {
        {0, "000"},
        {7, "007"},
        {42, "042"},
        {999, "999"},
        {1000, "1000"},
        {-1, "-001"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Util::fmt000(c.n), c.expected);
    }
}

// The number of pieces is the number of separators plus one: "a||b|" has three bars and gives four
// pieces, and the empty text gives one empty piece.
TEST(TextUtilTest, SplitKeepsEmptyPieces) {
    EXPECT_EQ(Util::split("", '|'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(Util::split("42|21|11", '|'), (std::vector<std::string_view>{"42", "21", "11"}));
    EXPECT_EQ(Util::split("a||b|", '|'), (std::vector<std::string_view>{"a", "", "b", ""}));
}

TEST(TextUtilTest, SetTextLeavesExactlyTheNewText) {
    // Over a shorter, a longer, an emptied (with its room kept) and an equal text, and from a view into
    // the text itself.
    struct Case {
        std::string before;
        // True clears the string before the call, so the new text goes into an empty string that
        // held a longer text.
        bool emptied;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"ERROR: [STO][ + ] operation.", false, "ERROR: [RCL] operation."},
        {"ERROR: [RCL] operation.", false, "ERROR: [STO][ \u00F7 ] operation."},
        {"ERROR: [RCL] operation.", true, "ERROR: [STO][ + ] operation."},
        {"", false, "ERROR: [DSE] operation."},
        {"ERROR: [DSE] operation.", false, "ERROR: [DSE] operation."},
        {"ERROR: [DSE] operation.", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + " -> " + c.after);
        std::string s = c.before;
        if (c.emptied) s.clear();
        Util::setText(s, c.after);
        EXPECT_EQ(s, c.after);
        // Reading the element at size() is allowed and must give the terminator, which a write
        // straight into the buffer could lose.
        EXPECT_EQ(s.c_str()[s.size()], '\0');
    }
    std::string s = "ERROR: [ x ] operation";
    // "ERROR: " is seven characters long, so the view covers "[ x ]" inside s. Source and target
    // overlap, and the text must survive being moved to the front of its own buffer.
    Util::setText(s, std::string_view(s).substr(7, 5));
    EXPECT_EQ(s, "[ x ]");
}
