/*
 * Checks both directions of clipboard number text: copyText turns a double into text, and parse
 * turns text into an optional double. The copy ignores the locale, while parse takes a plain
 * number with a point and also the forms of the default locale and of the calculator's decSep and
 * thSep. Those settings are process-wide, so the tests that change them set them back at their
 * end.
 */
#include "face/clip_number.h"

#include "ground/settings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(ClipNumber, CopyIsShortestRoundTripWithPoint) {
    // A default-constructed QLocale takes the current default, which keeps it for the restore
    // below. A failed EXPECT does not leave the test, so the restore is still reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        double v;
        const char* text;
    } rows[] = {{0.1, "0.1"},
                {-2.0, "-2"},
                {1.5, "1.5"},
                {1e300, "1e+300"},
                {0.30000000000000004, "0.30000000000000004"},
                {std::numeric_limits<double>::infinity(), "1.7976931348623157e+308"},
                {std::nan(""), "0"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ClipNumber::copyText(r.v), QString::fromLatin1(r.text));
        // Infinity is copied as the largest finite double and NaN as 0, so neither can come back
        // as itself.
        if (std::isfinite(r.v)) {
            EXPECT_EQ(ClipNumber::parse(ClipNumber::copyText(r.v)), r.v);
        }
    }
    QLocale::setDefault(saved);
}

TEST(ClipNumber, ParseTakesOneFiniteNumberOnly) {
    // Blanks and a newline around the number are dropped, but a blank inside refuses the text.
    // 1e999 is refused because it overflows a double.
    const struct {
        const char* text;
        std::optional<double> v;
    } rows[] = {{"1.5", 1.5},          {"  -2e3 \n", -2000.0},      {"+7", 7.0},
                {"", std::nullopt},    {"   ", std::nullopt},       {"inf", std::nullopt},
                {"nan", std::nullopt}, {"-Infinity", std::nullopt}, {"1.5abc", std::nullopt},
                {"abc", std::nullopt}, {"1e999", std::nullopt},     {"0x10", std::nullopt},
                {"1 2", std::nullopt}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ClipNumber::parse(QString::fromUtf8(r.text)), r.v);
    }
}

TEST(ClipNumber, ParseFallsBackToLocaleThenDecimalSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ClipNumber::parse("2,5"), 2.5);
    // The C locale has a point as its decimal sign, so from here 3,25 can be read through decSep
    // alone.
    QLocale::setDefault(QLocale::c());
    Settings_Vars::decSep = ",";
    EXPECT_EQ(ClipNumber::parse("3,25"), 3.25);
    EXPECT_EQ(ClipNumber::parse("3,25,1"), std::nullopt);
    Settings_Vars::decSep = ".";
    // With the point as decSep the comma is no decimal sign, and two digits after it make no
    // thousands group.
    EXPECT_EQ(ClipNumber::parse("3,25"), std::nullopt);
    QLocale::setDefault(saved);
}

// The display groups thousands with the separator that is not the decimal point; such a text pastes back.
// Only groups of exactly three, after a first of one to three digits, with the calculator's two separators.
TEST(ClipNumber, ParseTakesThousandsGroupedByTheCalculatorsSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const struct {
        const char* decSep;
        const char* text;
        std::optional<double> v;
    } rows[] = {{".", "1,234.5", 1234.5},
                {".", "-12,345,678.25", -12345678.25},
                {".", "+8,888,888,888,888.000", 8888888888888.0},
                {".", "1,234", 1234.0},
                {".", " 999,000.5 ", 999000.5},
                {",", "1.234,5", 1234.5},
                {",", "-1.000.000", -1000000.0},
                {",", "1.234", 1.234}, // a plain number with a point reads as such first
                {".", "1,23.5", std::nullopt},
                {".", "1,2345.5", std::nullopt},
                {".", "1234,567.5", std::nullopt},
                {".", ",234.5", std::nullopt},
                {".", "1,234,", std::nullopt},
                {".", "1,,234", std::nullopt},
                {".", "1,234.5.6", std::nullopt},
                {".", "1,234.5e3", std::nullopt},
                {".", "1.234,5", std::nullopt},
                {",", "1,234.5", std::nullopt},
                {",", "1.23,5", std::nullopt},
                {".", "1 234.5", std::nullopt}};
    for (const auto& r : rows) {
        // The separator is part of the trace because a text can appear under both settings:
        // 1,234.5 is 1234.5 with a decimal point and refused with a decimal comma.
        SCOPED_TRACE(std::string(r.decSep) + " " + r.text);
        Settings_Vars::decSep = r.decSep;
        Settings_Vars::thSep = std::string(r.decSep) == "." ? "," : ".";
        EXPECT_EQ(ClipNumber::parse(QString::fromUtf8(r.text)), r.v);
    }
    Settings_Vars::decSep = ".";
    Settings_Vars::thSep = ",";
    QLocale::setDefault(saved);
}

} // namespace
