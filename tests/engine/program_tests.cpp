/*
 * Exercises storing steps with PrgCodeEntry and finding labels with FetchLabel. Both work on the
 * shared globals PrgLst and prgLine: a step goes into the line after prgLine, which then moves to
 * it, and a label search begins at prgLine and leaves it alone. Settings_Vars::bPrgIns decides
 * whether entry shifts the later lines down or replaces one. A refused entry shows in GV::bError
 * and its two texts. Loops that enter steps in both modes reset the calculator first and then set
 * the mode, the program and the current line, since the reset would undo them.
 */
#include "engine/program.h"

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <array>
#include <string>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
using TestSupport::EngineTest;
using TestSupport::TapeRow;

class ProgramTest : public EngineTest {
  protected:
    // Fills lines 1..n with distinct steps "s1", "s2", ...
    static void fill(int64_t first, int64_t last) {
        for (int64_t i = first; i <= last; ++i)
            PrgLst[static_cast<size_t>(i)] = "s" + std::to_string(i);
    }
    static std::string line(int64_t i) { return PrgLst[static_cast<size_t>(i)]; }
};

TEST_F(ProgramTest, EntryAtTheTopEmptiesLineZeroAndStoresInLineOne) {
    for (int64_t start : {int64_t{-1}, int64_t{0}}) {
        SCOPED_TRACE("current line " + std::to_string(start));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        PrgLst[0] = "stale";
        prgLine = start;
        PrgCodeEntry("36");
        EXPECT_EQ(line(0), "");
        EXPECT_EQ(line(1), "36");
        EXPECT_EQ(prgLine, 1);
        // The display shows the line number padded to three digits, a dash, and the code set to
        // the right.
        EXPECT_EQ(dspLine, " 001-    36");
    }
}

TEST_F(ProgramTest, EntryEndsEntryAndClearsTheStatsMarker) {
    // These four values stand for a number being keyed with a parameter and a last function
    // pending, so each check below needs a real change to pass.
    bEdit = true;
    bLift = false;
    parVal = "5";
    LastFn = "49";
    PrgCodeEntry("40");
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    EXPECT_EQ(parVal, "");
    EXPECT_EQ(LastFn, "");
}

TEST_F(ProgramTest, InsertModeShiftsTheLinesBelowDown) {
    fill(1, 998);
    prgLine = 500;
    PrgCodeEntry("44|5");
    EXPECT_EQ(prgLine, 501);
    EXPECT_EQ(line(500), "s500");
    EXPECT_EQ(line(501), "44|5");
    EXPECT_EQ(line(502), "s501");
    EXPECT_EQ(line(999), "s998");
    EXPECT_FALSE(GV::bError);
}

TEST_F(ProgramTest, OverwriteModeReplacesOnlyTheNextLine) {
    Settings_Vars::bPrgIns = false;
    // Memory is full on purpose. Replacing s501 pushes nothing along, so s502 and s999 stay in
    // place and no error is raised.
    fill(1, 999);
    prgLine = 500;
    PrgCodeEntry("44|5");
    EXPECT_EQ(prgLine, 501);
    EXPECT_EQ(line(500), "s500");
    EXPECT_EQ(line(501), "44|5");
    EXPECT_EQ(line(502), "s502");
    EXPECT_EQ(line(999), "s999");
    EXPECT_FALSE(GV::bError);
}

TEST_F(ProgramTest, InsertRefusesToPushTheLastLineOutOfMemory) {
    fill(1, 999);
    // A copy of the whole program catches a shift that was begun before the entry was refused.
    const auto before = PrgLst;
    for (int64_t start : {int64_t{-1}, int64_t{0}, int64_t{500}, int64_t{998}}) {
        SCOPED_TRACE("current line " + std::to_string(start));
        // The error of the previous pass must be cleared, or it would satisfy the next check by
        // itself.
        GV::bError = false;
        prgLine = start;
        PrgCodeEntry("36");
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: Program Memory Overflow");
        EXPECT_EQ(GV::errMsg, "Program Memory Full");
        EXPECT_EQ(prgLine, start);
        EXPECT_TRUE(PrgLst == before);
    }
    EXPECT_TRUE(host.rows.empty());
}

TEST_F(ProgramTest, TheLastLineTakesOneStepThenMemoryIsFull) {
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "overwrite");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Settings_Vars::bPrgIns = insert;
        fill(1, 998);
        prgLine = 998;
        PrgCodeEntry("36");
        EXPECT_EQ(line(999), "36");
        EXPECT_EQ(prgLine, 999);
        EXPECT_FALSE(GV::bError);
        // A marker text shows that the refused entry leaves the display as it was.
        dspLine = "unchanged";
        PrgCodeEntry("40");
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: Program Memory Overflow");
        EXPECT_EQ(GV::errMsg, "Program Memory Full");
        EXPECT_EQ(prgLine, 999);
        EXPECT_EQ(line(999), "36");
        EXPECT_EQ(dspLine, "unchanged");
    }
}

TEST_F(ProgramTest, OverwriteAtTheLastLineIsAllowedWhenItIsFull) {
    Settings_Vars::bPrgIns = false;
    fill(1, 999);
    // The same full memory and current line are refused in insert mode. Here s999 is simply
    // replaced, so nothing would be lost off the end.
    prgLine = 998;
    PrgCodeEntry("36");
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(line(999), "36");
}

TEST_F(ProgramTest, ACurrentLineBehindTheProgramStoresAfterItsLastLine) {
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "overwrite");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Settings_Vars::bPrgIns = insert;
        fill(1, 3);
        prgLine = 50; // as a state file of an older version may leave it
        PrgCodeEntry("36");
        EXPECT_EQ(prgLine, 4);
        EXPECT_EQ(line(4), "36");
        EXPECT_EQ(line(3), "s3");
        EXPECT_EQ(line(51), "");
        // An empty program takes the step in line 1.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        prgLine = 7;
        PrgCodeEntry("36");
        EXPECT_EQ(prgLine, 1);
        EXPECT_EQ(line(1), "36");
    }
}

TEST_F(ProgramTest, EntryPrintsTheListingAndTheNewDisplay) {
    GV::bPrint = true;
    fill(1, 4);
    prgLine = 4;
    PrgCodeEntry("42|21|11");
    PrgCodeEntry("44|40|.1");
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ f ][ LBL ] [ A ]", " 005-42,21,11"},
                                               {"[STO] [ + ] .1", " 006-44,40, .1"}}));
}

TEST_F(ProgramTest, FetchLabelSearchesCircularlyFromTheCurrentLine) {
    // Two lines hold label 3, so the result reveals where the search began and in which direction
    // it went.
    PrgLst[10] = "42|21|3";
    PrgLst[40] = "42|21|3";
    PrgLst[60] = "42|21|.3";
    PrgLst[999] = "42|21|11";
    PrgLst[0] = "42|21|12";
    PrgLst[70] = "42|21|4|x"; // not a whole-text match for "4"
    struct Case {
        int64_t current;
        std::string label;
        int64_t found;
    };
    const Case cases[] = {
        {20, "3", 40},  {50, "3", 10},  {40, "3", 40},  {-1, "3", 10},    {999, "3", 10},
        {20, ".3", 60}, {61, ".3", 60}, {0, "11", 999}, {999, "11", 999}, {5, "12", 0},
        {20, "5", -1},  {20, "4", -1},  {20, "", -1},   {1000, "12", 0},
    };
    for (bool frozen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("label \"" + c.label + "\" from line " + std::to_string(c.current) +
                         (frozen ? " (frozen)" : ""));
            prgLine = c.current;
            if (frozen) {
                // The freeze lasts as long as this object, so it ends with the branch. Lookups
                // under it must agree with the plain ones.
                const ProgramFreeze freeze;
                EXPECT_EQ(FetchLabel(c.label), c.found);
            } else {
                EXPECT_EQ(FetchLabel(c.label), c.found);
            }
            EXPECT_EQ(prgLine, c.current);
        }
    }
}

TEST_F(ProgramTest, AFreshFreezeSeesProgramChangesMadeBeforeIt) {
    {
        // This freeze must end at the closing brace, before the program changes. Its failed lookup
        // must not be remembered by the next one.
        const ProgramFreeze freeze;
        EXPECT_EQ(FetchLabel("7"), -1);
    }
    // The label is written straight into PrgLst with no call to announce it, so the new freeze has
    // to pick it up unaided.
    PrgLst[30] = "42|21|7";
    const ProgramFreeze freeze;
    EXPECT_EQ(FetchLabel("7"), 30);
}

} // namespace
