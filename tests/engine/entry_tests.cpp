/*
 * Presses number-entry keys and compares the globals they change: the entry text editNum, the
 * display line dspLine, the stack, the lift flag bLift, the entry flag bEdit and the marker
 * LastFn. A small character alphabet is mapped to the key handlers, so a test string reads as the
 * keys of one session. That state is shared, so tests that loop over cases reset it on each pass,
 * and others set single globals by hand to start from a chosen point. Sounds and printed rows are
 * read back from the recording host. Later tests take CHS and the back-arrow outside an entry,
 * over matrices and in program mode.
 */
#include "engine/entry.h"

#include "dispatch/calculator_reset.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cmath>
#include <string>

using namespace Calculator;
using TestSupport::EngineTest;

class EntryTest : public EngineTest {};
using TestSupport::TapeRow;

namespace {

// Presses a sequence of entry keys: digits, '.' (point), 'E' (EEX), 'C' (CHS), '<' (back-arrow), 'N' (ENTER).
void press(std::string_view keys) {
    for (char k : keys) {
        switch (k) {
        case '.': Key48(); break;
        case 'E': Key26(); break;
        case 'C': Key16(); break;
        case '<': DelDigit(); break;
        case 'N': Key36(); break;
        // A character without a case of its own ends up here, so a typo in a key string is passed
        // to Key0_9 as if it were a digit.
        default: Key0_9(std::string(1, k)); break;
        }
    }
}

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// Counts only the entries whose first field is -1, so other sounds in the list do not change the
// number of refusals.
int errorSounds(const TestSupport::RecorderHost& h) {
    int n = 0;
    for (const auto& s : h.sounds)
        if (s.first == -1) ++n;
    return n;
}

// One row of the table: keys in the alphabet of press(), then what editNum, dspLine and X must
// hold afterwards. "12345678901" has refused = 1, because just its eleventh digit is turned away.
struct EntryCase {
    const char* keys;
    std::string entry;
    std::string display;
    double x;
    int refused; // error sounds expected
};

} // namespace

// Entry text, display string and X for key sequences, with 10 digits, "." and ",".
TEST_F(EntryTest, EntryBuildsTextDisplayAndValue) {
    // The displays fill 12 places, thousands separators not counted: the sign, ten digits and the
    // point. "+7." takes 3 and gets 9 blanks; "+1." with an exponent gets 6, since "+00" takes 3
    // more. Two rows are longer: the entry that is only a sign shows 13 places, and ten whole
    // digits with an exponent show 15.
    const EntryCase cases[] = {
        {"7", "+7", "+7." + blanks(9), 7, 0},
        {"1234.5", "+1234.5", "+1,234.5" + blanks(5), 1234.5, 0},
        {".", "+0.", "+0." + blanks(9), 0, 0},
        {"12C", "-12", "-12." + blanks(8), -12, 0},
        {"E", "+1.E+00", "+1." + blanks(6) + "+00", 1, 0},
        {"1.5E7C", "+1.5E-07", "+1.5" + blanks(5) + "-07", 1.5e-7, 0},
        // The eleventh digit is refused; the sign counts, so "+1234567890" is full.
        {"12345678901", "+1234567890", "+1,234,567,890.", 1234567890, 1},
        // The "0" of "+0." counts as a digit: nine decimals, the tenth refused.
        {".1234567890", "+0.123456789", "+0.123456789", 0.123456789, 1},
        // EEX while keying appends "E+00"; the exponent digits shift left.
        {"1E234", "+1E+34", "+1." + blanks(6) + "+34", 1e34, 0},
        {"12CC", "+12", "+12." + blanks(8), 12, 0},
        // CHS after EEX changes the exponent's sign, not the mantissa's.
        {"12E5C", "+12E-05", "+12." + blanks(5) + "-05", 12e-5, 0},
        // A negative zero is not below 0: no minus sign until a digit makes the value negative.
        {".C", "-0.", "+0." + blanks(9), 0, 0},
        {".C5", "-0.5", "-0.5" + blanks(8), -0.5, 0},
        // EEX after ten mantissa digits: the fraction shows only what fits before the exponent.
        {"1.234567891E", "+1.234567891E+00", "+1.234567+00", 1.234567891, 0},
        {"1234567890E", "+1234567890E+00", "+1,234,567,890.+00", 1234567890, 0},
        // A second point, a point after EEX, a second EEX: refused.
        {"1.2.", "+1.2", "+1.2" + blanks(8), 1.2, 1},
        {"1E.", "+1E+00", "+1." + blanks(6) + "+00", 1, 1},
        {"1EE", "+1E+00", "+1." + blanks(6) + "+00", 1, 1},
        // The exponent takes any number of digits; only the last two stay.
        {"1E98765", "+1E+65", "+1." + blanks(6) + "+65", 1e65, 0},
        // Back-arrow in the exponent shifts right, "-00" becomes "+00", "+00" goes.
        {"1.5E7C<", "+1.5E-00", "+1.5" + blanks(5) + "-00", 1.5, 0},
        {"1.5E7C<<", "+1.5E+00", "+1.5" + blanks(5) + "+00", 1.5, 0},
        {"1.5E7C<<<", "+1.5", "+1.5" + blanks(8), 1.5, 0},
        {"1.5E7C<<<<", "+1.", "+1." + blanks(9), 1, 0},
        {"1.5E7C<<<<<", "+1", "+1." + blanks(9), 1, 0},
        {"1.5E7C<<<<<<", "+", "+0." + blanks(10), 0, 0},
        {"1E57<", "+1E+05", "+1." + blanks(6) + "+05", 1e5, 0},
        {"1E57C<", "+1E-05", "+1." + blanks(6) + "-05", 1e-5, 0},
        {"1E7C<", "+1E-00", "+1." + blanks(6) + "-00", 1, 0},
        {"12<", "+1", "+1." + blanks(9), 1, 0},
        {"1.<", "+1", "+1." + blanks(9), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Without the reset the next keys would be added to the live entry of the case before. The
        // recorded sounds are emptied too, so that each case counts its own refusals.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.sounds.clear();
        press(c.keys);
        // The entry must still be live in all cases, even where back-arrow has removed the last
        // digit and left just the sign.
        EXPECT_TRUE(bEdit);
        EXPECT_EQ(editNum, c.entry);
        EXPECT_EQ(dspLine, c.display);
        EXPECT_DOUBLE_EQ(Stk[kX].re, c.x);
        EXPECT_EQ(errorSounds(host), c.refused);
    }
}

TEST_F(EntryTest, EntryDisplayUsesTheChosenSeparators) {
    Settings_Vars::decSep = ",";
    Settings_Vars::thSep = ".";
    // The separators change the display, not the keys: the point key still starts the decimals,
    // and 1234.5 is shown as +1.234,5.
    press("1234.5");
    EXPECT_EQ(dspLine, "+1.234,5" + blanks(5));
}

TEST_F(EntryTest, EntryDisplayFollowsTheDigitCount) {
    Settings_Vars::nDigits = 12;
    press("1.5E7");
    // Twelve digits widen the field from 12 to 14 places: "+1.5" takes 4, the blanks 7 and "+07"
    // 3.
    EXPECT_EQ(dspLine, "+1.5" + blanks(7) + "+07");
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    // Set again after the reset, because the second half needs twelve digits whatever the reset
    // does to the settings.
    Settings_Vars::nDigits = 12;
    press("123456789012");
    EXPECT_EQ(editNum, "+123456789012");
    EXPECT_EQ(dspLine, "+123,456,789,012.");
}

TEST_F(EntryTest, RefusedKeysPlayTheErrorSoundWhateverTheSwitches) {
    Settings_Vars::bEffSnd = false;
    Settings_Vars::bClickSnd = false;
    press("1..");
    // The size is asserted before the list is indexed. Of the two points in "1.." only the second
    // is refused, which gives one sound.
    ASSERT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0].first, -1);
}

TEST_F(EntryTest, RefusedDigitChangesNothing) {
    press("1234567890");
    LastFn = "42";
    // An accepted digit enables lift and rebuilds dspLine, so a false bLift and a made-up display
    // text show whether the refused digit got that far.
    bLift = false;
    const RegStruct x = Stk[kX];
    dspLine = "untouched";
    Key0_9("1");
    EXPECT_EQ(editNum, "+1234567890");
    EXPECT_EQ(Stk[kX], x);
    EXPECT_EQ(LastFn, "42");
    EXPECT_FALSE(bLift);
    EXPECT_EQ(dspLine, "untouched");
}

// A refused point differs from a refused digit or a second EEX: it leaves the entry text alone but
// still goes on to the redisplay and to enabling lift.
TEST_F(EntryTest, RefusedPointStillRedisplaysAndEnablesLift) {
    press("1.");
    bLift = false;
    dspLine = "stale";
    Key48();
    EXPECT_TRUE(bLift);
    EXPECT_EQ(dspLine, "+1." + blanks(9));
}

// The key still counts as refused, as the "1EE" row of the table expects with its one error sound;
// what stays untouched is the calculator state.
TEST_F(EntryTest, SecondEexChangesNothingAtAll) {
    press("1E");
    dspLine = "stale";
    bLift = false;
    Key26();
    EXPECT_EQ(editNum, "+1E+00");
    EXPECT_EQ(dspLine, "stale");
    EXPECT_FALSE(bLift);
}

TEST_F(EntryTest, NewEntryLiftsTheStackAndClearsTheImaginaryPart) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Stk[kY] = Real(2);
    Stk[kZ] = Real(1);
    bLift = true;
    // With lift on, the stack moves up before the digit is stored: 3+4i goes to Y, 2 to Z and 1 to
    // T. X then starts as a fresh real number, so the 4 does not stay behind in it.
    press("5");
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 3, 4}));
    EXPECT_EQ(Stk[kZ], Real(2));
    EXPECT_EQ(Stk[kT], Real(1));
    EXPECT_TRUE(bLift);
}

TEST_F(EntryTest, DigitAfterEnterReplacesXWithoutLifting) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Stk[kY] = Real(9);
    // ENTER itself lifts once, which copies 3+4i to Y and moves the 9 to Z. The digit must not
    // lift again, or the 9 would leave Z. ENTER's marker in LastFn makes the digit drop the
    // imaginary part, and the digit then clears it.
    Key36();
    press("5");
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 3, 4}));
    EXPECT_EQ(Stk[kZ], Real(9));
    EXPECT_EQ(LastFn, "");
}

// After CLx in complex mode the keyed number replaces only the real part.
TEST_F(EntryTest, DigitWithoutLiftKeepsTheImaginaryPart) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    bLift = false;
    LastFn.clear();
    press("5");
    EXPECT_EQ(Stk[kX], (RegStruct{"r", 5, 4}));
}

TEST_F(EntryTest, ImaginaryPartClearedAfterSumMarkers) {
    for (const char* marker : {"36", "49", "43|49"}) {
        SCOPED_TRACE(marker);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Stk[kX] = RegStruct{"c", 3, 4};
        bLift = false;
        LastFn = marker;
        // Lift is off, so the 4 is not cleared by a lift here but because of the marker in LastFn.
        // With an empty LastFn, as in the test above, it would stay.
        press("5");
        EXPECT_EQ(Stk[kX], Real(5));
    }
}

TEST_F(EntryTest, SumMarkerSurvivesNumberEntry) {
    LastFn = "49";
    bLift = false;
    // One string runs through digits, point, EEX, CHS and back-arrow, and "49" must outlast them
    // all.
    press("12.5E1C<C");
    EXPECT_EQ(LastFn, "49");
    LastFn = "49";
    // Ending the entry by hand lets the point, and below it EEX, be tried as the first key of a
    // new entry as well.
    bEdit = false;
    press(".");
    EXPECT_EQ(LastFn, "49");
    bEdit = false;
    press("E");
    EXPECT_EQ(LastFn, "49");
}

TEST_F(EntryTest, EntryKeysClearOrSetThePendingMarker) {
    LastFn = "36";
    bLift = false;
    // The point replaces "36" with its own "48", and the next digit clears that. An EEX that opens
    // an entry clears the marker at once.
    press(".");
    EXPECT_EQ(LastFn, "48");
    press("5");
    EXPECT_EQ(LastFn, "");
    bEdit = false;
    LastFn = "36";
    press("E");
    EXPECT_EQ(LastFn, "");
}

// After ENTER the point starts an entry from 0 over the duplicated value: tag and imaginary part stay
// until a digit makes X real.
TEST_F(EntryTest, PointAfterEnterKeepsTagAndImaginaryPart) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Key36();
    press(".");
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 0, 4}));
    EXPECT_EQ(Stk[kY], (RegStruct{"c", 3, 4}));
    // The point has replaced ENTER's marker, so this digit keeps the 4, unlike a digit keyed
    // straight after ENTER. The entry is now "+0.5", hence 0.5 with the tag "r".
    press("5");
    EXPECT_EQ(Stk[kX], (RegStruct{"r", 0.5, 4}));
}

TEST_F(EntryTest, EexAfterEnterStartsFromOne) {
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Key36();
    // EEX without a mantissa supplies a 1, so X is 1 before an exponent is keyed; the 3 then makes
    // it 1E+03, or 1000.
    press("E");
    EXPECT_EQ(Stk[kX], (RegStruct{"c", 1, 4}));
    press("3");
    EXPECT_EQ(Stk[kX], (RegStruct{"r", 1000, 4}));
}

TEST_F(EntryTest, PointOrEexWithLiftLiftsTheStack) {
    Stk[kX] = Real(7);
    bLift = true;
    press(".5");
    EXPECT_EQ(Stk[kY], Real(7));
    EXPECT_DOUBLE_EQ(Stk[kX].re, 0.5);
    Key36();
    Stk[kX] = Real(8);
    bLift = true;
    // ENTER leaves lift off, so lift is switched on by hand above, and bEdit is cleared so that
    // EEX opens a new entry.
    bEdit = false;
    press("E");
    EXPECT_EQ(Stk[kY], Real(8));
    EXPECT_EQ(Stk[kX].re, 1);
}

// A number keyed over a matrix descriptor is a plain number, whichever key starts it.
TEST_F(EntryTest, EntryOverMatrixDescriptorGivesPlainNumber) {
    for (const char* keys : {".", "E", "5"}) {
        SCOPED_TRACE(keys);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.write('A') = Mtx(2, 3);
        Stk[kX] = RegStruct{"mA", 2, 3};
        bLift = false;
        press(keys);
        // ENTER copies X to Y, so a descriptor tag that outlived the entry would show up in both
        // levels.
        Key36();
        EXPECT_EQ(Stk[kX].Ty, "r");
        EXPECT_EQ(Stk[kY].Ty, "r");
        EXPECT_FALSE(Stk[kX].isMatrix());
    }
}

TEST_F(EntryTest, DigitOverMatrixDescriptorDropsTheColumnCount) {
    bFlag[8] = true;
    // A descriptor keeps its rows and columns where a number keeps its two parts. With no marker
    // in LastFn, the column count 3 would stay as an imaginary part, just as the 4 does for a
    // complex X, unless the digit treats descriptors separately.
    Stk[kX] = RegStruct{"mB", 2, 3};
    bLift = false;
    LastFn.clear(); // as after ENTER and FIX: no marker left
    press("5");
    EXPECT_EQ(Stk[kX], Real(5));
}

TEST_F(EntryTest, PointOverMatrixDescriptorIsRealZero) {
    Stk[kX] = RegStruct{"mB", 2, 3};
    bLift = false;
    press(".");
    EXPECT_EQ(Stk[kX], Real(0));
    press("25");
    EXPECT_EQ(Stk[kX], Real(0.25));
}

TEST_F(EntryTest, EexOverMatrixDescriptorIsRealOne) {
    Stk[kX] = RegStruct{"mB", 2, 3};
    bLift = false;
    press("E");
    EXPECT_EQ(Stk[kX], Real(1));
}

TEST_F(EntryTest, PointOverLiftedMatrixDescriptorKeepsItInY) {
    Stk[kX] = RegStruct{"mC", 1, 1};
    bLift = true;
    press(".");
    EXPECT_EQ(Stk[kY], (RegStruct{"mC", 1, 1}));
    EXPECT_EQ(Stk[kX], Real(0));
}

TEST_F(EntryTest, DigitsLeaveStackLiftEnabled) {
    Stk[kX] = Real(3);
    Key36();
    // If lift were already on here, the last check could not show that the digit enabled it.
    ASSERT_FALSE(bLift);
    press("4");
    EXPECT_TRUE(bLift);
}

TEST_F(EntryTest, EntryKeysPrintNothing) {
    // Printing is on, yet a number is printed only by the operation that ends its entry, not key
    // by key.
    Global_Variables::bPrint = true;
    press("12.5E3C<C");
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(EntryTest, ChsOnLiveEntryKeepsItLive) {
    Global_Variables::bPrint = true;
    Stk[kLastX] = Real(42);
    press("12");
    // The digits have enabled lift, so it is switched off to show that CHS within an entry just
    // edits the sign: lift, LastX and the tape stay as they are.
    bLift = false;
    Key16();
    EXPECT_TRUE(bEdit);
    EXPECT_FALSE(bLift);
    EXPECT_EQ(Stk[kX], Real(-12));
    EXPECT_EQ(Stk[kLastX], Real(42));
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(EntryTest, ChsWithoutEntryNegatesRealPartOnly) {
    Global_Variables::bPrint = true;
    bFlag[8] = true;
    Stk[kX] = RegStruct{"c", 3, 4};
    Stk[kLastX] = Real(42);
    LastFn = "36";
    bLift = false;
    // With no entry live, CHS is an operation of its own: it enables lift, clears the marker and
    // prints a row, but leaves LastX at 42.
    Key16();
    EXPECT_EQ(Stk[kX], (RegStruct{"c", -3, 4}));
    EXPECT_EQ(Stk[kLastX], Real(42));
    EXPECT_TRUE(bLift);
    EXPECT_EQ(LastFn, "");
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ CHS ]", "-3.0000+i•4.0000"}));
}

TEST_F(EntryTest, ChsOfZeroGivesNegativeZero) {
    Stk[kX] = Real(0);
    Key16();
    // -0.0 compares equal to 0, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(Stk[kX].re));
}

TEST_F(EntryTest, ChsNegatesMatrixEvenDuringEntry) {
    Global_Variables::bPrint = true;
    Mtx a(2, 2);
    a.v = {1, -2, 0, 4};
    Matrix.write('A') = a;
    Stk[kX] = RegStruct{"mA", 2, 2};
    bEdit = true; // as after a recall of the descriptor during entry
    Key16();
    // CHS changes the elements of matrix A, not the descriptor in X. The -0.0 in this list
    // compares equal to 0.0, so the sign of that element is not checked.
    EXPECT_EQ(Matrix['A'].v, (std::vector<double>{-1, 2, -0.0, -4}));
    EXPECT_EQ(Stk[kX], (RegStruct{"mA", 2, 2}));
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ CHS ]", "A 2, 2"}));
}

TEST_F(EntryTest, BackArrowWithoutEntryIsClx) {
    Global_Variables::bPrint = true;
    Stk[kX] = Real(5);
    Key36(); // prints its row
    host.rows.clear();
    // ENTER left lift off; it is switched on so that CLx can be seen to disable it.
    bLift = true;
    DelDigit();
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_FALSE(bLift);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0], (TapeRow{"[ CLX ] =", "+0.0000"}));
}

TEST_F(EntryTest, BackArrowOnSignOnlyEntryEndsItThroughClx) {
    press("5<");
    ASSERT_EQ(editNum, "+");
    ASSERT_TRUE(bEdit);
    // The first back-arrow removed the 5 but kept the entry live with its sign. With no digit left
    // to delete, the second one acts as CLx and ends the entry.
    DelDigit();
    EXPECT_FALSE(bEdit);
    EXPECT_FALSE(bLift);
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_EQ(dspLine, "+0.0000     ");
}

TEST_F(EntryTest, BackArrowLeavesTagLiftAndMarkerAlone) {
    press("12");
    Stk[kX].Ty = "c";
    bLift = false;
    LastFn = "42";
    DelDigit();
    EXPECT_EQ(Stk[kX].Ty, "c");
    EXPECT_FALSE(bLift);
    EXPECT_EQ(LastFn, "42");
}

// While the overflow flag is set, back-arrow only clears it: in an entry, in program mode, or with none.
TEST_F(EntryTest, BackArrowFirstClearsTheOverflowFlag) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        if (mode == 0) press("12");
        if (mode == 1) {
            bPrgMode = true;
            prgLine = 5;
            PrgLst[5] = "40";
        }
        if (mode == 2) Stk[kX] = Real(7);
        bFlag[9] = true;
        const std::string entry = editNum;
        DelDigit();
        EXPECT_FALSE(bFlag[9]);
        EXPECT_EQ(editNum, entry);
        EXPECT_EQ(PrgLst[5], mode == 1 ? "40" : "");
        EXPECT_EQ(prgLine, mode == 1 ? 5 : 0);
        EXPECT_EQ(Stk[kX].re, mode == 0 ? 12 : (mode == 2 ? 7 : 0));
    }
}

TEST_F(EntryTest, BackArrowInProgramModeDeletesTheLine) {
    Global_Variables::bPrint = true;
    bPrgMode = true;
    for (int i = 1; i <= 6; ++i)
        PrgLst[static_cast<size_t>(i)] = std::to_string(i);
    PrgLst[999] = "36";
    prgLine = 5;
    DelDigit();
    EXPECT_EQ(prgLine, 4);
    EXPECT_EQ(PrgLst[4], "4");
    EXPECT_EQ(PrgLst[5], "6");
    EXPECT_EQ(PrgLst[998], "36");
    EXPECT_EQ(PrgLst[999], "");
    EXPECT_EQ(dspLine, " 004-     4");
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(EntryTest, BackArrowInProgramModeAtLastLine) {
    bPrgMode = true;
    PrgLst[998] = "20";
    PrgLst[999] = "36";
    prgLine = 999;
    DelDigit();
    EXPECT_EQ(prgLine, 998);
    EXPECT_EQ(PrgLst[998], "20");
    EXPECT_EQ(PrgLst[999], "");
}

TEST_F(EntryTest, BackArrowInProgramModeOutsideMemoryShowsLineZero) {
    for (int64_t line : {int64_t{0}, int64_t{-1}, int64_t{1000}}) {
        SCOPED_TRACE(line);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        bPrgMode = true;
        PrgLst[1] = "40";
        prgLine = line;
        DelDigit();
        EXPECT_EQ(prgLine, 0);
        EXPECT_EQ(PrgLst[1], "40");
        EXPECT_EQ(dspLine, " 000");
    }
}

TEST_F(EntryTest, EntryIsEchoedByTheNextOperation) {
    Global_Variables::bPrint = true;
    press("12.5");
    Key36();
    ASSERT_EQ(host.rows.size(), 2u);
    // The finished number gets a row of its own with an empty key label, ahead of the row of the
    // operation that ended it.
    EXPECT_EQ(host.rows[0], (TapeRow{"", "+12.5000"}));
    EXPECT_EQ(host.rows[1], (TapeRow{"[ENTER]", "+12.5000"}));
}
