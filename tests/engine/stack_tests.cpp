/*
 * Drives the four-level stack through ENTER, roll down and exchange, and through the lift, drop
 * and end-of-entry helpers. The engine's state is global, so a test sets Stk, bLift, bEdit or
 * LastFn directly, calls the function and compares the levels, flags and display line left behind.
 * Printed rows are collected in the fixture's host and appear only while bPrint is on.
 */
#include "engine/entry.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;
using TestSupport::TapeRow;

namespace {

const char* const kEnterLabel = "[ENTER]";
// A hex escape takes in every hex digit after it. Here "]" ends it, and "Y" does in the next
// label; a letter from A to F there would need a split literal.
const char* const kRollDownLabel = "[ R\xE2\x86\x93] "; // R, U+2193
const char* const kExchangeLabel = "[X\xE2\x87\x84Y]";  // U+21C4

class StackTest : public EngineTest {
  protected:
    // Five different values, so a level that is lost, doubled or moved to the wrong place shows in
    // the comparison.
    void SetUp() override {
        EngineTest::SetUp();
        Stk[kLastX] = Real(9);
        Stk[kX] = Real(1);
        Stk[kY] = Real(2);
        Stk[kZ] = Real(3);
        Stk[kT] = Real(4);
    }
    // Drops the tag and the imaginary part, so tests of whole values compare the Stk entries
    // themselves.
    std::array<double, 4> reals() const { return {Stk[kX].re, Stk[kY].re, Stk[kZ].re, Stk[kT].re}; }
};

using Reals = std::array<double, 4>;

} // namespace

TEST_F(StackTest, LiftCopiesXUpAndLosesT) {
    bLift = true;
    LiftStack();
    EXPECT_EQ(reals(), (Reals{1, 1, 2, 3}));
    // One lift uses up the flag; X keeps its old value until something is stored over it.
    EXPECT_FALSE(bLift);
    EXPECT_EQ(Stk[kLastX], Real(9));
}

TEST_F(StackTest, DropKeepsTSoZAndTAreEqual) {
    for (bool lift : {false, true}) {
        // The drop of the first pass has moved the levels, so they are set afresh before the
        // second.
        SetUp();
        bLift = lift;
        DropStack();
        // From 1, 2, 3, 4 the 1 is lost, without going to last-X, and T's 4 is copied into Z.
        EXPECT_EQ(reals(), (Reals{2, 3, 4, 4}));
        EXPECT_EQ(bLift, lift);
        EXPECT_EQ(Stk[kLastX], Real(9));
    }
}

TEST_F(StackTest, EnterDuplicatesXAndDisablesLift) {
    Stk[kX] = Real(5);
    Stk[kY] = Real(3);
    Stk[kZ] = Real(2);
    Stk[kT] = Real(1);
    bLift = true;
    Key36();
    EXPECT_EQ(reals(), (Reals{5, 5, 3, 2}));
    EXPECT_EQ(Stk[kLastX], Real(9));
    EXPECT_FALSE(bLift);
    EXPECT_EQ(LastFn, "36");
    // The display line is padded with blanks to 12 characters.
    EXPECT_EQ(dspLine, "+5.0000     ");
}

TEST_F(StackTest, EnterCopiesTheWholeValue) {
    // A copy of the real part alone would pass with plain numbers, hence a complex value, a matrix
    // tag and a default-constructed value.
    for (const RegStruct& v : {RegStruct{"c", 1.5, -2}, RegStruct{"mB", 2, 3}, RegStruct{}}) {
        SCOPED_TRACE(v.Ty);
        Stk[kX] = v;
        Key36();
        EXPECT_EQ(Stk[kX], v);
        EXPECT_EQ(Stk[kY], v);
    }
}

TEST_F(StackTest, DigitAfterEnterReplacesX) {
    Key36();
    Key0_9("7");
    // ENTER leaves 1, 1, 2, 3 with lift off, so the 7 overwrites the copy in X. With lift on, the
    // result would be 7, 1, 1, 2.
    EXPECT_EQ(reals(), (Reals{7, 1, 2, 3}));
}

TEST_F(StackTest, RollDownRotatesAndFourRestore) {
    Key33();
    EXPECT_EQ(reals(), (Reals{2, 3, 4, 1}));
    Key33();
    Key33();
    Key33();
    EXPECT_EQ(reals(), (Reals{1, 2, 3, 4}));
    Stk[kX] = RegStruct{"c", 1, -1};
    Key33();
    EXPECT_EQ(Stk[kT], (RegStruct{"c", 1, -1}));
}

TEST_F(StackTest, ExchangeSwapsAndTwoRestore) {
    Key34();
    EXPECT_EQ(reals(), (Reals{2, 1, 3, 4}));
    Key34();
    EXPECT_EQ(reals(), (Reals{1, 2, 3, 4}));
    EXPECT_EQ(Stk[kLastX], Real(9));
}

TEST_F(StackTest, RollAndExchangeEnableLift) {
    for (void (*key)() : {Key33, Key34}) {
        // Cleared in each pass, since the key before has just set it.
        bLift = false;
        key();
        EXPECT_TRUE(bLift);
    }
}

// The Σ+ marker survives everything but ENTER; every other marker is cleared by the end of entry.
TEST_F(StackTest, KeysAndTheStatisticsMarker) {
    // The marker is compared as a whole: "43|49" contains 49 but is cleared like the rest. ENTER
    // puts its own "36" in place of whatever stood there.
    const struct {
        const char* before;
        void (*key)();
        const char* after;
    } cases[] = {
        {"49", Key36, "36"},
        {"49", Key33, "49"},
        {"49", Key34, "49"},
        {"49", EndOfEditing, "49"},
        {"49", EndOfEditNeutral, "49"},
        {"48", Key33, ""},
        {"43|49", Key34, ""},
        {"SST", EndOfEditing, ""},
        {"36", EndOfEditNeutral, ""},
        {"44", Key36, "36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        LastFn = c.before;
        c.key();
        EXPECT_EQ(LastFn, c.after);
    }
}

TEST_F(StackTest, EndOfEntryResetsEntryState) {
    for (bool neutral : {false, true}) {
        for (bool lift : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "neutral " << neutral << " lift " << lift);
            bEdit = true;
            parVal = "25";
            bLift = lift;
            dspLine = "junk";
            neutral ? EndOfEditNeutral() : EndOfEditing();
            EXPECT_FALSE(bEdit);
            EXPECT_EQ(parVal, "");
            // The one difference between the two endings: EndOfEditing turns lift on,
            // EndOfEditNeutral leaves it as found.
            EXPECT_EQ(bLift, neutral ? lift : true);
            // The pending "25" is discarded, not stored, so the redrawn line shows the X of 1.
            EXPECT_EQ(dspLine, "+1.0000     ");
        }
    }
}

TEST_F(StackTest, EndOfEntryInProgramModeShowsTheProgramLine) {
    bPrgMode = true;
    prgLine = 7;
    PrgLst[7] = "42|21|11";
    EndOfEditing();
    // The line number is filled up to three digits and the bars between key codes become commas.
    EXPECT_EQ(dspLine, " 007-42,21,11");
    prgLine = 1000;
    EndOfEditNeutral();
    EXPECT_EQ(dspLine, " 000");
}

TEST_F(StackTest, TapeRowsOfTheThreeKeys) {
    Global_Variables::bPrint = true;
    Key36();
    Key33();
    Key34();
    // Each row shows X after its key, without the display's padding: ENTER gives 1, 1, 2, 3, roll
    // down 1, 2, 3, 1, and exchange 2, 1, 3, 1.
    EXPECT_EQ(host.rows,
              (std::vector<TapeRow>{
                  {kEnterLabel, "+1.0000"}, {kRollDownLabel, "+1.0000"}, {kExchangeLabel, "+2.0000"}}));
}

TEST_F(StackTest, LiveEntryIsEchoedBeforeTheKey) {
    Global_Variables::bPrint = true;
    for (void (*key)() : {Key36, Key33, Key34}) {
        host.rows.clear();
        Stk[kX] = Real(5);
        Stk[kY] = Real(6);
        // Setting the flag by hand is enough to make X count as a live entry. The key then prints
        // X under an empty label before its own row.
        bEdit = true;
        key();
        ASSERT_EQ(host.rows.size(), 2u);
        EXPECT_EQ(host.rows[0], (TapeRow{"", "+5.0000"}));
        EXPECT_FALSE(bEdit);
    }
    // The rows left are those of the last key, the exchange, which brought Y's 6 into X.
    EXPECT_EQ(host.rows[1], (TapeRow{kExchangeLabel, "+6.0000"}));
}

TEST_F(StackTest, EchoOnlyWhilePrintingALiveEntry) {
    for (bool print : {false, true}) {
        for (bool edit : {false, true}) {
            host.rows.clear();
            Global_Variables::bPrint = print;
            bEdit = edit;
            EchoEntry();
            EXPECT_EQ(host.rows.size(), print && edit ? 1u : 0u) << "print " << print << " edit " << edit;
        }
    }
    // The last pass, with both flags on, left a row behind.
    host.rows.clear();
    bEdit = true;
    Global_Variables::bPrint = false;
    Key36();
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(StackTest, PendingErrorDoesNotStopTheKeys) {
    Global_Variables::SetError("ERROR: [SIN] function.", "Wrong Argument Type.");
    Key34();
    EXPECT_EQ(reals(), (Reals{2, 1, 3, 4}));
    // The exchange neither heeds the error nor clears it.
    EXPECT_TRUE(Global_Variables::bError);
}
