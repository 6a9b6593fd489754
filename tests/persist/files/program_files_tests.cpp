// Program listings through the file dialogs and the one replacement of program memory.

#include "dispatch/calculator_reset.h"
#include "engine/run_controller.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "persist/files/program_files.h"
#include "persist/format/program_listing.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/support/keystrokes.h"

#include <array>

namespace {

using namespace Calculator;
using ProgramFiles = PersistTest::DataFolderTest;

// The quadratic-root program keyed by hand in program mode: a ENTER b ENTER c, f A gives the first root,
// R/S the second.
void keyQuadratic() {
    // The stack holds a in Z, b in Y and c in X when label A starts, so the STO and RDN pairs put
    // c in R2, b in R1 and a in R0. R3 keeps the square root of b² − 4ac for the second root. With
    // 1, −3, 2 that is √(9 − 8) = 1, so the first root is (1 + 3) / 2 = 2 and the second (3 − 1) /
    // 2 = 1. The g R/S at each end switches program mode on and off again.
    TestSupport::pressKeys("g R/S "
                           "f SST A STO 2 RDN STO 1 RDN STO 0 RCL 1 g A 4 RCL * 0 RCL * 2 - A STO 3 "
                           "RCL 1 CHS + 2 / RCL / 0 R/S RCL 1 CHS RCL 3 - 2 / RCL / 0 g GSB "
                           "g R/S");
}

// The two roots of 1 x² − 3 x + 2, as the program gives them.
std::array<double, 2> roots() {
    TestSupport::pressKeys("1 ENTER 3 CHS ENTER 2 f A");
    // The run stops at the program's own R/S, with the first root in X.
    RunController::RunUntilStopped(100000);
    // Read before R/S resumes the program, because the second root then replaces the first in X.
    const double first = Stk[kX].re;
    TestSupport::pressKeys("R/S");
    RunController::RunUntilStopped(100000);
    return {first, Stk[kX].re};
}

// A copy of every line as text, so that a later reset or import can't change what it is compared
// with.
std::array<std::string, kPrgLines> memory() {
    std::array<std::string, kPrgLines> m;
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = PrgLst[i].str();
    return m;
}

TEST_F(ProgramFiles, AKeyedProgramExportedClearedAndImportedGivesTheSameRoots) {
    keyQuadratic();
    // Were program mode still on, the keys that roots() presses would be stored as steps instead
    // of run.
    ASSERT_FALSE(bPrgMode);
    ASSERT_EQ(PrgLst[1], "42|21|11");
    const auto keyed = memory();
    EXPECT_EQ(roots(), (std::array<double, 2>{2, 1}));

    chooser.saveAnswer = path("quad.txt");
    File_Actions::ProgramExport();
    EXPECT_EQ(chooser.suggested, "Program.txt");
    EXPECT_TRUE(chooser.filter.contains("*.txt"));
    const QByteArray written = contents("quad.txt");
    // The count in the heading is that of the steps keyed, 29, and the numbering starts at 001, as
    // the first step sits in PrgLst[1].
    EXPECT_TRUE(written.startsWith("# Orvane-T3K program, 29 lines\n001- 42,21,11  [ f ][ LBL ] [ A ]\n"))
        << written.toStdString();
    EXPECT_EQ(files(), QStringList{"quad.txt"}) << "no temporary file is left";

    // Without the reset the import could do nothing and the comparison would still pass.
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    ASSERT_EQ(PrgLst[1], "");
    chooser.openAnswer = path("quad.txt");
    File_Actions::ProgramImport();
    EXPECT_EQ(memory(), keyed);
    EXPECT_EQ(prgLine, 0);
    EXPECT_EQ(roots(), (std::array<double, 2>{2, 1}));

    // The same listing pasted (the viewer's paste goes through the same routine).
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    EXPECT_TRUE(File_Actions::ReplaceProgramFromText(written.toStdString()));
    EXPECT_EQ(memory(), keyed);
    EXPECT_EQ(roots(), (std::array<double, 2>{2, 1}));
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_TRUE(host.messages.empty());
}

// A loop with ISG around a subroutine, typed by name, imported and run.
TEST_F(ProgramFiles, ATypedLoopWithASubroutineImportsAndRuns) {
    // R0 gets 1.010, keyed digit by digit: the counter starts at 1 and its limit is 10. Each pass
    // squares the counter's integer part in subroutine 2 and adds it to R1; ISG skips GTO 1 once
    // the counter reaches 11.
    put("loop.txt", "# squares of 1 to 10\n"
                    "LBL B\n0\nSTO 1\n1\n.\n0\n1\n0\nSTO 0\n"
                    "LBL 1\nRCL 0\ng INT\nGSB 2\nSTO + 1\nISG 0\nGTO 1\nRCL 1\nRTN\n"
                    "LBL 2\nx^2\nRTN\n");
    chooser.openAnswer = path("loop.txt");
    File_Actions::ProgramImport();
    ASSERT_TRUE(host.errorBoxes.empty()) << host.errorBoxes[0].second;
    TestSupport::pressKeys("f B");
    RunController::RunUntilStopped(100000);
    EXPECT_FALSE(Global_Variables::bError) << Global_Variables::errMsg;
    // 1 + 4 + 9 + ... + 100 = 385, so a pass too few would give 285 and one too many 506.
    EXPECT_EQ(Stk[kX].re, 385);
}

TEST_F(ProgramFiles, AnUnreadableFileChangesNothingAndSaysWhy) {
    PrgLst[1] = "36";
    put("bad.txt", "LBL A\n\n1\nSTO Z\n");
    chooser.openAnswer = path("bad.txt");
    File_Actions::ProgramImport();
    EXPECT_EQ(PrgLst[1], "36");
    EXPECT_EQ(PrgLst[2], "");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0], std::make_pair(std::string("Program Not Replaced"),
                                                 std::string("line 4: 'STO Z': no register Z")));

    chooser.openAnswer = path("none.txt");
    File_Actions::ProgramImport();
    // A file that can't be opened is told through a message, while a text that can't be read as a
    // program goes to an error box.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Can't open the file 'none.txt': it does not exist.");
    put("empty.txt", "");
    chooser.openAnswer = path("empty.txt");
    File_Actions::ProgramImport();
    // The count includes the box from bad.txt above.
    EXPECT_EQ(host.errorBoxes.size(), 2u) << "an empty file is no program";
    EXPECT_EQ(PrgLst[1], "36");
}

TEST_F(ProgramFiles, CancelledDialogsDoNothingAndAFailedExportKeepsTheOldFile) {
    PrgLst[1] = "36";
    // No answer has been given to the chooser, so both dialogs count as cancelled.
    File_Actions::ProgramExport();
    File_Actions::ProgramImport();
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(PrgLst[1], "36");

    put("Kept.txt", "old");
    // Only the file is made read-only, so the failure has to come from its own permissions and not
    // from the folder's.
    QFile::setPermissions(path("Kept.txt"), QFile::ReadOwner);
    chooser.saveAnswer = path("Kept.txt");
    File_Actions::ProgramExport();
    EXPECT_EQ(contents("Kept.txt"), "old");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("Can't save the file 'Kept.txt'"), std::string::npos);
}

} // namespace
