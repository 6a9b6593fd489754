/*
 * Pins the exact text, blanks included, that the engine builds for the display and for saved
 * values. A test writes the global state directly (stack, flags, matrices, program lines,
 * settings), calls a formatting function and compares strings: DisplayX and DisplayPrg leave
 * theirs in dspLine, while DspReg and toUTF8 return it. Tests that set no format expect four fixed
 * decimals and a decimal point, so they lean on the state the EngineTest fixture provides.
 */
#include "engine/display.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class DisplayTest : public EngineTest {};
namespace S = Settings_Vars;

namespace {

struct XCase {
    double x;
    const char* mode;
    int64_t decs;
    const char* expected;
    // Width in digit cells. The text fills the sign plus this many cells, and separators take
    // none: 1234.5 with four decimals uses 1 + 8 cells, so width 10 adds two blanks and width 12
    // adds four.
    int64_t digits = 10;
    bool commaDecimal = false;
};

} // namespace

TEST_F(DisplayTest, DisplayXLaysOutTheCells) {
    // A two-digit exponent with its sign takes the last three cells, so at width 10 a mantissa has
    // at most seven digits: 123456.789123 in SCI 9 keeps 1.234567 and drops the rest.
    const XCase cases[] = {
        {1234.5, "FIX", 4, "+1,234.5000  "},
        {-0.5, "FIX", 4, "-0.5000     "},
        {123456789.123, "FIX", 4, "+123,456,789.1"},
        {-1234567.5, "FIX", 4, "-1,234,567.500"},
        {6.02214076E+23, "FIX", 4, "+6.0221  +23"},
        {-0.000123456, "SCI", 4, "-1.2346  -04"},
        {0.000123456, "ENG", 4, "+123.46  -06"},
        {2.5, "ALL", 4, "+2.5        "},
        {1234.5, "FIX", 4, "+1,234.5000    ", 12},
        {1234567.891, "FIX", 4, "+1.234.567,891", 10, true},
        // The fraction is cut, not rounded: the display text is +1.234567891E+05.
        {123456.789123, "SCI", 9, "+1.234567+05"},
        {123456, "ENG", 9, "+123.4560+03"},
        // More integer digits than the width: no fraction, the string runs long.
        {9999999999.6, "FIX", 4, "+10,000,000,000."},
        {-1e-120, "FIX", 4, "-0.0000     "},
        {0, "ALL", 4, "+0.         "},
        {0, "SCI", 4, "+0.0000  +00"},
        {1e-5, "SCI", 4, "+1,0000  -05", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x=" << c.x << " " << c.mode << " " << c.decs << " digits "
                                          << c.digits << (c.commaDecimal ? " decSep ," : ""));
        // Every row assigns all five settings, so a width or separator from one row cannot leak
        // into the next.
        S::fixMode = c.mode;
        S::nDecs = c.decs;
        S::nDigits = c.digits;
        S::decSep = c.commaDecimal ? "," : ".";
        S::thSep = c.commaDecimal ? "." : ",";
        Stk[kX] = Real(c.x);
        DisplayX();
        EXPECT_EQ(dspLine, c.expected);
    }
}

TEST_F(DisplayTest, DisplayXShowsOverflowInEveryFormatAndSetsFlagNine) {
    for (const char* mode : {"FIX", "SCI", "ENG", "ALL"}) {
        SCOPED_TRACE(mode);
        S::fixMode = mode;
        // Cleared on each pass, or the flag set by the previous mode would satisfy the check
        // below.
        bFlag[9] = false;
        // Below 1E+100, but rounding to ten digits carries it to 1E+100, whose exponent no longer
        // fits in two digits.
        Stk[kX] = Real(9.9999999996E+99);
        DisplayX();
        EXPECT_EQ(dspLine, "+9.999999+99");
        EXPECT_TRUE(bFlag[9]);
        EXPECT_EQ(Stk[kX].re, 9.9999999996E+99); // the value itself is kept
    }
}

TEST_F(DisplayTest, DisplayXOfADescriptorShowsTheStoredMatrix) {
    Matrix.write('B') = Mtx(2, 3);
    // The 7, 7 differs from the stored 2 by 3, so the text shows which of the two was read.
    Stk[kX] = RegStruct{"mB", 7, 7};
    DisplayX();
    EXPECT_EQ(dspLine, "B 2, 3");
}

TEST_F(DisplayTest, DisplayXNeverShowsTheImaginaryPart) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 1.5, -2};
    DisplayX();
    EXPECT_EQ(dspLine, "+1.5000     ");
}

TEST_F(DisplayTest, DisplayPrgShowsLineAndKeyCodes) {
    // After the line number come a dash, or U, and six cells. Commas and points take no cell, and
    // one-digit codes between commas are padded to two. An empty step shows the number alone.
    const struct {
        const char* step;
        const char* expected;
    } cases[] = {
        {"", " 005"},
        {"5", " 005-     5"},
        {"36", " 005-    36"},
        {"44|1", " 005-  44 1"},
        {"44|.1", " 005-  44 .1"},
        {"43|12", " 005- 43 12"},
        {"U|44|11", " 005U 44 11"},
        {"42|7|4", " 005-42, 7, 4"},
        {"42|7|25", " 005-42, 7,25"},
        {"44|40|.1", " 005-44,40, .1"},
        {"42|21|11", " 005-42,21,11"},
        {"42|4|.1", " 005-42, 4, .1"}, // seven cells like every other step
        // Shapes no key sequence makes show a dash and six blanks, whatever their length.
        {"42|21|11|3", " 005-      "},
        {"123", " 005-      "},
        {"|", " 005-      "},
        {"||", " 005-      "},
        {"|||||", " 005-      "},
        {"4|2", " 005-      "},
        {"U|44|1", " 005-      "},
        {"abc|defg|h", " 005-      "},
        {"44|.12345678901234567890", " 005-      "}, // a point in a long field no longer fills the line
        {"42|4|..1", " 005-      "},
        {"22|\xff", " 005-      "}, // bytes that are no text never reach the display
        {"22|\xc3\xa9", " 005-      "},
    };
    prgLine = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        PrgLst[5] = c.step;
        DisplayPrg();
        EXPECT_EQ(dspLine, c.expected);
        EXPECT_EQ(prgLine, 5);
    }
    PrgLst[5] = std::string(5000, '|') + std::string(5000, '9');
    DisplayPrg();
    EXPECT_EQ(dspLine, " 005-      ");
}

TEST_F(DisplayTest, DisplayPrgMovesALineOutsideMemoryToZero) {
    // Line zero is empty, so the moved display is the bare number with no codes after it.
    PrgLst[0] = "";
    PrgLst[999] = "36";
    for (int64_t line :
         {int64_t{-1}, int64_t{1000}, int64_t{-1000000}, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(line);
        prgLine = line;
        DisplayPrg();
        EXPECT_EQ(dspLine, " 000");
        EXPECT_EQ(prgLine, 0);
    }
    prgLine = 999;
    DisplayPrg();
    EXPECT_EQ(dspLine, " 999-    36");
}

TEST_F(DisplayTest, DspRegOfNumbersAndComplexValues) {
    EXPECT_EQ(Global_Methods::DspReg(Real(1.5)), "+1.5000");
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"c", 1.5, -2}), "+1.5000"); // real mode: the tag plays no part
    bFlag[8] = true;
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"c", 1.5, -2}), "+1.5000-i\u20222.0000");
    EXPECT_EQ(Global_Methods::DspReg(Real(1.5)), "+1.5000+i\u20220.0000");
    // Each part is limited by itself: the real part stops at the largest displayable size while
    // the tiny imaginary part becomes zero.
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"c", -1e200, 1e-200}), "-9.999999E+99+i\u20220.0000");
    S::fixMode = "SCI";
    S::nDecs = 2;
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"c", -0.5, -0.25}), "-5.00E-01-i\u20222.50E-01");
}

TEST_F(DisplayTest, DspRegOfADescriptorUsesTheStoredMatrixOnly) {
    // No matrix is stored under A, so the size reads 0, 0 and the 4, 5 in the value is ignored.
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"mA", 4, 5}), "A 0, 0");
    Matrix.write('C') = Mtx(2, 3);
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"mC", 0, 0}), "C 2, 3");
    Matrix.write('D') = Mtx(0, 3);
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"mD", 1, 1}), "D 0, 3");
    bFlag[8] = true; // complex mode does not change a descriptor's text
    EXPECT_EQ(Global_Methods::DspReg(RegStruct{"mC", 0, 0}), "C 2, 3");
}

TEST_F(DisplayTest, SavedValueForm) {
    S::decSep = ","; // the saved form never follows the display separators
    S::thSep = ".";
    // Tag, real part and imaginary part are joined by bars. The mantissa keeps at least one
    // decimal, the exponent has at least two digits, 1e-300 survives with three, and negative zero
    // is written as plus zero.
    const struct {
        RegStruct v;
        const char* expected;
    } cases[] = {
        {Real(1234.5), "r|+1.2345E+03|+0.0E+00"},        {RegStruct{"c", 1, -2}, "c|+1.0E+00|-2.0E+00"},
        {RegStruct{"mB", 2, 3}, "mB|+2.0E+00|+3.0E+00"}, {RegStruct{}, "|+0.0E+00|+0.0E+00"},
        {Real(1e-300), "r|+1.0E-300|+0.0E+00"},          {RegStruct{"r", -0.0, -0.0}, "r|+0.0E+00|+0.0E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Global_Methods::toUTF8(c.v), c.expected);
    }
}
