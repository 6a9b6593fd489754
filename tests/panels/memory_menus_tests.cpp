/*
 * Drives the memory viewer's stack, register and program lists through their click handlers and
 * checks what the menu items do to the calculator's global state. A typical test sets up memory
 * and the clipboard, names the menu answer with choose(), clicks a row, then compares the globals,
 * while ui records menus and windows and host records sounds, redraws and error boxes. The answer
 * must be set before the click, because the menu is shown and its item has run by the time the
 * handler returns. A left-click on the row already selected, or on the current program line, opens
 * no menu, so loops change rows, deselect or reset the line between clicks.
 */
#include "tests/panels/viewer_fixture.h"

#include "engine/listing.h"
#include "face/access_keys.h"
#include "face/clip_number.h"
#include "persist/files/program_files.h"

#include "engine/entry.h"
#include "engine/stack.h"
#include "ground/settings.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

namespace C = Calculator;
using PanelTest::Viewer;

// The value that Clear and both resets must leave, and that Delete must leave in register 99.
const C::RegStruct kBlank{};

// Five different numbers, so a value that lands on the wrong level shows up in the comparison.
void fillStack() {
    C::Stk[C::kLastX] = C::Real(10);
    C::Stk[C::kX] = C::Real(1);
    C::Stk[C::kY] = C::Real(2);
    C::Stk[C::kZ] = C::Real(3);
    C::Stk[C::kT] = C::Real(4);
}

// Real parts in storage order, LAST X first: after fillStack() this gives {10, 1, 2, 3, 4}. The
// other members are not compared here.
std::vector<double> stackRe() {
    std::vector<double> out;
    for (const auto& v : C::Stk)
        out.push_back(v.re);
    return out;
}

// Each register holds its own number, so after a shift the value tells which register it came
// from.
void numberRegisters() {
    for (int i = 0; i < C::kRegCount; ++i)
        C::Regs[static_cast<size_t>(i)] = C::Real(i);
}

// ---- Stack list

TEST_F(Viewer, StackMenuOffersItsItemsAndFocusesTheKeyField) {
    // With nullopt the menu is built and recorded but closed without an item.
    choose(std::nullopt);
    viewer.lbStk_CellClick(3, 1);
    ASSERT_EQ(ui.menus.size(), 1u);
    EXPECT_EQ(ui.menus[0], (QStringList{"Copy", "Paste", "Clear", "-", "\u2191Roll Up", "\u2193Roll Down",
                                        "-", "Load File...", "Save File...", "-", "Reset Stack"}));
    EXPECT_TRUE(ui.disabled.isEmpty());
    EXPECT_EQ(ui.focusCalls, 1);
}

TEST_F(Viewer, StackItemsActOnTheClickedEntry) {
    // Row 3 shows X and row 4 LAST X. The rolls work on the whole stack whatever row is clicked:
    // Roll Up turns X to T from 1, 2, 3, 4 into 4, 1, 2, 3, and LAST X keeps its 10.
    const struct {
        const char* item;
        int row;
        std::vector<double> after; // LAST X, X, Y, Z, T
    } cases[] = {
        {"Clear", 3, {10, 0, 2, 3, 4}},         {"Clear", 4, {0, 1, 2, 3, 4}},
        {"\u2191Roll Up", 0, {10, 4, 1, 2, 3}}, {"\u2193Roll Down", 4, {10, 2, 3, 4, 1}},
        {"Reset Stack", 1, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on row " + std::to_string(c.row));
        fillStack();
        choose(QString::fromUtf8(c.item));
        viewer.lbStk_CellClick(c.row, 1);
        EXPECT_EQ(stackRe(), c.after);
        viewer.lbStk_CellClick(c.row, 1); // deselect for the next case
    }
    // stackRe() sees real parts only, so a whole value is compared once more; it still holds the
    // result of the last case, Reset Stack.
    EXPECT_EQ(C::Stk[C::kLastX], kBlank) << "Reset Stack stores the blank value";
}

TEST_F(Viewer, RollUpThenRollDownRestoresTheStack) {
    fillStack();
    // A second part of 7 shows that the rolls carry whole values and not just real parts.
    C::Stk[C::kY] = C::RegStruct{"c", 2, 7};
    const auto before = C::Stk;
    choose(QStringLiteral("\u2191Roll Up"));
    viewer.lbStk_CellClick(2, 0);
    // This click only deselects the row, so Roll Up has run once and the single Roll Down below
    // undoes it.
    viewer.lbStk_CellClick(2, 0);
    choose(QStringLiteral("\u2193Roll Down"));
    viewer.lbStk_CellClick(0, 0);
    EXPECT_EQ(C::Stk, before);
}

TEST_F(Viewer, ClickOnTheSelectedRowOnlyDeselectsIt) {
    // Keying a digit starts a number entry, which bEdit reports until something ends it.
    C::Key0_9("4");
    choose(std::nullopt);
    viewer.lbStk_CellClick(2, 0);
    EXPECT_EQ(viewer.stackSelection(), 2);
    EXPECT_TRUE(C::bEdit) << "a dismissed menu leaves the entry running";
    viewer.lbStk_CellClick(2, 0);
    EXPECT_EQ(viewer.stackSelection(), -1);
    EXPECT_EQ(ui.menus.size(), 1u);
    // The deselecting click does not ask for the focus again; the one call belongs to the click
    // that opened the menu.
    EXPECT_EQ(ui.focusCalls, 1);
    EXPECT_TRUE(C::bEdit);
}

TEST_F(Viewer, StackCopyEndsEntryAndCopiesTheRealPart) {
    // The three keys leave 1.5 as an unfinished entry, with Key48 giving the decimal point.
    C::Key0_9("1");
    C::Key48();
    C::Key0_9("5");
    choose(QStringLiteral("Copy"));
    viewer.lbStk_CellClick(3, 0);
    EXPECT_EQ(clipboard(), QStringLiteral("1.5"));
    EXPECT_FALSE(C::bEdit);
    EXPECT_TRUE(C::bLift);
    EXPECT_EQ(viewer.stackSelection(), 3) << "the row stays selected after an item";
    EXPECT_EQ(stk(3, 0), QStringLiteral("X\u2191")) << "the viewer was refreshed";

    // The second part, 9, must not reach the clipboard, and 0.1 must come out in its short form
    // without binary rounding digits.
    C::Stk[C::kLastX] = C::RegStruct{"c", 0.1, 9};
    viewer.lbStk_CellClick(4, 0);
    EXPECT_EQ(clipboard(), QStringLiteral("0.1"));
}

TEST_F(Viewer, StackPasteWritesTheRealPartOnly) {
    C::Stk[C::kX] = C::RegStruct{"c", 1, 5};
    // Blanks around the number and an exponent are accepted, so this reads as -2500; the 5 in X
    // stays.
    setClipboard(QStringLiteral(" -2.5e3 "));
    choose(QStringLiteral("Paste"));
    viewer.lbStk_CellClick(3, 0);
    EXPECT_EQ(C::Stk[C::kX], (C::RegStruct{"c", -2500, 5}));
}

// Pasting what is not one finite number would destroy the entry; it is refused with the error sound and the
// value stays. As with the display's Paste, the number being keyed is then entered and the face refreshed.
TEST_F(Viewer, PasteRefusesWhatIsNotANumber) {
    // The texts fail in different ways: nothing at all, letters, a number with letters behind it,
    // two values that are not finite, one too large for a double, and a thousands group of two
    // digits.
    for (const char* text : {"", "abc", "12abc", "inf", "nan", "1e400", "1,23.5"}) {
        SCOPED_TRACE(text);
        C::Key0_9("2");
        // Y is set after the digit is keyed, because the pass before left bLift on and a new entry
        // may then push the stack up over Y.
        C::Stk[C::kY] = C::Real(7);
        host.sounds.clear();
        // Counted after keying, so that only redraws caused by the click are compared.
        const int redraws = host.faceRedraws;
        setClipboard(QString::fromLatin1(text));
        choose(QStringLiteral("Paste"));
        viewer.lbStk_CellClick(2, 0);
        EXPECT_EQ(C::Stk[C::kY], C::Real(7));
        EXPECT_FALSE(C::bEdit);
        EXPECT_TRUE(C::bLift);
        EXPECT_EQ(host.faceRedraws, redraws + 1);
        EXPECT_EQ(stk(3, 0), QStringLiteral("X\u2191")) << "the viewer shows the ended entry";
        EXPECT_EQ(PanelTest::soundNumbers(host), std::vector<int64_t>{-1});
        // Deselects row 2; otherwise the click of the next pass would do just that and open no
        // menu.
        viewer.lbStk_CellClick(2, 0);
    }
    // The same refusal on the index row, which is row 100, and on an ordinary register. Paste is
    // still the chosen answer from the loop.
    C::IdxReg = C::Real(3);
    C::Regs[4] = C::Real(5);
    C::Key0_9("8");
    const int redraws = host.faceRedraws;
    setClipboard(QStringLiteral("x"));
    viewer.lbReg_CellClick(100, 0);
    EXPECT_EQ(C::IdxReg, C::Real(3));
    viewer.lbReg_CellClick(4, 0);
    EXPECT_EQ(C::Regs[4], C::Real(5));
    EXPECT_FALSE(C::bEdit);
    // Each refused paste redraws the face once, also the second one, which finds no entry left to
    // end.
    EXPECT_EQ(host.faceRedraws, redraws + 2);
}

// The display groups thousands; a number copied from it, or written as it writes them, pastes.
TEST_F(Viewer, PasteTakesThousandsGroupedAsTheDisplayWritesThem) {
    setClipboard(QStringLiteral("1,234.5"));
    choose(QStringLiteral("Paste"));
    viewer.lbStk_CellClick(3, 0);
    EXPECT_EQ(C::Stk[C::kX].re, 1234.5);
    // With the separators swapped, "-1.234,5" must read as -1234.5: the point now groups and the
    // comma is the decimal sign.
    Settings_Vars::decSep = ",";
    Settings_Vars::thSep = ".";
    setClipboard(QStringLiteral("-1.234,5"));
    viewer.lbReg_CellClick(7, 0);
    // The separators are global and would stay swapped for later tests in the same process.
    Settings_Vars::decSep = ".";
    Settings_Vars::thSep = ",";
    EXPECT_EQ(C::Regs[7].re, -1234.5);
}

// What the viewer copies pastes back exactly, in a comma locale too.
TEST_F(Viewer, CopyAndPasteRoundTripExactly) {
    // A default-constructed QLocale takes the current default, so it has to be made before
    // setDefault() to be able to restore it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Values that short or grouped text would spoil: fractions without an exact binary form, a
    // number above a thousand, and very large and very small exponents. The comparison below is
    // exact, with no tolerance.
    for (double v : {0.1, -1.0 / 3.0, 1234567.891, 6.02214076e23, -5e-300}) {
        SCOPED_TRACE(v);
        C::Regs[5] = C::Real(v);
        choose(QStringLiteral("Copy"));
        viewer.lbReg_CellClick(5, 1);
        // Register 6 is zeroed so that the result of an earlier pass cannot stand in for a paste
        // that did nothing.
        C::Regs[6] = C::Real(0);
        choose(QStringLiteral("Paste"));
        viewer.lbReg_CellClick(6, 1);
        EXPECT_EQ(C::Regs[6].re, v);
    }
    QLocale::setDefault(saved);
}

TEST_F(Viewer, WheelNeverScrollsTheStackList) {
    // An angle delta of -120 is one wheel notch downwards. It goes to the viewport, where a scroll
    // area receives its wheel events.
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer.lbStk()->viewport(), &e);
    EXPECT_EQ(viewer.lbStk()->topRow(), 0);
}

// ---- Register list

TEST_F(Viewer, RegisterItemsMoveAndStoreWholeValues) {
    // Each case samples registers beside the row and at the ends. Insert on row 50 leaves 49
    // alone, puts X into 50 and moves the old 50 to 51; Delete on row 0 moves everything down one,
    // so 98 gets the old 99 and 99 goes blank.
    const struct {
        const char* item;
        int row;
        std::vector<std::pair<int, C::RegStruct>> expect;
    } cases[] = {
        {"Insert", 0, {{0, C::RegStruct{"c", -1, 2}}, {1, C::Real(0)}, {98, C::Real(97)}}},
        {"Insert", 50, {{49, C::Real(49)}, {50, C::RegStruct{"c", -1, 2}}, {51, C::Real(50)}}},
        {"Delete", 0, {{0, C::Real(1)}, {98, C::Real(99)}, {99, kBlank}}},
        {"Delete", 99, {{98, C::Real(98)}, {99, kBlank}}},
        {"Clear", 7, {{6, C::Real(6)}, {7, kBlank}, {8, C::Real(8)}}},
        {"Reset Registers", 3, {{0, kBlank}, {99, kBlank}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on row " + std::to_string(c.row));
        numberRegisters();
        C::Regs[99] = kBlank; // room for an insert
        // Delete needs a value in register 99 to show that it moves to 98, whereas Insert would be
        // refused with one there.
        if (std::string(c.item) == "Delete") C::Regs[99] = C::Real(99);
        // X has a second part, so Insert must store the whole value and not only the real part.
        C::Stk[C::kX] = C::RegStruct{"c", -1, 2};
        C::IdxReg = C::Real(42);
        choose(QString::fromLatin1(c.item));
        viewer.lbReg_CellClick(c.row, 0);
        for (const auto& [i, v] : c.expect)
            EXPECT_EQ(C::Regs[static_cast<size_t>(i)], v) << "register " << i;
        EXPECT_EQ(C::IdxReg, C::Real(42));
        EXPECT_EQ(viewer.registerSelection(), -1) << "the refill leaves no row selected";
    }
}

// Insert would push register 99 off the end; with a value there it is refused and nothing moves.
TEST_F(Viewer, InsertIsRefusedWhileRegister99HoldsAValue) {
    numberRegisters();
    const auto before = C::Regs;
    C::Stk[C::kX] = C::Real(-7);
    choose(QStringLiteral("Insert"));
    C::Key0_9("5");
    viewer.lbReg_CellClick(10, 0);
    EXPECT_EQ(C::Regs, before);
    // This differs from a refused Paste, which does end the entry.
    EXPECT_TRUE(C::bEdit) << "a refused item changes nothing";
    EXPECT_EQ(PanelTest::soundNumbers(host), std::vector<int64_t>{-1});
    // On row 99 nothing would shift, but the insert would overwrite the value held there.
    viewer.lbReg_CellClick(99, 0);
    EXPECT_EQ(C::Regs, before) << "not even on row 99";
}

TEST_F(Viewer, RegisterCopyAndPasteTouchTheRealPartOnly) {
    C::Regs[4] = C::RegStruct{"c", 3.25, -1};
    choose(QStringLiteral("Copy"));
    viewer.lbReg_CellClick(4, 0);
    EXPECT_EQ(clipboard(), QStringLiteral("3.25"));
    // The first member differs from the usual "c", yet the copied text is still the plain real
    // part.
    C::Regs[8] = C::RegStruct{"mB", 2, 3};
    viewer.lbReg_CellClick(8, 0);
    EXPECT_EQ(clipboard(), QStringLiteral("2"));
    setClipboard(QStringLiteral("9"));
    choose(QStringLiteral("Paste"));
    viewer.lbReg_CellClick(4, 0);
    EXPECT_EQ(C::Regs[4], (C::RegStruct{"c", 9, -1}));
}

// The "[ I ]" row has no register 100: its Copy, Paste and Clear act on I, Insert and Delete are greyed and
// register 99 is never touched from it.
TEST_F(Viewer, IndexRowActsOnI) {
    numberRegisters();
    const auto regs = C::Regs;
    C::IdxReg = C::RegStruct{"c", 12, 3};
    choose(QStringLiteral("Copy"));
    viewer.lbReg_CellClick(100, 0);
    EXPECT_EQ(ui.disabled, (QStringList{"Insert", "Delete"}));
    EXPECT_EQ(clipboard(), QStringLiteral("12"));
    setClipboard(QStringLiteral("-4"));
    choose(QStringLiteral("Paste"));
    // The same row is clicked twice in a row and the menu opens again, since Copy leaves no
    // register row selected; in the stack list the row would stay selected.
    viewer.lbReg_CellClick(100, 0);
    EXPECT_EQ(C::IdxReg, (C::RegStruct{"c", -4, 3}));
    for (const char* item : {"Insert", "Delete"}) {
        SCOPED_TRACE(item);
        choose(QString::fromLatin1(item));
        viewer.lbReg_CellClick(100, 0);
        EXPECT_EQ(C::IdxReg, (C::RegStruct{"c", -4, 3}));
    }
    EXPECT_EQ(C::Regs, regs);
    choose(QStringLiteral("Clear"));
    viewer.lbReg_CellClick(100, 0);
    EXPECT_EQ(C::IdxReg, kBlank);
    EXPECT_EQ(C::Regs, regs);
}

TEST_F(Viewer, MatrixViewClickEndsEntryWithoutAMenu) {
    // Matrix A gets a size so that the matrix view has cells to click.
    C::Matrix.write('A') = C::Mtx(2, 2);
    viewer.selectView(1);
    C::Key0_9("3");
    // Clear is the waiting answer, so a menu opened by mistake would be recorded and acted on.
    choose(QStringLiteral("Clear"));
    viewer.lbReg_CellClick(1, 0);
    EXPECT_TRUE(ui.menus.empty());
    EXPECT_FALSE(C::bEdit);
    EXPECT_EQ(viewer.registerSelection(), -1);
}

TEST_F(Viewer, DismissedRegisterMenuKeepsEntryAndSelection) {
    C::Key0_9("3");
    choose(std::nullopt);
    viewer.lbReg_CellClick(5, 0);
    EXPECT_TRUE(C::bEdit);
    EXPECT_EQ(viewer.registerSelection(), 5);
    viewer.lbReg_CellClick(5, 0);
    EXPECT_EQ(viewer.registerSelection(), -1);
    EXPECT_EQ(ui.menus.size(), 1u);
}

// ---- Program list

TEST_F(Viewer, ProgramClickMovesTheCurrentLineAndOffersTheLineItems) {
    // In program mode the display shows the current line, so a click that moves the line must also
    // redraw it; run mode draws nothing.
    C::bPrgMode = true;
    C::PrgLst[5] = "36";
    choose(std::nullopt);
    viewer.lbPrg_CellClick(5, 0);
    EXPECT_EQ(C::prgLine, 5);
    ASSERT_FALSE(ui.drawn.empty());
    EXPECT_EQ(ui.drawn.back(), C::dspLine) << "the new line is drawn at once";
    EXPECT_EQ(ui.menus.back(),
              (QStringList{"Load File...", "Save File...", "-", "Insert Line", "Delete Line", "Clear Line",
                           "-", "Reset Program", "-", "Copy Program", "Paste Program"}));
    viewer.lbPrg_CellClick(0, 0);
    EXPECT_EQ(C::prgLine, 0);
    EXPECT_EQ(ui.menus.back(), (QStringList{"Load File...", "Save File...", "-", "Reset Program", "-",
                                            "Copy Program", "Paste Program"}));
    const size_t menus = ui.menus.size();
    viewer.lbPrg_CellClick(0, 0); // the current line: nothing at all
    EXPECT_EQ(ui.menus.size(), menus);
}

TEST_F(Viewer, ProgramLineItems) {
    const auto program = [] {
        for (auto& l : C::PrgLst)
            l.clear();
        for (int i = 1; i <= 5; ++i)
            C::PrgLst[static_cast<size_t>(i)] = std::to_string(i);
    };
    const struct {
        const char* item;
        int row;
        std::vector<std::string> lines1to6;
    } cases[] = {
        {"Insert Line", 2, {"1", "", "2", "3", "4", "5"}},
        {"Delete Line", 2, {"1", "3", "4", "5", "", ""}},
        {"Clear Line", 2, {"1", "", "3", "4", "5", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        program();
        C::prgLine = 0;
        choose(QString::fromLatin1(c.item));
        viewer.lbPrg_CellClick(c.row, 0);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(C::PrgLst[static_cast<size_t>(i)], c.lines1to6[static_cast<size_t>(i - 1)])
                << "line " << i;
        EXPECT_EQ(C::prgLine, c.row);
    }
    program();
    C::PrgLst[0] = "42|26";
    choose(QStringLiteral("Reset Program"));
    viewer.lbPrg_CellClick(3, 0);
    for (const auto& l : C::PrgLst)
        EXPECT_TRUE(l.empty());
    EXPECT_EQ(C::prgLine, 0);
    EXPECT_EQ(prg(0, 1), QStringLiteral("RPN"));
}

// The program as a listing through the clipboard: Copy writes it, Paste reads it back all or nothing.
TEST_F(Viewer, ProgramCopyAndPasteCarryTheListing) {
    // Steps are stored as key codes joined by bars. The listing numbers them and writes commas, so
    // "42|21|11" becomes "001- 42,21,11".
    const std::vector<std::string> steps = {"42|21|11", "44|.1", "42|7|4", "U|44|11", "43|32"};
    for (size_t i = 0; i < steps.size(); ++i)
        C::PrgLst[i + 1] = steps[i];
    // The logic mode travels in the listing's header and is not counted among its 5 lines.
    C::PrgLst[0] = "42|26";
    choose(QStringLiteral("Copy Program"));
    viewer.lbPrg_CellClick(2, 0);
    const QString copied = clipboard();
    EXPECT_TRUE(
        copied.startsWith(QStringLiteral("# Orvane-T3K program, 5 lines\n# logic ALG\n001- 42,21,11  [ f ]")))
        << copied.toStdString();

    for (auto& l : C::PrgLst)
        l = "36";
    choose(QStringLiteral("Paste Program"));
    viewer.lbPrg_CellClick(7, 0);
    EXPECT_EQ(C::PrgLst[0], "42|26");
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(C::PrgLst[i + 1], steps[i]);
    EXPECT_EQ(C::PrgLst[6], "");
    EXPECT_EQ(C::PrgLst[999], "");
    EXPECT_EQ(C::prgLine, 0);
    EXPECT_EQ(prg(1, 0), QString::fromStdString(C::PrgToKeySeq("42|21|11")))
        << "the list shows the new program";
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(Viewer, PasteProgramRefusesAnUnreadableTextWithABoxAndChangesNothing) {
    C::PrgLst[1] = "36";
    setClipboard(QStringLiteral("LBL A\nGTO Q\nRTN\n"));
    choose(QStringLiteral("Paste Program"));
    viewer.lbPrg_CellClick(4, 0);
    EXPECT_EQ(C::PrgLst[1], "36");
    EXPECT_EQ(C::PrgLst[2], "");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].second, "line 2: 'GTO Q': no label Q");

    // An empty clipboard offers no paste, and a blank one is refused rather than clearing the program.
    setClipboard(QString());
    choose(std::nullopt);
    viewer.lbPrg_CellClick(5, 0);
    EXPECT_TRUE(ui.disabled.contains(QStringLiteral("Paste Program")));
    EXPECT_TRUE(File_Actions::ReplaceProgramFromText(" \n") == false);
    EXPECT_EQ(C::PrgLst[1], "36");
}

TEST_F(Viewer, LastLineInsertAndDeleteOnlyEmptyIt) {
    for (const char* item : {"Insert Line", "Delete Line"}) {
        SCOPED_TRACE(item);
        C::PrgLst[998] = "20";
        C::PrgLst[999].clear();
        C::prgLine = 0;
        choose(QString::fromLatin1(item));
        viewer.lbPrg_CellClick(999, 0);
        EXPECT_EQ(C::PrgLst[998], "20");
        EXPECT_EQ(C::PrgLst[999], "");
    }
}

// Insert Line would push the last step off the end of program memory; it is refused instead.
TEST_F(Viewer, InsertLineIsRefusedWhileTheLastLineHoldsAStep) {
    C::PrgLst[3] = "7";
    C::PrgLst[999] = "43|32";
    choose(QStringLiteral("Insert Line"));
    viewer.lbPrg_CellClick(3, 0);
    EXPECT_EQ(C::PrgLst[3], "7");
    EXPECT_EQ(C::PrgLst[999], "43|32");
    EXPECT_EQ(PanelTest::soundNumbers(host), std::vector<int64_t>{-1});
}

// A program running while the menu is open may move the current line out of program memory; the line items
// then change nothing.
TEST_F(Viewer, LineItemsActOnlyInsideProgramMemory) {
    for (int64_t moved : {int64_t{-1}, int64_t{0}, int64_t{1000}}) {
        for (const char* item : {"Insert Line", "Delete Line", "Clear Line"}) {
            SCOPED_TRACE(std::string(item) + " with the line moved to " + std::to_string(moved));
            for (auto& l : C::PrgLst)
                l = "5";
            // Without an empty last line, Insert Line would be refused for that reason and the
            // case would prove nothing about the moved line.
            C::PrgLst[999].clear();
            const auto before = C::PrgLst;
            C::prgLine = 10;
            ui.whileOpen = [moved] { C::prgLine = moved; };
            choose(QString::fromLatin1(item));
            viewer.lbPrg_CellClick(20, 0);
            EXPECT_EQ(C::PrgLst, before);
        }
    }
    ui.whileOpen = nullptr;
}

TEST_F(Viewer, RunModeClickEndsEntryAndKeepsShowingX) {
    C::Key0_9("8");
    choose(std::nullopt);
    viewer.lbPrg_CellClick(7, 0);
    EXPECT_EQ(C::prgLine, 7);
    // A program click ends the entry even when the menu is dismissed, unlike clicks on the stack
    // and register lists.
    EXPECT_FALSE(C::bEdit);
    // The current line moves to 7, but outside program mode the display goes on showing X and no
    // line is drawn.
    EXPECT_TRUE(ui.drawn.empty());
    EXPECT_EQ(C::Stk[C::kX], C::Real(8));
}

// Each list's Save File... ticks the parts that list shows; "Matrix Registers" stays as the dialog opens it
// for the stack and the registers.
TEST_F(Viewer, FileItemsOpenTheMemoryFileWindows) {
    const struct {
        const char* list;
        // Default arguments do not apply through a member pointer, so the calls below pass the
        // mouse button themselves.
        bool (Panels::MemoryContainer::*click)(int, int, Qt::MouseButton);
        int row;
        // The first three flags follow the clicked list; the last is set for the stack and the
        // registers but not for the program.
        Panels::SaveParts parts;
    } cases[] = {
        {"stack", &Panels::MemoryContainer::lbStk_CellClick, 1, {true, false, false, false, true}},
        {"registers", &Panels::MemoryContainer::lbReg_CellClick, 0, {false, true, false, false, true}},
        {"program", &Panels::MemoryContainer::lbPrg_CellClick, 4, {false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ui.loads = 0;
        ui.saves.clear();
        choose(QStringLiteral("Load File..."));
        (viewer.*c.click)(c.row, 0, Qt::LeftButton);
        EXPECT_EQ(ui.loads, 1);
        C::prgLine = 0;
        // The second click goes one row further, because the row just clicked may still be
        // selected and would then open no menu.
        choose(QStringLiteral("Save File..."));
        (viewer.*c.click)(c.row + 1, 0, Qt::LeftButton);
        ASSERT_EQ(ui.saves.size(), 1u);
        EXPECT_EQ(ui.saves[0], c.parts);
    }
}

// ---- Right-clicks on the lists, with the mouse as the user clicks.

// A right-click opens the row's menu every time, also on the row that the right-click before selected (the
// current line, in the program list); a left-click there still opens none.
TEST_F(Viewer, RightClickOpensTheMenuAgainOnTheSelectedRow) {
    // The list needs a real size and layout before a cell has a place that the mouse can hit.
    viewer.resize(Panels::MemoryContainer::kDesignWidth, Panels::MemoryContainer::kDesignHeight);
    viewer.show();
    viewer.UpdLayout();
    choose(std::nullopt);
    const struct {
        const char* name;
        Panels::CellList* (Panels::MemoryContainer::*list)() const;
        int row;
        // The program list has no selection of its own to ask for; its current line takes that
        // part.
        std::function<int()> selected;
    } cases[] = {
        {"program", &Panels::MemoryContainer::lbPrg, 3, [] { return int(C::prgLine); }},
        {"registers", &Panels::MemoryContainer::lbReg, 7, [this] { return viewer.registerSelection(); }},
        {"stack", &Panels::MemoryContainer::lbStk, 2, [this] { return viewer.stackSelection(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panels::CellList* list = (viewer.*c.list)();
        const QRect cell = list->visualRect(list->model()->index(c.row, 1));
        // A cell scrolled out of view would make the clicks below miss, so the test stops here if
        // it is.
        ASSERT_TRUE(list->viewport()->rect().contains(cell.center()));
        ui.menus.clear();
        for (int click = 1; click <= 2; ++click) {
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
            EXPECT_EQ(ui.menus.size(), size_t(click)) << "right-click " << click;
            EXPECT_EQ(c.selected(), c.row) << "right-click " << click;
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(ui.menus.size(), 2u) << "a left-click on the selected row opens no menu";
    }
}

// Every item of every menu of the three lists has an access key of its own in its menu.
TEST_F(Viewer, EveryMenuItemHasItsOwnAccessKey) {
    choose(std::nullopt);
    viewer.lbStk_CellClick(3, 0);
    viewer.lbReg_CellClick(4, 0);
    viewer.lbReg_CellClick(Panels::MemoryContainer::kIndexRow, 0);
    viewer.lbPrg_CellClick(0, 0, Qt::RightButton);
    viewer.lbPrg_CellClick(5, 0);
    ASSERT_EQ(ui.texts.size(), 5u);
    for (const QStringList& menu : ui.texts) {
        SCOPED_TRACE(menu.join(u'|').toStdString());
        QList<QKeySequence> keys;
        for (const QString& text : menu) {
            if (text == u"-") continue;
            // mnemonic() gives an empty sequence for a text without an ampersand mark, so the
            // first check catches an item with no key and the second a key used twice in one menu.
            const QKeySequence key = QKeySequence::mnemonic(text);
            EXPECT_FALSE(key.isEmpty()) << text.toStdString();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " shares its key";
            keys << key;
        }
    }
}

// ---- The real pop-up menu, clicked with the mouse as the user does.

TEST_F(Viewer, RealMenuIsClickedByItsCaption) {
    // Without the recording ui the viewer opens its own QMenu.
    Panels::setViewerUi(nullptr);
    viewer.show();
    C::Stk[C::kY] = C::Real(6);
    QString seen;
    // The pop-up holds the click handler until it closes, so the timer has to be started first; it
    // fires while the menu is open.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no pop-up open, seen stays empty and the comparison below fails.
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            seen += (a->isSeparator() ? QStringLiteral("-") : AccessKeys::shown(a->text())) + u'|';
            // The loop goes on after this click, so seen also collects the items that follow
            // Clear.
            if (AccessKeys::shown(a->text()) == u"Clear")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        }
    });
    viewer.lbStk_CellClick(2, 0);
    EXPECT_EQ(seen,
              QStringLiteral("Copy|Paste|Clear|-|\u2191Roll Up|\u2193Roll Down|-|Load File...|Save File...|-|"
                             "Reset Stack|"));
    EXPECT_EQ(C::Stk[C::kY], kBlank);
}

} // namespace
