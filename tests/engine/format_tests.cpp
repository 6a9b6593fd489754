#include "engine/format.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <cmath>
#include <limits>

using TestSupport::EngineTest;

class FormatTest : public EngineTest {};
namespace S = Settings_Vars;

namespace {

struct DisplayCase {
    double x;
    const char* mode;
    int64_t decs;
    const char* expected;
    int64_t digits = 10;
    bool commaDecimal = false;
};

void applySettings(const DisplayCase& c) {
    S::fixMode = c.mode;
    S::nDecs = c.decs;
    S::nDigits = c.digits;
    S::decSep = c.commaDecimal ? "," : ".";
    S::thSep = c.commaDecimal ? "." : ",";
}

void expectDisplays(const std::vector<DisplayCase>& cases) {
    for (const auto& c : cases) {
        applySettings(c);
        Calculator::bFlag[9] = false;
        SCOPED_TRACE(::testing::Message() << "x=" << c.x << " " << c.mode << " " << c.decs << " digits "
                                          << c.digits << (c.commaDecimal ? " decSep ," : ""));
        EXPECT_EQ(Global_Methods::Display(c.x), c.expected);
        EXPECT_FALSE(Calculator::bFlag[9]);
    }
}

} // namespace

TEST_F(FormatTest, DisplayWorkedExamples) {
    expectDisplays({
        {1234.5, "FIX", 4, "+1,234.5000"},
        {2.00005, "FIX", 4, "+2.0001"},
        {12345678.9, "FIX", 4, "+12,345,678.90"},
        {0.00005, "FIX", 4, "+5.0000E-05"},
        {0.5, "FIX", 0, "+5.E-01"},
        {12.4, "FIX", 0, "+12."},
        {12345678901, "FIX", 4, "+1.2346E+10"},
        {-0.000123456, "SCI", 2, "-1.23E-04"},
        {0.000123456, "ENG", 4, "+123.46E-06"},
        {12345.678, "ENG", 4, "+12.346E+03"},
        {12345.678, "ENG", 0, "+10.E+03"},
        {2.5, "ALL", 9, "+2.5"},
        {3.141592653589793, "ALL", 9, "+3.141592654"},
        {12345.678901234, "ALL", 9, "+12,345.6789"},
        {0, "ALL", 4, "+0."},
        {-1e-120, "FIX", 4, "-0.0000"},
        {1234567.891, "FIX", 4, "+1.234.567,891", 10, true},
    });
}

TEST_F(FormatTest, DisplayEdgesOfTheFormats) {
    expectDisplays({
        // Zero in every format.
        {0, "FIX", 4, "+0.0000"},
        {0, "SCI", 4, "+0.0000E+00"},
        {0, "ENG", 4, "+0.0000E+00"},
        {-0.0, "FIX", 4, "+0.0000"},
        // Below one unit of the last decimal goes to SCI; exactly one unit stays.
        {0.0001, "FIX", 4, "+0.0001"},
        {0.00009, "FIX", 4, "+9.0000E-05"},
        {0.00009, "ALL", 4, "+9.0000E-05"},
        {0.0001, "ALL", 4, "+0.0001"},
        // At and above 10^nDigits FIX and ALL fall back to SCI.
        {1e10, "FIX", 4, "+1.0000E+10"},
        {1e10, "ALL", 4, "+1.0000E+10"},
        {9999999999.0, "FIX", 4, "+9,999,999,999."},
        {1e12, "FIX", 2, "+1,000,000,000,000.", 13},
        // Rounding up to 10^nDigits keeps FIX with one more integer digit and no decimals.
        {9999999999.6, "FIX", 4, "+10,000,000,000."},
        // The probe reaching -99 exactly still shows normally.
        {1e-99, "FIX", 4, "+1.0000E-99"},
        {-1e-120, "SCI", 4, "-0.0000E+00"},
        {1e-100, "ENG", 4, "+0.0000E+00"},
        // Its own rounding gives a three-digit exponent just below the overflow.
        {9.9999999994e99, "FIX", 4, "+1.0000E+100"},
        {9.9999999994e99, "SCI", 4, "+1.0000E+100"},
        {9.9999999994e99, "ENG", 4, "+10.000E+99"},
        // ENG with negative exponents and exponents already multiples of three.
        {0.5, "ENG", 4, "+500.00E-03"},
        {1.2e-5, "ENG", 4, "+12.000E-06"},
        {1234.5678, "ENG", 2, "+1.23E+03"},
        {0.0123, "ENG", 1, "+12.E-03"},
        {123456, "ENG", 9, "+123.4560000E+03"},
        {1e15, "ENG", 15, "+1.00000000000E+15"},
        {0.000123456, "ENG", 4, "+123,46E-06", 10, true},
        {12345.678, "ENG", 4, "+12,346E+03", 10, true},
        // SCI rounding carries into the exponent.
        {9.99996, "SCI", 4, "+1.0000E+01"},
        {-0.000123456, "SCI", 4, "-1.2346E-04"},
        {0.000123456, "SCI", 0, "+1.E-04"},
        {123456.789123, "SCI", 9, "+1.234567891E+05"},
        // FIX narrows the decimals to the display width; FIX 0 of values at and above 1.
        {123456789.123, "FIX", 4, "+123,456,789.1"},
        {-1234567.5, "FIX", 4, "-1,234,567.500"},
        {1.0, "FIX", 0, "+1."},
        {0.99, "FIX", 1, "+1.0"},
        {123456789012345.0, "FIX", 4, "+123,456,789,012,345.0", 16},
        // ALL cuts decimals to the width and drops trailing zeros, keeping the separator.
        {1234567.125, "ALL", 9, "+1,234,567.125"},
        {123456789.125, "ALL", 9, "+123,456,789.1"},
        {100, "ALL", 4, "+100."},
        {0.10000000001, "ALL", 9, "+0.1"},
        {1.05, "ALL", 1, "+1.1"},
        {1234.5, "ALL", 4, "+1.234,5", 10, true},
    });
}

// Every format rounds the shortest decimal of the double, half away from zero at its last shown digit:
// the number as keyed, not its binary expansion. These once encoded rounding on the exact binary value
// (1.45 showed 1.4 and 2.675 showed 2.67 in SCI 2); a keyed half now rounds up in every format.
TEST_F(FormatTest, RoundingFollowsTheShortestDecimal) {
    expectDisplays({
        {0.125, "SCI", 1, "+1.3E-01"},  // exact tie: away from zero
        {0.375, "ALL", 2, "+0.38"},     // exact tie
        {1.45, "ALL", 1, "+1.5"},       // 1.4499999999999999556 in binary
        {1.55, "ALL", 1, "+1.6"},       // 1.5500000000000000444
        {2.675, "SCI", 2, "+2.68E+00"}, // 2.67499999999999982236431605997495353221893310546875
        {1.0000000000000002, "SCI", 15, "+1.000000000000000E+00"},
    });
}

// A hundredth of the last decimal is no longer added before FIX rounds: values below a half round down in
// FIX as in the other formats, and FIX, SCI, ENG and ALL agree on a keyed half.
TEST_F(FormatTest, EveryFormatRoundsAtItsLastShownDigit) {
    expectDisplays({
        {12.49, "FIX", 0, "+12."},
        {99.4999, "FIX", 0, "+99."},
        {2.6749, "FIX", 2, "+2.67"},
        {2.000049, "FIX", 4, "+2.0000"},
        {2.00005, "FIX", 4, "+2.0001"},
        {2.675, "FIX", 2, "+2.68"},
        {2.675, "SCI", 2, "+2.68E+00"},
        {2.675, "ENG", 2, "+2.68E+00"},
        {2.675, "ALL", 2, "+2.68"},
        {-2.675, "FIX", 2, "-2.68"},
        {-2.5, "FIX", 0, "-3."},
        {1.005, "FIX", 2, "+1.01"}, // 1.00499999999999989 in binary
        {1.0049999, "FIX", 2, "+1.00"},
        {1.0050001, "FIX", 2, "+1.01"},
        {0.12345, "FIX", 4, "+0.1235"},
        {0.1234499999, "FIX", 4, "+0.1234"},
        {1234567.8905, "FIX", 4, "+1,234,567.891"}, // cut to the width, rounded at the third decimal
        {1234567.8904999, "FIX", 4, "+1,234,567.890"},
        {99.95, "FIX", 1, "+100.0"},
        {0.0001, "FIX", 4, "+0.0001"},
        {0.00015, "FIX", 4, "+0.0002"},
        {0.000149999, "FIX", 4, "+0.0001"},
        // ENG rounds the keyed mantissa whether or not its exponent moves.
        {1234.5, "ENG", 3, "+1.235E+03"},
        {12345.5, "ENG", 4, "+12.346E+03"},
        {0.0012345, "ENG", 3, "+1.235E-03"},
        {0.012345, "ENG", 3, "+12.35E-03"},
        {0.12345, "ENG", 3, "+123.5E-03"},
        {999.95, "ENG", 3, "+1.000E+03"},
        {999.949, "ENG", 3, "+999.9E+00"},
        // Beyond eleven decimals ENG rounds the number itself at the eleventh.
        {1.234567890125, "ENG", 13, "+1.23456789013E+00", 16},
        {1.234567890124999, "ENG", 13, "+1.23456789012E+00", 16},
        {12.5, "ALL", 0, "+13."},
        {1234.5, "ALL", 0, "+1,235."},
        {1.999995, "ALL", 5, "+2."},
        // SCI carries into the exponent from a keyed half.
        {9.9995, "SCI", 3, "+1.000E+01"},
        {9.99949, "SCI", 3, "+9.999E+00"},
    });
}

// A half of the last shown digit at every count of decimals that a keyed number can carry (15 significant
// digits), and a hair above and below it.
TEST_F(FormatTest, HalvesAtEveryDecimalCount) {
    constexpr int64_t kWidth = 16;
    auto expectText = [](double x, const char* mode, int64_t decs, const std::string& expected) {
        applySettings({x, mode, decs, "", kWidth});
        SCOPED_TRACE(::testing::Message() << "x=" << Global_Methods::xStr(x) << " " << mode << " " << decs);
        EXPECT_EQ(Global_Methods::Display(x), expected);
    };
    for (int64_t decs = 0; decs <= 13; ++decs) {
        const std::string zeros(static_cast<size_t>(decs), '0');
        const std::string up = decs == 0 ? "2." : "1." + zeros.substr(1) + "1";
        const std::string down = "1." + zeros;
        const double half = Util::val("1." + zeros + "5");
        expectText(half, "FIX", decs, "+" + up);
        expectText(-half, "FIX", decs, "-" + up);
        expectText(half, "ALL", decs, "+" + up);
        expectText(half, "SCI", decs, "+" + up + "E+00");
        if (decs <= 11) expectText(half, "ENG", decs, "+" + up + "E+00");
        if (decs > 12) continue;
        const bool room = decs <= 10; // digits left for a longer hair
        const double below = Util::val("1." + zeros + (room ? "4999" : "49"));
        const double above = Util::val("1." + zeros + (room ? "5001" : "51"));
        expectText(above, "FIX", decs, "+" + up);
        expectText(below, "FIX", decs, "+" + down);
        expectText(below, "ALL", decs, "+1.");
        expectText(above, "SCI", decs, "+" + up + "E+00");
        expectText(below, "SCI", decs, "+" + down + "E+00");
        if (decs <= 11) expectText(below, "ENG", decs, "+" + down + "E+00");
    }
}

TEST_F(FormatTest, UnknownFormatIsRepairedToFix) {
    S::fixMode = "XYZ";
    EXPECT_EQ(Global_Methods::Display(1234.5), "+1,234.5000");
    EXPECT_EQ(S::fixMode, "FIX");
}

TEST_F(FormatTest, OverflowTextSetsFlagNineAndKeepsTheSign) {
    struct Case {
        double x;
        int64_t digits;
        bool commaDecimal;
        const char* expected;
    };
    const Case cases[] = {
        {9.9999999996e99, 10, false, "+9.999999E+99"}, // overflows through the probe's rounding
        {1e100, 10, false, "+9.999999E+99"},
        {-1e250, 10, false, "-9.999999E+99"},
        {1e100, 12, false, "+9.99999999E+99"},
        {1e100, 10, true, "+9,999999E+99"},
        // A value that is not finite shows as overflow instead of garbage.
        {std::numeric_limits<double>::infinity(), 10, false, "+9.999999E+99"},
        {-std::numeric_limits<double>::infinity(), 10, false, "-9.999999E+99"},
        {std::numeric_limits<double>::quiet_NaN(), 10, false, "+9.999999E+99"},
        {-std::numeric_limits<double>::quiet_NaN(), 10, false, "+9.999999E+99"},
    };
    for (const char* mode : {"FIX", "SCI", "ENG", "ALL"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << mode << " x=" << c.x << " digits " << c.digits);
            S::fixMode = mode;
            S::nDigits = c.digits;
            S::decSep = c.commaDecimal ? "," : ".";
            S::thSep = c.commaDecimal ? "." : ",";
            Calculator::bFlag[9] = false;
            EXPECT_EQ(Global_Methods::Display(c.x), c.expected);
            EXPECT_TRUE(Calculator::bFlag[9]);
        }
    }
}

TEST_F(FormatTest, FormatRoutinesWriteNoSign) {
    S::nDecs = 2;
    EXPECT_EQ(Global_Methods::FormatFIX(1234.5), "1,234.50");
    EXPECT_EQ(Global_Methods::FormatSCI(1234.5), "1.23E+03");
    EXPECT_EQ(Global_Methods::FormatENG(1234.5), "1.23E+03");
    EXPECT_EQ(Global_Methods::FormatALL(1234.5), "1,234.5");
}

TEST(XStrTest, WorkedExamples) {
    struct Case {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {0, "+0.0E+00"},
        {1, "+1.0E+00"},
        {-2, "-2.0E+00"},
        {1234.5, "+1.2345E+03"},
        {1.0 / 3.0, "+3.333333333333333E-01"},
        {3.141592653589793, "+3.141592653589793E+00"},
        {6.02214076E+23, "+6.02214076E+23"},
        {-2.5E-7, "-2.5E-07"},
        {1E+100, "+1.0E+100"},
        {1E-300, "+1.0E-300"},
        {0.1, "+1.0E-01"},
        {2.0 / 3.0, "+6.666666666666666E-01"}, // 0.66666666666666662966,
        {1e23, "+9.999999999999999E+22"},      // 99999999999999991611392,
        {DBL_MAX, "+1.797693134862316E+308"},
        {-0.0, "+0.0E+00"},
        {std::numeric_limits<double>::infinity(), "+1.797693134862316E+308"},
        {-std::numeric_limits<double>::infinity(), "-1.797693134862316E+308"},
        {std::numeric_limits<double>::quiet_NaN(), "+0.0E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x=" << c.x);
        EXPECT_EQ(Global_Methods::xStr(c.x), c.expected);
    }
}

TEST_F(FormatTest, XStrIgnoresTheDisplaySeparators) {
    S::decSep = ",";
    S::thSep = ".";
    EXPECT_EQ(Global_Methods::xStr(1234567.5), "+1.2345675E+06");
}

// What is saved reads back as the stored value: 16 digits, the range ends, and non-finite values.
TEST(XStrTest, ReadsBackThroughTheLocaleFreeReader) {
    const double values[] = {0.0,           1.0, -2.5e-7, 1234.5,   1e100,  1e-300,           -1e-300,
                             6.02214076e23, 0.1, DBL_MAX, -DBL_MAX, 1e-307, 123456789012345.6};
    for (double v : values) {
        SCOPED_TRACE(::testing::Message() << "x=" << v);
        EXPECT_EQ(Util::val(Global_Methods::xStr(v)), v);
    }
    EXPECT_EQ(Util::val(Global_Methods::xStr(std::numeric_limits<double>::infinity())), DBL_MAX);
    EXPECT_EQ(Util::val(Global_Methods::xStr(-std::numeric_limits<double>::infinity())), -DBL_MAX);
    const double nanBack = Util::val(Global_Methods::xStr(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(nanBack, 0.0);
    EXPECT_FALSE(std::signbit(Util::val(Global_Methods::xStr(-0.0))));
    // 16 significant digits: the last bit of 1/3 is not kept, the text is.
    EXPECT_EQ(Global_Methods::xStr(Util::val(Global_Methods::xStr(1.0 / 3.0))), "+3.333333333333333E-01");
}

TEST(DecimalTextTest, Primitives) {
    EXPECT_EQ(DecimalText::group3("1", ","), "1");
    EXPECT_EQ(DecimalText::group3("123", ","), "123");
    EXPECT_EQ(DecimalText::group3("1234", ","), "1,234");
    EXPECT_EQ(DecimalText::group3("1234567", "."), "1.234.567");
    EXPECT_EQ(DecimalText::exponentText(0, 2), "+00");
    EXPECT_EQ(DecimalText::exponentText(-7, 2), "-07");
    EXPECT_EQ(DecimalText::exponentText(-300, 2), "-300");
    EXPECT_EQ(DecimalText::exponentText(5, 3), "+005");
    EXPECT_EQ(DecimalText::fixed(999.996, 2), "1000.00");
    EXPECT_EQ(DecimalText::fixed(0.4, 0), "0.");
    EXPECT_EQ(DecimalText::fixed(0.5, 0), "1.");
    const auto s = DecimalText::scientific(9.9999999996e99, 10);
    EXPECT_EQ(s.digits, "1000000000");
    EXPECT_EQ(s.exponent, 100);
    const auto sub = DecimalText::scientific(5e-324, 3);
    EXPECT_EQ(sub.digits, "494");
    EXPECT_EQ(sub.exponent, -324);
}

// The shortest decimal is the number as keyed; rounding it carries through every digit.
TEST(DecimalTextTest, ShortestDecimalAndItsRounding) {
    using DecimalText::roundFixed;
    using DecimalText::roundSignificant;
    using DecimalText::shortest;
    EXPECT_EQ(shortest(2.675).digits, "2675");
    EXPECT_EQ(shortest(2.675).exponent, 0);
    EXPECT_EQ(shortest(0.1 + 0.2).digits, "30000000000000004");
    EXPECT_EQ(shortest(1200).digits, "12");
    EXPECT_EQ(shortest(1200).exponent, 3);
    EXPECT_EQ(shortest(0).digits, "0");
    EXPECT_EQ(shortest(5e-324).exponent, -324);
    EXPECT_EQ(roundFixed(shortest(999.996), 2), "1000.00");
    EXPECT_EQ(roundFixed(shortest(0.4), 0), "0.");
    EXPECT_EQ(roundFixed(shortest(0.5), 0), "1.");
    EXPECT_EQ(roundFixed(shortest(0.0005), 3), "0.001");
    EXPECT_EQ(roundFixed(shortest(0.00049), 3), "0.000");
    EXPECT_EQ(roundFixed(shortest(0.00004), 3), "0.000");
    EXPECT_EQ(roundFixed(shortest(1200), 1), "1200.0");
    EXPECT_EQ(roundFixed(shortest(0), 2), "0.00");
    const auto up = roundSignificant(shortest(9.9999999995e99), 10);
    EXPECT_EQ(up.digits, "1000000000");
    EXPECT_EQ(up.exponent, 100);
    const auto padded = roundSignificant(shortest(1.5), 4);
    EXPECT_EQ(padded.digits, "1500");
    EXPECT_EQ(padded.exponent, 0);
    EXPECT_EQ(roundSignificant(shortest(0), 3).digits, "000");
}
