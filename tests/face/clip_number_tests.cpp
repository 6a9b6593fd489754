#include "face/clip_number.h"

#include "engine/settings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(ClipNumber, CopyIsShortestRoundTripWithPoint) {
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
        if (std::isfinite(r.v)) {
            EXPECT_EQ(ClipNumber::parse(ClipNumber::copyText(r.v)), r.v);
        }
    }
    QLocale::setDefault(saved);
}

TEST(ClipNumber, ParseTakesOneFiniteNumberOnly) {
    const struct {
        const char* text;
        std::optional<double> v;
    } rows[] = {{"1.5", 1.5},          {"  -2e3 \n", -2000.0},      {"+7", 7.0},
                {"", std::nullopt},    {"   ", std::nullopt},       {"inf", std::nullopt},
                {"nan", std::nullopt}, {"-Infinity", std::nullopt}, {"1.5abc", std::nullopt},
                {"abc", std::nullopt}, {"1e999", std::nullopt},     {"0x10", std::nullopt},
                {"1 2", std::nullopt}, {"1,000.5", std::nullopt}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ClipNumber::parse(QString::fromUtf8(r.text)), r.v);
    }
}

TEST(ClipNumber, ParseFallsBackToLocaleThenDecimalSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ClipNumber::parse("2,5"), 2.5);
    QLocale::setDefault(QLocale::c());
    Settings_Vars::decSep = ",";
    EXPECT_EQ(ClipNumber::parse("3,25"), 3.25);
    EXPECT_EQ(ClipNumber::parse("3,25,1"), std::nullopt);
    Settings_Vars::decSep = ".";
    EXPECT_EQ(ClipNumber::parse("3,25"), std::nullopt);
    QLocale::setDefault(saved);
}

} // namespace
