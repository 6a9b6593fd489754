/*
 * Round-trips calculator state through the JSON memory file. MemoryFile::Build turns the ticked
 * parts into a document, JsonForm::dump makes it text, and LoadText puts such text back into the
 * global stack, registers, program, matrices and settings. A load ends as Loaded, as Refused with
 * an error box, or as Malformed with a reason and no box; names the format does not know are only
 * counted. The state is global, so the tests that loop over several files reset the calculator
 * before each one.
 */
#include "persist/format/memory_file.h"

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Calculator;
using MemoryFile::LoadStatus;
using MemoryFile::Parts;

class MemoryFileTest : public TestSupport::EngineTest {
  protected:
    // A calculator with something in every part a memory file carries, and in some it does not.
    void fill() {
        Stk[kLastX] = Real(1234.5);
        Stk[kX] = Real(6);
        // A register is a tag and two numbers. This one is written as `mA|+2.0E+00|+2.0E+00`, so
        // the stack text has to keep tags other than the `r` of a real.
        Stk[kY] = RegStruct{"mA", 2, 2};
        Regs[7] = RegStruct{"c", 1, -2};
        Regs[10] = Real(0.1);
        IdxReg = Real(3);
        PrgLst[1] = "42|21|11";
        PrgLst[2] = "2";
        PrgLst[3] = "20";
        PrgLst[4] = "43|32";
        // The text form gives the last row and column index, not the size: this 2 by 2 matrix is
        // written as `1|1@` and its elements row by row, a tab between columns and a carriage
        // return between rows.
        Mtx a(2, 2);
        a.at(0, 0) = 1, a.at(0, 1) = 2, a.at(1, 0) = 3, a.at(1, 1) = 4;
        Matrix.write('A') = a;
        // An empty matrix still counts as present. It is written as an empty string, and the round
        // trip expects it back as an entry that is there but empty.
        Matrix.write('B') = Mtx();
        // F is the matrix the file leaves out, so it must neither appear in the text nor be
        // touched by a load.
        Matrix.write('F') = Mtx(1, 1, 9);
        Global_Variables::angMode = "RAD";
        Settings_Vars::fixMode = "SCI";
        Settings_Vars::nDecs = 2;
        Settings_Vars::nDigits = 12;
        // The flag, the result matrix and the current line are not in the file either. They are
        // set so that the round trip can tell a value left alone from one restored.
        bFlag[8] = true;
        resultMtx = "C";
        prgLine = 3;
    }
};

TEST_F(MemoryFileTest, EveryPartIsWrittenInTheFilesOrder) {
    fill();
    const std::string text = JsonForm::dump(MemoryFile::Build(Parts{}));
    // A default Parts ticks everything. LastX is written first, as Stk0, and 1234.5 becomes
    // `+1.2345E+03`.
    EXPECT_TRUE(text.starts_with(
        R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","STK":{"Stk0":"r|+1.2345E+03|+0.0E+00",)"));
    // The long fragment runs from register 99 through the index register and the program to matrix
    // B, which pins the order of those members. Program lines have three-digit names, and the
    // object closes after 004 because the empty lines are left out.
    for (std::string_view part :
         {R"("Stk2":"mA|+2.0E+00|+2.0E+00","Stk3")", R"("R7":"c|+1.0E+00|-2.0E+00")", R"("R10":"r|+1.0E-01|)",
          R"("R99":"r|+0.0E+00|+0.0E+00"},"IDX":"r|+3.0E+00|+0.0E+00","PRG":{"001":"42|21|11","002":"2",)"
          R"("003":"20","004":"43|32"},"Mtx-A":"1|1@+1.0E+00\t+2.0E+00\r+3.0E+00\t+4.0E+00","Mtx-B":"",)"
          R"("SETT":{"ANGL":"RAD","FIXM":"SCI","DECS":2,"NDIG":12}})"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(text.find(part), std::string::npos);
    }
    EXPECT_EQ(text.find("Mtx-F"), std::string::npos);
    EXPECT_EQ(text.find("FLG"), std::string::npos);
}

TEST_F(MemoryFileTest, OnlyTheTickedPartsAreWritten) {
    struct Row {
        Parts parts;
        std::vector<std::string_view> members;
    };
    // The third tick adds no member on this fresh calculator: the last row ticks it alone and only
    // the three heading members remain.
    const std::vector<Row> rows = {
        {{true, false, true, false, false}, {"ID", "TYPE", "LOGIC", "STK"}},
        {{false, true, true, false, false}, {"ID", "TYPE", "LOGIC", "REG", "IDX"}},
        {{false, false, false, true, false}, {"ID", "TYPE", "LOGIC", "PRG"}},
        {{false, false, false, false, true}, {"ID", "TYPE", "LOGIC", "SETT"}},
        {{false, false, true, false, false}, {"ID", "TYPE", "LOGIC"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto doc = MemoryFile::Build(rows[i].parts);
        std::vector<std::string_view> names;
        // The names are gathered in document order, so the comparison checks the order of the
        // members as well as their presence.
        for (const auto& [name, value] : doc.items())
            names.push_back(name);
        EXPECT_EQ(names, rows[i].members);
    }
    // A ticked but empty program is still written as `{}`. That differs from leaving PRG out:
    // loading `{}` clears the program memory, while a file without PRG keeps it.
    EXPECT_EQ(JsonForm::dump(MemoryFile::Build({false, false, false, true, false})),
              R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","PRG":{}})");
}

TEST_F(MemoryFileTest, RoundTripRestoresTheSavedPartsAndNothingElse) {
    fill();
    const std::string text = JsonForm::dump(MemoryFile::Build(Parts{}));
    // The reset wipes what fill() stored, so a value found after the load can only have come from
    // the text.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    // The parts outside the file get values that differ from those in fill(), so that a load which
    // wrote them would show.
    bFlag[8] = false;
    resultMtx = "D";
    prgLine = 7;
    PrgLst[900] = "1";
    Matrix.write('F') = Mtx(2, 1, 5);

    const auto result = MemoryFile::LoadText(text);
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_EQ(Stk[kLastX], Real(1234.5));
    EXPECT_EQ(Stk[kY], (RegStruct{"mA", 2, 2}));
    EXPECT_EQ(Regs[7], (RegStruct{"c", 1, -2}));
    EXPECT_EQ(Regs[10], Real(0.1));
    EXPECT_EQ(IdxReg, Real(3));
    EXPECT_EQ(PrgLst[4], "43|32");
    EXPECT_TRUE(PrgLst[900].empty());
    // Loading a program also moves the current line, 7 before the load, back to 0.
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(Matrix['A'].at(1, 0), 3);
    // Presence is asserted apart from emptiness, since a matrix B that was never restored is a
    // different result from an empty one.
    ASSERT_TRUE(Matrix.contains('B'));
    EXPECT_TRUE(Matrix['B'].empty());
    EXPECT_EQ(Matrix['F'], Mtx(2, 1, 5));
    EXPECT_EQ(Global_Variables::angMode, "RAD");
    EXPECT_EQ(Settings_Vars::fixMode, "SCI");
    EXPECT_EQ(Settings_Vars::nDecs, 2);
    EXPECT_EQ(Settings_Vars::nDigits, 12);
    EXPECT_FALSE(bFlag[8]);
    EXPECT_EQ(resultMtx, "D");
}

TEST_F(MemoryFileTest, WrongIdentifierOrTypeChangesNothing) {
    struct Row {
        std::string_view file;
        std::string_view title;
        std::string_view message;
    };
    // An ID of the wrong JSON kind is a wrong identifier, not a malformed file, and the type is
    // compared with its case, so `memory` is refused. The PAPER row has no ID and still gets as
    // far as the type check: only an ID that is present can be wrong.
    for (const Row& row :
         {Row{R"({"ID":"T4K","STK":{"Stk1":"r|5"}})", "Wrong calculator File.", "Not for T3K calculator."},
          Row{R"({"ID":3,"STK":{"Stk1":"r|5"}})", "Wrong calculator File.", "Not for T3K calculator."},
          Row{R"({"TYPE":"PAPER","STK":{"Stk1":"r|5"}})", "Wrong File Type",
              "The File is not a Memory file.."},
          Row{R"({"ID":"T3K","TYPE":"memory","STK":{"Stk1":"r|5"}})", "Wrong File Type",
              "The File is not a Memory file.."}}) {
        SCOPED_TRACE(row.file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.errorBoxes.clear();
        EXPECT_EQ(MemoryFile::LoadText(row.file).status, LoadStatus::Refused);
        ASSERT_EQ(host.errorBoxes.size(), 1u);
        EXPECT_EQ(host.errorBoxes[0].first, row.title);
        EXPECT_EQ(host.errorBoxes[0].second, row.message);
        // A refusal shows its box without putting the calculator into its error state.
        EXPECT_FALSE(Global_Variables::bError);
        // Each file would set X to 5, so 0 shows that both checks come before any part is applied.
        EXPECT_EQ(Stk[kX], Real(0));
    }
}

TEST_F(MemoryFileTest, ProgramWithoutRpnLogicIsRefusedWhileTheRestLoads) {
    // A stored step and a current line that the refused program would otherwise have replaced.
    PrgLst[2] = "34";
    prgLine = 2;
    const auto result = MemoryFile::LoadText(
        R"({"STK":{"Stk1":"r|5"},"REG":{"R3":"r|6"},"IDX":"r|7","PRG":{"001":"20"},"Mtx-C":"0|0@8",)"
        R"("SETT":{"NDIG":11}})");
    // The status is still Loaded, because only the PRG member needs `LOGIC`. The box is the one
    // sign that the program was left out.
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0], std::make_pair(std::string("Program Not Loaded ."),
                                                 std::string("Not a program with RPN  logic.")));
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_EQ(Regs[3], Real(6));
    EXPECT_EQ(IdxReg, Real(7));
    EXPECT_EQ(PrgLst[2], "34");
    EXPECT_TRUE(PrgLst[1].empty());
    EXPECT_EQ(prgLine, 2);
    EXPECT_EQ(Matrix['C'], Mtx(1, 1, 8));
    EXPECT_EQ(Settings_Vars::nDigits, 11);

    // Without a PRG member the missing `LOGIC` does not matter, so no box appears.
    host.errorBoxes.clear();
    EXPECT_EQ(MemoryFile::LoadText(R"({"STK":{}})").status, LoadStatus::Loaded);
    EXPECT_TRUE(host.errorBoxes.empty());
}

// Members the format does not have change nothing and are counted, so that the warning can name them.
TEST_F(MemoryFileTest, PartsAndEntriesMissingFromTheFileStayAsTheyWere) {
    // The check is a function because it has to read the globals after the load, not when the
    // table is built.
    struct Row {
        std::string_view file;
        std::function<bool()> holds;
        int ignored = 0;
    };
    // Entry names must match exactly: `R07` is not register 7, and both it and `R100` are counted
    // as ignored. Program line `000` is valid and fills slot 0, while `1000` is counted. Settings
    // out of range are adjusted without being counted: DECS 99 becomes 15, and NDIG 2.7 ends at
    // the minimum of 10.
    const std::vector<Row> rows = {
        {R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN"})",
         [] { return Stk[kY] == Real(2) && Regs[0] == Real(1); }},
        {R"({"STK":{"Stk1":"r|5","Stk5":"r|9"}})", [] { return Stk[kX] == Real(5) && Stk[kY] == Real(2); },
         1},
        {R"({"REG":{"R100":"r|9","R07":"r|9"}})", [] { return Regs[0] == Real(1) && Regs[7] == Real(0); }, 2},
        {R"({"IDX":"c|1|1"})",
         [] {
             return IdxReg == (RegStruct{"c", 1, 1}) && Regs[0] == Real(1);
         }},
        {R"({"LOGIC":"RPN","PRG":{"1000":"20","000":"43|32"}})",
         [] { return PrgLst[0] == "43|32" && PrgLst[5].empty() && prgLine == 0; }, 1},
        {R"({"LOGIC":"RPN","PRG":{}})", [] { return PrgLst[5].empty() && prgLine == 0; }},
        {R"({"Mtx-E":"","Mtx-F":"0|0@1"})", [] { return Matrix.at('E').empty() && !Matrix.contains('F'); },
         1},
        {R"({"SETT":{"ANGL":"GRAD"}})",
         [] { return Global_Variables::angMode == "GRAD" && Settings_Vars::nDecs == 4; }},
        {R"({"SETT":{"DECS":99,"NDIG":2.7}})",
         [] { return Settings_Vars::nDecs == 15 && Settings_Vars::nDigits == 10; }},
        {R"({"TYPE":"MEMORY","Stk-1":"r|5","IDX":"r|4","REG-03":"r|5","Mtx-A":"0|0@6","RESULT":"B"})",
         [] {
             // `Stk-1`, `REG-03` and `RESULT` are the three ignored names. The index register and
             // matrix A between them still load, so an unknown name does not stop the rest.
             return Stk[kX] == Real(0) && IdxReg == Real(4) && Matrix.at('A') == Mtx(1, 1, 6) &&
                    resultMtx == "A";
         },
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The reset has to come before the seeds below, which it would wipe. They differ from the
        // factory state, so a part the file lacks can be seen to keep its value.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Stk[kY] = Real(2);
        Regs[0] = Real(1);
        PrgLst[5] = "20";
        prgLine = 5;
        const auto result = MemoryFile::LoadText(row.file);
        EXPECT_EQ(result.status, LoadStatus::Loaded);
        EXPECT_EQ(result.ignored, row.ignored);
        EXPECT_TRUE(row.holds());
    }
}

TEST_F(MemoryFileTest, OutOfRangeSettingsAndOversizedEntriesAreSkipped) {
    const auto result = MemoryFile::LoadText(
        R"({"LOGIC":"RPN","PRG":{"001":")" + std::string(65, '2') +
        R"(","002":"3"},"Mtx-A":"99999|99999@","SETT":{"ANGL":"DMS","FIXM":"sci","NDIG":12}})");
    EXPECT_EQ(result.status, LoadStatus::Loaded);
    EXPECT_EQ(result.ignored, 4);
    EXPECT_TRUE(PrgLst[1].empty());
    EXPECT_EQ(PrgLst[2], "3");
    EXPECT_FALSE(Matrix.contains('A'));
    EXPECT_EQ(Global_Variables::angMode, "DEG");
    EXPECT_EQ(Settings_Vars::fixMode, "FIX");
    EXPECT_EQ(Settings_Vars::nDigits, 12);
}

// A damaged file is refused whole: the stack that would have loaded first stays as it was.
TEST_F(MemoryFileTest, StructurallyBadFileChangesNothing) {
    // Each tail gives a known member a value of the wrong JSON kind. Unlike an unknown name, which
    // is counted and passed over, this makes the whole file malformed.
    for (std::string_view tail :
         {R"("REG":[1,2])", R"("REG":{"R3":5})", R"("IDX":3)", R"("PRG":"20")", R"("PRG":{"001":20})",
          R"("Mtx-B":[])", R"("SETT":"DEG")", R"("SETT":{"ANGL":1})", R"("SETT":{"DECS":"4"})",
          R"("STK":{"Stk2":null})"}) {
        SCOPED_TRACE(tail);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.errorBoxes.clear();
        // The good stack comes before the bad tail. X would become 5 if parts were applied as they
        // are read, so the whole document must be checked before the first write.
        const auto result = MemoryFile::LoadText(R"({"LOGIC":"RPN","STK":{"Stk1":"r|5"},"PRG":{},)" +
                                                 std::string(tail) + "}");
        EXPECT_EQ(result.status, LoadStatus::Malformed);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(Stk[kX], Real(0));
        EXPECT_TRUE(host.errorBoxes.empty());
    }
}

TEST_F(MemoryFileTest, EmptyOrNonJsonTextIsAnError) {
    Stk[kX] = Real(1);
    // Blank text is malformed here, and so is valid JSON that is not an object.
    for (std::string_view text : {"", " \n", "[]", "{", "T3K"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MemoryFile::LoadText(text).status, LoadStatus::Malformed);
    }
    EXPECT_EQ(Stk[kX], Real(1));
    // Line ends after the closing brace are accepted.
    EXPECT_EQ(MemoryFile::LoadText("{\"STK\":{\"Stk1\":\"r|2\"}}\r\n").status, LoadStatus::Loaded);
    EXPECT_EQ(Stk[kX], Real(2));
}

} // namespace
