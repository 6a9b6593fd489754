/*
 * Checks the text that Calculator::PrgToKeySeq returns for a stored step code, using tables of
 * codes and expected listings. A code is split at "|", and the tests are grouped by the number of
 * fields because the same number reads differently by position: "11" alone lists as the square
 * root key, while "42|11" lists as "[ f ][ A ]". The function is called with the code alone, and
 * no calculator state is set up first. Whole strings are compared, so the spaces inside and
 * between the brackets are part of what is checked.
 */
#include "engine/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    // A step that cannot be read is reported in the listing itself. The expected text is then
    // "Error", after any prefix already recognised, as in "[ f ]Error" for "42|99".
    std::string code;
    std::string listing;
};

void expectListings(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // All cases share one EXPECT_EQ line, so the trace is what tells which code failed.
        // EXPECT_EQ does not end the test, so the remaining cases still run.
        SCOPED_TRACE("code \"" + c.code + "\"");
        EXPECT_EQ(Calculator::PrgToKeySeq(c.code), c.listing);
    }
}

TEST(ListingTest, OneFieldStepsNameTheirKey) {
    expectListings({
        {"0", "[ 0 ]"},       {"7", "[ 7 ]"},       {"10", "[ \u00F7 ]"}, {"11", "[\u221Ax]"},
        {"12", "[e\u02E3]"},  {"13", "[10\u02E3]"}, {"14", "[y\u02E3]"},  {"15", "[1/X]"},
        {"16", "[CHS]"},      {"20", "[ x ]"},      {"23", "[SIN]"},      {"24", "[COS]"},
        {"25", "[TAN]"},      {"26", "[EXX]"},      {"30", "[ - ]"},      {"31", "[R/S]"},
        {"33", "[R\u2193]"},  {"34", "[X\u21C4Y]"}, {"36", "[ENTER]"},    {"40", "[ + ]"},
        {"48", "[ \u2022 ]"}, {"49", "[\u2211+]"},
    });
}

TEST(ListingTest, OneFieldReadsTheLeadingNumber) {
    // The number at the front decides the key, so "36abc" and "36.9" both read as 36 and list as
    // ENTER. If that number is a digit, the code's own text is shown instead, which is why "7.5"
    // keeps its fraction. "-10" is neither a digit nor a known key, and "1e400", too large for a
    // double, must give "Error" as well.
    expectListings({
        {"", ""},           // an empty line is no step, not an error
        {"7.5", "[ 7.5 ]"}, // a digit keeps the code as written
        {"36abc", "[ENTER]"},
        {"36.9", "[ENTER]"},
        {"99", "Error"},
        {"21", "Error"},
        {"-10", "Error"},
        {"A", "[ A ]"}, // no number reads as 0, a digit
        {"1e400", "Error"},
        {"nan", "[ nan ]"},
    });
}

TEST(ListingTest, TwoFieldShiftedFunctions) {
    // The first field picks the prefix, 42 for f and 43 for g, and the second is looked up in that
    // prefix's own table: 11 is A after 42 but x squared after 43. In "42|A" the second field
    // reads as 0 and so lists like "42|0", whereas a lone "A" keeps its own text.
    expectListings({
        {"42|0", "[ f ][X!]"},
        {"42|1", "[ f ][\u2192R]"},
        {"42|2", "[ f ][\u2192HMS]"},
        {"42|3", "[ f ][\u2192RAD]"},
        {"42|11", "[ f ][ A ]"},
        {"42|15", "[ f ][ E ]"},
        {"42|25", "[ f ][ I ]"},
        {"42|30", "[ f ][Re\u21C4Im]"},
        {"42|31", "[ f ][PSE]"},
        {"42|32", "[ f ]Clear [ \u2211 ]"},
        {"42|34", "[ f ]Clear [REG]"},
        {"42|36", "[ f ][RAN#]"},
        {"42|40", "[ f ][Py,x]"},
        {"42|44", "[ f ][FRAC]"},
        {"42|48", "[ f ][ \u00DD,r ]"},
        {"42|49", "[ f ][ L.R. ]"},
        {"42|99", "[ f ]Error"},
        {"42|A", "[ f ][X!]"},
        {"43|0", "[ g ][ \u1E8D ]"},
        {"43|1", "[ g ][\u2192P]"},
        {"43|2", "[ g ][\u2192H]"},
        {"43|3", "[ g ][\u2192DEG]"},
        {"43|7", "[ g ][DEG]"},
        {"43|8", "[ g ][RAD]"},
        {"43|9", "[ g ][GRAD]"},
        {"43|10", "[ g ][X\u2264Y?]"},
        {"43|11", "[ g ][ x\u00B2 ]"},
        {"43|12", "[ g ][LN]"},
        {"43|13", "[ g ][LOG]"},
        {"43|14", "[ g ][ % ]"},
        {"43|15", "[ g ][\u2206%]"},
        {"43|16", "[ g ][ABS]"},
        {"43|20", "[ g ][X=0?]"},
        {"43|23", "[ g ][SIN\u207B\u00B9]"},
        {"43|24", "[ g ][COS\u207B\u00B9]"},
        {"43|25", "[ g ][TAN\u207B\u00B9]"},
        {"43|26", "[ g ][ \u03C0 ]"},
        {"43|32", "[ g ][RTN]"},
        {"43|33", "[ g ][R\u2191]"},
        {"43|34", "[ g ][RND]"},
        {"43|35", "[ g ][CLX]"},
        {"43|36", "[ g ][LSTx]"},
        {"43|40", "[ g ][Cy,x]"},
        {"43|44", "[ g ][INT]"},
        {"43|48", "[ g ][ s ]"},
        {"43|49", "[ g ][\u2211-]"},
        {"43|4", "[ g ]Error"},
    });
}

TEST(ListingTest, TwoFieldBranchesAndStorage) {
    // Here the second field is an operand. Plain and dotted numbers pass through as written, while
    // key codes such as 11 and 25 turn into names. Which codes have names depends on the first
    // field: 24 becomes "[( i )]" after 44 but stays "24" after 32. An unknown first field gives a
    // bare "Error" with no prefix.
    expectListings({
        {"22|3", "[GTO] 3"},
        {"22|.3", "[GTO] .3"},
        {"22|11", "[GTO] [ A ]"},
        {"32|15", "[GSB] [ E ]"},
        {"32|25", "[GSB] [ I ]"},
        {"32|24", "[GSB] 24"},
        {"44|5", "[STO] 5"},
        {"45|.3", "[RCL] .3"},
        {"44|12", "[STO] [ B ]"},
        {"44|24", "[STO] [( i )]"},
        {"44|25", "[STO] [ I ]"},
        {"44|26", "[STO] [RESULT]"},
        {"45|36", "[RCL] [ RAN# ]"},
        {"45|49", "[RCL] 49"},
        {"99|1", "Error"},
        {"|", "Error"},
    });
}

TEST(ListingTest, ThreeFieldSteps) {
    // The third field is the operand of the function named by the first two. After 44, a middle
    // field of 10, 20, 30 or 40 names the arithmetic, so "44|40|24" lists a plus sign before the
    // operand, while in "44|16|12" the middle field leaves no text. A leading "U" adds "[USER]"
    // and moves the other fields along by one. An unknown HYP operand leaves the text ending in a
    // space, and 24 is spelled "[(i)]" here, without the inner spaces of the two-field form.
    expectListings({
        {"42|4|3", "[ f ][X\u21C4] 3"},
        {"42|5|.1", "[ f ][DSE] .1"},
        {"42|6|24", "[ f ][ISG] [(i)]"},
        {"42|7|25", "[ f ][FIX] [ I ]"},
        {"42|8|4", "[ f ][SCI] 4"},
        {"42|9|2", "[ f ][ENG] 2"},
        {"42|10|11", "[ f ][SOLVE] [ A ]"},
        {"42|16|3", "[ f ][MATRIX] 3"},
        {"42|20|.2", "[ f ][\u222By,x] .2"},
        {"42|21|11", "[ f ][ LBL ] [ A ]"},
        {"42|22|23", "[ f ][HYP] SIN"},
        {"42|22|24", "[ f ][HYP] COS"},
        {"42|22|25", "[ f ][HYP] TAN"},
        {"42|22|7", "[ f ][HYP] "},
        {"42|23|13", "[ f ][DIM] [ C ]"},
        {"42|26|14", "[ f ][RESULT] [ D ]"},
        {"42|99|1", "[ f ]Error"},
        {"43|4|8", "[ g ][SF] 8"},
        {"43|5|25", "[ g ][CF] [ I ]"},
        {"43|6|0", "[ g ][FS?] 0"},
        {"43|22|25", "[ g ][HYP\u207B\u00B9] TAN"},
        {"43|22|1", "[ g ][HYP\u207B\u00B9] "},
        {"43|30|3", "[ g ][TEST] 3"},
        {"43|7|1", "[ g ]Error"},
        {"44|10|5", "[STO] [ \u00F7 ] 5"},
        {"44|20|.5", "[STO] [ x ] .5"},
        {"44|30|25", "[STO] [ - ] [ I ]"},
        {"44|40|24", "[STO] [ + ] [(i)]"},
        {"44|43|11", "[STO] [ g ][ A ]"},
        {"44|16|12", "[STO] [ B ]"},
        {"45|43|24", "[RCL] [ g ][(i)]"},
        {"45|23|15", "[RCL] [ E ]"},
        {"U|44|24", "[USER][STO] [(i)]"},
        {"U|45|12", "[USER][RCL] [ B ]"},
        {"U|46|12", "[USER][ B ]"},
        {"22|1|1", "Error"},
        {"42|21|11|5", "[ f ][ LBL ] [ A ]"}, // only the first three fields count
        {"||", "Error"},
    });
}

} // namespace
