#include "panels/memory_container.h"

#include "panels/filled_rect.h"
#include "panels/viewer_text.h"
#include "tests/panels/viewer_fixture.h"

#include "engine/entry.h"
#include "engine/settings.h"
#include "engine/stack.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using PanelTest::Viewer;

TEST(ViewerControls, BeforeOpeningOnlyTheDesignTextsShow) {
    TestSupport::ResetEngine();
    Panels::MemoryContainer v;
    EXPECT_FALSE(v.isVisible());
    const char* labels[] = {"T", "Z", "Y", "X", "Lst"};
    ASSERT_EQ(v.lbStk()->model()->rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(v.lbStk()->textModel()->text(r, 0), QString::fromLatin1(labels[r]));
        EXPECT_EQ(v.lbStk()->textModel()->text(r, 1), QStringLiteral("+8,888,888,888,888.000"));
    }
    EXPECT_EQ(v.lbPrg()->model()->rowCount(), 0);
    EXPECT_EQ(v.lbReg()->model()->rowCount(), 0);
    EXPECT_TRUE(v.beReg()->isChecked());
    EXPECT_EQ(v.beReg()->text(), QStringLiteral("Memory"));
    for (char l = 'A'; l <= 'E'; ++l)
        EXPECT_FALSE(v.beMatrix(l)->isChecked()) << l;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.cbFlag(i)->text(), QStringLiteral("Flag %1").arg(i));
        EXPECT_FALSE(v.cbFlag(i)->isChecked());
    }
    EXPECT_EQ(v.stxIdx()->text(), QStringLiteral("  RI ="));
}

// Typing must always drive the calculator: no control of the viewer keeps the keyboard focus after a click.
TEST(ViewerControls, NoControlTakesTheKeyboardFocus) {
    Panels::MemoryContainer v;
    std::vector<QWidget*> controls{v.beReg(), v.tfIdx(), v.lbStk(), v.lbReg(), v.lbPrg()};
    for (char l = 'A'; l <= 'E'; ++l)
        controls.push_back(v.beMatrix(l));
    for (int i = 0; i < 10; ++i)
        controls.push_back(v.cbFlag(i));
    for (QWidget* w : controls)
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->metaObject()->className();
}

TEST_F(Viewer, OpeningMakesTheProgramRowsAndStartsOnTheRegisters) {
    QSignalSpy checked(&viewer, &Panels::MemoryContainer::viewMemChecked);
    viewer.selectView(3);
    viewer.Event_Open();
    EXPECT_EQ(viewer.lbPrg()->model()->rowCount(), 1000);
    EXPECT_TRUE(viewer.beReg()->isChecked());
    EXPECT_FALSE(viewer.beMatrix('B')->isChecked());
    EXPECT_EQ(viewer.lbReg()->model()->rowCount(), 101);
    EXPECT_EQ(viewer.bckPrg()->fill(), QColor(70, 70, 70));
    ASSERT_EQ(checked.count(), 1);
    EXPECT_TRUE(checked[0][0].toBool());
}

TEST_F(Viewer, KeysReachTheStackIndexAndFlags) {
    C::Key0_9("7");
    host.refreshFace();
    EXPECT_EQ(stk(3, 0), QStringLiteral("X\u2191"));
    EXPECT_EQ(stk(3, 1), QStringLiteral("+7.0000"));
    C::Key36(); // ENTER disables stack lift
    host.refreshFace();
    EXPECT_EQ(stk(3, 0), QStringLiteral("X"));
    EXPECT_EQ(stk(2, 1), QStringLiteral("+7.0000"));
    C::Stk[C::kLastX] = C::Real(-2.5);
    C::Stk[C::kT] = C::Real(1234.5);
    C::IdxReg = C::RegStruct{"mB", 2, 3};
    C::Matrix['B'] = C::Mtx(2, 3);
    C::bFlag[4] = true;
    host.refreshFace();
    EXPECT_EQ(stk(0, 1), QStringLiteral("+1,234.5000"));
    EXPECT_EQ(stk(4, 1), QStringLiteral("-2.5000"));
    EXPECT_EQ(viewer.tfIdx()->text(), QStringLiteral("B 2, 3"));
    EXPECT_EQ(reg(100, 0), QStringLiteral("[ I ]"));
    EXPECT_EQ(reg(100, 1), QStringLiteral("+2.00000"));
    EXPECT_TRUE(viewer.cbFlag(4)->isChecked());
    EXPECT_EQ(viewer.tfIdx()->palette().color(QPalette::Base), QColor(210, 230, 180));
}

TEST_F(Viewer, ComplexModeShowsBothParts) {
    C::Stk[C::kX] = C::RegStruct{"c", 1.5, -2};
    C::bFlag[8] = true;
    host.refreshFace();
    EXPECT_EQ(stk(3, 1), QStringLiteral("+1.5000-i\u20222.0000"));
    EXPECT_TRUE(viewer.cbFlag(8)->isChecked());
}

TEST_F(Viewer, ProgramRowsShowListingAndKeyCodes) {
    C::PrgLst[1] = "42|21|11";
    C::PrgLst[2] = "2";
    C::PrgLst[3] = "43|32";
    C::PrgLst[4] = "44|5";
    host.refreshFace();
    const struct {
        int row;
        const char* c0;
        const char* c1;
    } rows[] = {{0, "Logic Mode \u2192", "RPN"},
                {1, "[ f ][ LBL ] [ A ]", "001-42,21,11"},
                {2, "[ 2 ]", "002-       2"},
                {3, "[ g ][RTN]", "003-   43 32"},
                {4, "[STO] 5", "004-    44 5"},
                {12, "", "012-"},
                {999, "", "999-"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(prg(r.row, 0), QString::fromUtf8(r.c0));
        EXPECT_EQ(prg(r.row, 1), QString::fromUtf8(r.c1));
    }
    // A line that changes is rewritten, one that empties is cleared.
    C::PrgLst[2] = "36";
    C::PrgLst[3].clear();
    host.refreshFace();
    EXPECT_EQ(prg(2, 1), QStringLiteral("002-      36"));
    EXPECT_EQ(prg(3, 0), QString());
    EXPECT_EQ(prg(3, 1), QStringLiteral("003-"));
}

TEST_F(Viewer, LogicRowReadsAlgOnlyForExactlyThatStep) {
    const struct {
        const char* line0;
        const char* shown;
    } cases[] = {{"42|26", "ALG"}, {"", "RPN"}, {"42|26|1", "RPN"}, {"36", "RPN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line0);
        C::PrgLst[0] = c.line0;
        host.refreshFace();
        EXPECT_EQ(prg(0, 1), QString::fromLatin1(c.shown));
    }
}

TEST(ViewerText, KeyCodesStandRightAlignedInEightCharacters) {
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"42|21|5", "42,21, 5"}, {"42|7|4", "42, 7, 4"}, {"U|44|11", "U,44,11"}, {"44|5", "    44 5"},
        {"43|20", "   43 20"},   {"36", "      36"},     {"5", "       5"},      {"", ""},
        {"1|2|3|4", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Panels::prgmDisplayText(c.code), QString::fromLatin1(c.text));
    }
}

TEST_F(Viewer, PrgmDisplayOutsideProgramMemoryReadsLineZero) {
    C::PrgLst[0] = "36";
    EXPECT_EQ(viewer.PrgmDisplay(-1), QStringLiteral("      36"));
    EXPECT_EQ(viewer.PrgmDisplay(1000), QStringLiteral("      36"));
}

// The "[ I ]" row follows the platform's locale, not the calculator's separator setting.
TEST(ViewerText, IndexRowUsesTheLocaleSeparatorAndFiveDecimals) {
    const QLocale saved;
    Settings_Vars::decSep = ",";
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Panels::indexRowText(-2.5), QStringLiteral("-2.50000"));
    EXPECT_EQ(Panels::indexRowText(0.0), QStringLiteral("+0.00000"));
    EXPECT_EQ(Panels::indexRowText(12345.678915), QStringLiteral("+12345.67892"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Panels::indexRowText(-2.5), QStringLiteral("-2,50000"));
    QLocale::setDefault(saved);
    Settings_Vars::decSep = ".";
}

TEST_F(Viewer, MatrixViewListsEveryCellRowByRow) {
    C::Matrix['C'] = C::Mtx(2, 3);
    for (int i = 0; i < 6; ++i)
        C::Matrix['C'].v[static_cast<size_t>(i)] = i + 1;
    C::resultMtx = "C";
    viewer.selectView(3);
    EXPECT_TRUE(viewer.beMatrix('C')->isChecked());
    EXPECT_FALSE(viewer.beReg()->isChecked());
    const char* labels[] = {"1,1", "1,2", "1,3", "2,1", "2,2", "2,3"};
    ASSERT_EQ(viewer.lbReg()->model()->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(reg(r, 0), QString::fromLatin1(labels[r]));
        EXPECT_EQ(reg(r, 1), QStringLiteral("+%1.0000").arg(r + 1));
    }
    for (char l = 'A'; l <= 'E'; ++l)
        EXPECT_EQ(viewer.beMatrix(l)->palette().color(QPalette::ButtonText), l == 'C' ? Qt::red : Qt::black)
            << l;

    viewer.selectView(4); // D has no entry in the store
    EXPECT_EQ(viewer.lbReg()->model()->rowCount(), 0);
    viewer.selectView(4); // pressing the button that is down keeps it down
    EXPECT_TRUE(viewer.beMatrix('D')->isChecked());
    viewer.selectView(0);
    EXPECT_EQ(viewer.lbReg()->model()->rowCount(), 101);
    EXPECT_EQ(reg(19, 0), QStringLiteral("19"));
}

// Only X's display and the operations report an overflow; a huge number that is merely listed does not.
TEST_F(Viewer, ListingAHugeRegisterOrCellSetsNoOverflow) {
    C::Regs[42] = C::Real(1e100);
    host.refreshFace();
    EXPECT_EQ(reg(42, 1), QStringLiteral("+9.999999E+99"));
    EXPECT_FALSE(C::bFlag[9]);
    C::Matrix['A'] = C::Mtx(1, 1, -5e200);
    viewer.selectView(1);
    EXPECT_FALSE(C::bFlag[9]);
    C::bFlag[9] = true; // a real overflow stays set
    host.refreshFace();
    EXPECT_TRUE(C::bFlag[9]);
}

TEST_F(Viewer, FlagBoxesSetAndClearFlags) {
    const int redraws = host.faceRedraws;
    viewer.cbFlag(3)->setChecked(true);
    EXPECT_TRUE(C::bFlag[3]);
    EXPECT_EQ(host.faceRedraws, redraws) << "flags 0 to 7 redraw nothing";
    viewer.cbFlag(3)->setChecked(false);
    EXPECT_FALSE(C::bFlag[3]);

    C::Stk[C::kX] = C::RegStruct{"r", 2, 0.5};
    viewer.cbFlag(8)->setChecked(true);
    EXPECT_TRUE(C::bFlag[8]);
    EXPECT_EQ(host.faceRedraws, redraws + 1);
    EXPECT_EQ(C::Stk[C::kX], (C::RegStruct{"r", 2, 0.5})) << "the box does not retag the stack";
    EXPECT_EQ(stk(3, 1), QStringLiteral("+2.0000+i\u20220.5000"));
}

TEST_F(Viewer, RefreshNeverChangesAFlag) {
    C::bFlag[2] = true;
    C::bFlag[8] = true;
    host.refreshFace();
    const auto flags = C::bFlag;
    const int redraws = host.faceRedraws;
    viewer.UpdValues();
    EXPECT_EQ(C::bFlag, flags);
    EXPECT_EQ(host.faceRedraws, redraws);
    // A box clicked into the state its flag already has changes nothing either.
    C::bFlag[5] = true;
    viewer.cbFlag(5)->setChecked(true);
    EXPECT_TRUE(C::bFlag[5]);
}

// A viewer that was hidden while keys were pressed shows the current state as soon as it is shown again.
TEST_F(Viewer, ShowingTheViewerRefreshesIt) {
    C::Stk[C::kX] = C::Real(3);
    EXPECT_NE(stk(3, 1), QStringLiteral("+3.0000"));
    viewer.show();
    EXPECT_EQ(stk(3, 1), QStringLiteral("+3.0000"));
}

TEST(ViewerLayout, FollowsThePanelWidth) {
    const struct {
        int w;
        QRect bckPrg, bckReg, bckStkFin, lbStk, tfIdx, beReg, beE, lbReg;
        int flagLeft, flagRight;
    } cases[] = {
        {850,
         {0, 0, 290, 300},
         {560, 0, 290, 300},
         {290, 0, 270, 300},
         {300, 20, 250, 125},
         {340, 150, 210, 25},
         {570, 5, 120, 20},
         {810, 5, 30, 20},
         {570, 30, 270, 260},
         345,
         450},
        {720,
         {0, 0, 245, 300},
         {475, 0, 245, 300},
         {245, 0, 230, 300},
         {255, 20, 210, 125},
         {295, 150, 170, 25},
         {485, 5, 75, 20},
         {680, 5, 30, 20},
         {485, 30, 225, 260},
         280,
         385},
        {600,
         {0, 0, 204, 300},
         {396, 0, 204, 300},
         {204, 0, 192, 300},
         {214, 20, 172, 125},
         {254, 150, 132, 25},
         {406, 5, 34, 20},
         {560, 5, 30, 20},
         {406, 30, 184, 260},
         220,
         325},
        {601,
         {0, 0, 205, 300},
         {396, 0, 205, 300},
         {205, 0, 191, 300},
         {215, 20, 171, 125},
         {255, 150, 131, 25},
         {406, 5, 35, 20},
         {561, 5, 30, 20},
         {406, 30, 185, 260},
         220,
         325},
        {1700,
         {0, 0, 580, 300},
         {1120, 0, 580, 300},
         {580, 0, 540, 300},
         {590, 20, 520, 125},
         {630, 150, 480, 25},
         {1130, 5, 410, 20},
         {1660, 5, 30, 20},
         {1130, 30, 560, 260},
         770,
         875},
    };
    Panels::MemoryContainer v;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        v.resize(c.w, 300);
        v.UpdLayout();
        EXPECT_EQ(v.bckPrg()->geometry(), c.bckPrg);
        EXPECT_EQ(v.bckReg()->geometry(), c.bckReg);
        EXPECT_EQ(v.bckStkFin()->geometry(), c.bckStkFin);
        EXPECT_EQ(v.lbStk()->geometry(), c.lbStk);
        EXPECT_EQ(v.tfIdx()->geometry(), c.tfIdx);
        EXPECT_EQ(v.beReg()->geometry(), c.beReg);
        EXPECT_EQ(v.beMatrix('E')->geometry(), c.beE);
        EXPECT_EQ(v.lbReg()->geometry(), c.lbReg);
        EXPECT_EQ(v.stxPrgMem()->geometry(), QRect(10, 0, c.bckPrg.width() - 20, 20));
        EXPECT_EQ(v.lbPrg()->geometry(), QRect(10, 20, c.bckPrg.width() - 20, 270));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(v.cbFlag(i)->geometry(), QRect(c.flagLeft, 180 + 20 * i, 60, 25)) << i;
            EXPECT_EQ(v.cbFlag(i + 5)->geometry(), QRect(c.flagRight, 180 + 20 * i, 60, 25)) << i + 5;
        }
    }
}

} // namespace

namespace {

QColor pixelOfRow(Panels::CellList* list, int row) {
    const QImage img = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    return img.pixelColor(cell.left() + 2, cell.top() + 3);
}

// The current program line and the selected stack and register rows are painted blue; every other row takes
// the display colour, which follows a brightness change at the next paint.
TEST_F(Viewer, MarkedRowsArePaintedBlue) {
    viewer.resize(850, 300);
    viewer.UpdLayout();
    viewer.show();
    C::prgLine = 2;
    choose(std::nullopt);
    viewer.lbStk_CellClick(1, 0);
    viewer.lbReg_CellClick(4, 0);
    const QColor blue(0, 0, 200), dsp(210, 230, 180);
    EXPECT_EQ(pixelOfRow(viewer.lbPrg(), 2), blue);
    EXPECT_EQ(pixelOfRow(viewer.lbPrg(), 1), dsp);
    EXPECT_EQ(pixelOfRow(viewer.lbStk(), 1), blue);
    EXPECT_EQ(pixelOfRow(viewer.lbStk(), 3), dsp);
    EXPECT_EQ(pixelOfRow(viewer.lbReg(), 4), blue);
    EXPECT_EQ(pixelOfRow(viewer.lbReg(), 0), dsp);
    GV::colorDsp = {100, 110, 90};
    viewer.Event_Paint();
    EXPECT_EQ(pixelOfRow(viewer.lbReg(), 0), QColor(100, 110, 90));
    EXPECT_EQ(viewer.tfIdx()->palette().color(QPalette::Base), QColor(100, 110, 90));
}

} // namespace
