#include "panels/memory_container.h"

#include "dispatch/calculator_reset.h"
#include "panels/filled_rect.h"
#include "panels/viewer_text.h"
#include "tests/panels/viewer_fixture.h"

#include "dispatch/dispatcher.h"

#include "engine/display.h"
#include "engine/entry.h"
#include "engine/run_controller.h"
#include "engine/stack.h"
#include "face/gui_vars.h"
#include "ground/settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using PanelTest::Viewer;

TEST(ViewerControls, BeforeOpeningOnlyTheDesignTextsShow) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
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
    C::Matrix.write('B') = C::Mtx(2, 3);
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
    C::Matrix.write('C') = C::Mtx(2, 3);
    for (int i = 0; i < 6; ++i)
        C::Matrix.write('C').v[static_cast<size_t>(i)] = i + 1;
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
    C::Matrix.write('A') = C::Mtx(1, 1, -5e200);
    viewer.selectView(1);
    EXPECT_FALSE(C::bFlag[9]);
    C::bFlag[9] = true; // a real overflow stays set
    host.refreshFace();
    EXPECT_TRUE(C::bFlag[9]);
}

// Nor does a huge value on the stack or in I: the flag-9 box shows the flag, not the rows, so clearing the
// flag while such a value is shown leaves it clear.
TEST_F(Viewer, ShowingAHugeStackValueOrISetsNoOverflow) {
    C::Stk[C::kY] = C::Real(1e198);
    C::IdxReg = C::RegStruct{"c", 2, -1e150};
    C::bFlag[8] = true;
    host.refreshFace();
    EXPECT_EQ(stk(2, 1), QStringLiteral("+9.999999E+99+i\u20220.0000"));
    EXPECT_EQ(viewer.tfIdx()->wholeText(), QStringLiteral("+2.0000-i\u20229.999999E+99"));
    EXPECT_FALSE(C::bFlag[9]);
    EXPECT_FALSE(viewer.cbFlag(9)->isChecked());
    C::bFlag[9] = true;
    host.refreshFace();
    EXPECT_TRUE(viewer.cbFlag(9)->isChecked());
    C::bFlag[9] = false;
    host.refreshFace();
    EXPECT_FALSE(C::bFlag[9]);
    EXPECT_FALSE(viewer.cbFlag(9)->isChecked());
}

// At every width from the narrowest up, the code column holds the widest step codes and the label column
// the last cell of a 10 by 10 matrix; the listing column takes what is left.
TEST_F(Viewer, ColumnsHoldTheWidestCodesAndLabelsAtEveryWidth) {
    viewer.show();
    const QString codes = QStringLiteral("000- 42,21,11");
    const QString label = QStringLiteral("10,10");
    viewer.lbPrg()->textModel()->setText(1, 1, codes);
    viewer.lbReg()->textModel()->setText(0, 0, label);
    for (int w = 600; w <= 2400; ++w) {
        SCOPED_TRACE(w);
        viewer.resize(w, 300);
        viewer.UpdLayout();
        ASSERT_EQ(viewer.lbPrg()->shownText(1, 1), codes);
        ASSERT_EQ(viewer.lbReg()->shownText(0, 0), label);
        const int inner = viewer.lbPrg()->viewport()->width();
        ASSERT_EQ(viewer.lbPrg()->columnWidth(0) + viewer.lbPrg()->columnWidth(1), inner);
        ASSERT_GT(viewer.lbPrg()->columnWidth(0), inner / 3);
    }
}

// A cell too narrow for its text shows its start and "…", never its end alone, and its tooltip gives it
// whole; a text that fits has no tooltip.
TEST_F(Viewer, ACutTextEndsInAnEllipsisAndItsTooltipGivesItWhole) {
    viewer.show();
    viewer.resize(600, 300);
    viewer.UpdLayout();
    C::bFlag[8] = true;
    C::Stk[C::kX] = C::RegStruct{"c", -1234567.891, -1234567.891};
    C::Regs[0] = C::Stk[C::kX];
    C::IdxReg = C::Stk[C::kX];
    host.refreshFace();
    const QString whole = QStringLiteral("-1,234,567.891-i\u20221,234,567.891");
    for (Panels::CellList* list : {viewer.lbStk(), viewer.lbReg()}) {
        const int row = list == viewer.lbStk() ? 3 : 0;
        ASSERT_EQ(list->textModel()->text(row, 1), whole);
        const QString shown = list->shownText(row, 1);
        EXPECT_TRUE(shown.endsWith(u'\u2026')) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(list->cellToolTip(row, 1), whole);
        EXPECT_EQ(list->cellToolTip(row, 0), QString());
    }
    EXPECT_TRUE(viewer.tfIdx()->text().endsWith(u'\u2026'));
    EXPECT_TRUE(whole.startsWith(viewer.tfIdx()->text().chopped(1)));
    EXPECT_EQ(viewer.tfIdx()->toolTip(), whole);
    // Wide enough, the field shows the value whole and has no tooltip.
    viewer.resize(2400, 300);
    viewer.UpdLayout();
    EXPECT_EQ(viewer.tfIdx()->text(), whole);
    EXPECT_EQ(viewer.tfIdx()->toolTip(), QString());
    EXPECT_EQ(viewer.lbStk()->cellToolTip(3, 1), QString());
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
        // The selector row as laid out for a caption that needs no room; the widget's own caption may take
        // more at the narrowest widths (below).
        EXPECT_EQ(Panels::viewerLayout(c.w, 60).beReg, c.beReg);
        EXPECT_EQ(Panels::viewerLayout(c.w, 60).beMatrix[4], c.beE);
        if (c.w >= 720) {
            EXPECT_EQ(v.beReg()->geometry(), c.beReg);
            EXPECT_EQ(v.beMatrix('E')->geometry(), c.beE);
        }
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
    host.refreshFace();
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
    Gui_Vars::colorDsp = {100, 110, 90};
    viewer.Event_Paint();
    EXPECT_EQ(pixelOfRow(viewer.lbReg(), 0), QColor(100, 110, 90));
    EXPECT_EQ(viewer.tfIdx()->palette().color(QPalette::Base), QColor(100, 110, 90));
}

} // namespace

// ---- The program list's mark and scroll, as the real list paints them

namespace {

using KeyIndex = int;
constexpr KeyIndex kG = 34, kRS = 25, kSST = 18, kGTO = 19, kCHS = 16;

void press(KeyIndex k) {
    KeyDispatcher::kbdDown(k);
    KeyDispatcher::kbdUp(k);
}

/// What the window shows: the pixels that the paints so far left in its backing store, not a fresh render.
QImage shownPixels(QWidget* window) {
    QCoreApplication::processEvents();
    return window->screen()->grabWindow(window->winId()).toImage();
}

/// The colour a row shows at its left, in the window's pixels.
QColor shownRowColour(const QImage& shown, QWidget* window, Panels::CellList* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    return shown.pixelColor(list->viewport()->mapTo(window, cell.topLeft() + QPoint(2, 3)));
}

/// The rows of the list in view.
std::vector<int> rowsInView(Panels::CellList* list) {
    std::vector<int> rows;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->viewport()->rect().intersects(list->visualRect(list->model()->index(r, 0))))
            rows.push_back(r);
    return rows;
}

/// Whether a row is in view whole.
bool wholeInView(Panels::CellList* list, int row) {
    return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
}

/// Collects the region that each paint of a widget covers.
class PaintedRegion : public QObject {
  public:
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

class ShownViewer : public Viewer {
  protected:
    void SetUp() override {
        Viewer::SetUp();
        KeyDispatcher::resetKeys();
        viewer.resize(850, 300);
        viewer.UpdLayout();
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        KeyDispatcher::resetKeys();
        Viewer::TearDown();
    }
    Panels::CellList* list() const { return viewer.lbPrg(); }
    /// The rows in view that the window shows blue.
    std::vector<int> markedRowsShown() {
        const QImage shown = shownPixels(&viewer);
        std::vector<int> marked;
        for (int r : rowsInView(list()))
            if (shownRowColour(shown, &viewer, list(), r) == kBlue) marked.push_back(r);
        return marked;
    }
    const QColor kBlue{0, 0, 200};
};

// Only the rows whose text changed used to be repainted, so every line keyed stayed blue, and SST, BST or a
// click moved the current line but not the mark.
TEST_F(ShownViewer, ExactlyTheCurrentLineIsMarkedAfterEveryKey) {
    press(kG);
    press(kRS); // program mode
    ASSERT_TRUE(C::bPrgMode);
    EXPECT_EQ(markedRowsShown(), std::vector<int>{0});
    for (KeyIndex digit : {1, 2, 3}) {
        press(digit);
        EXPECT_EQ(markedRowsShown(), std::vector<int>{digit}) << "after keying " << digit;
    }
    EXPECT_EQ(prg(3, 0), QStringLiteral("[ 3 ]"));

    // A move of the mark alone repaints the two rows that lost and gained it, and no others.
    PaintedRegion painted;
    list()->viewport()->installEventFilter(&painted);
    press(kG);
    press(kSST); // BST
    EXPECT_EQ(C::prgLine, 2);
    EXPECT_EQ(markedRowsShown(), std::vector<int>{2});
    const auto rowRect = [this](int r) { return list()->visualRect(list()->model()->index(r, 1)); };
    EXPECT_TRUE(painted.region.contains(rowRect(2)));
    EXPECT_TRUE(painted.region.contains(rowRect(3)));
    // The grid line between two rows may go with either; a row's inside is repainted only for a reason.
    for (int r : {0, 1, 4, 5, 8})
        EXPECT_FALSE(painted.region.intersects(rowRect(r).adjusted(0, 2, 0, -2)))
            << "row " << r << " was repainted";
    list()->viewport()->removeEventFilter(&painted);

    press(kSST);
    EXPECT_EQ(markedRowsShown(), std::vector<int>{3});
    choose(std::nullopt);
    viewer.lbPrg_CellClick(1, 0); // a click moves the current line; the menu is dismissed
    EXPECT_EQ(markedRowsShown(), std::vector<int>{1});
    EXPECT_EQ(C::prgLine, 1);
}

// A current line past the end of program memory (a run that ran off the last line) has no row to mark.
TEST_F(ShownViewer, NoRowIsMarkedForALineOutsideProgramMemory) {
    C::prgLine = 5;
    host.refreshFace();
    EXPECT_EQ(markedRowsShown(), std::vector<int>{5});
    C::prgLine = C::kPrgLines;
    host.refreshFace();
    EXPECT_EQ(markedRowsShown(), std::vector<int>{});
}

// The list follows the current line whenever the line moves or the program changes, and otherwise stays
// where the user scrolled it.
TEST_F(ShownViewer, TheCurrentLineStaysInView) {
    press(kG);
    press(kRS);
    for (int i = 1; i <= 25; ++i) {
        press(i % 10);
        ASSERT_EQ(C::prgLine, i);
        EXPECT_TRUE(wholeInView(list(), i)) << "keying line " << i;
    }
    for (int i = 0; i < 12; ++i) {
        press(kG);
        press(kSST); // BST
        EXPECT_TRUE(wholeInView(list(), static_cast<int>(C::prgLine))) << "BST to " << C::prgLine;
    }
    press(kG);
    press(kRS); // run mode

    // GTO CHS 022 jumps forth, and the list with it.
    for (KeyIndex k : {kGTO, kCHS, 0, 2, 2})
        press(k);
    ASSERT_EQ(C::prgLine, 22);
    EXPECT_TRUE(wholeInView(list(), 22));

    // A key that leaves the line alone leaves the user's scroll alone too.
    list()->setTopRow(500);
    press(7);
    EXPECT_EQ(list()->topRow(), 500);

    // SST runs line 22 and moves to 23, which comes into view.
    press(kSST);
    ASSERT_EQ(C::prgLine, 23);
    EXPECT_TRUE(wholeInView(list(), 23));

    // A run stops further down: the list shows where it stopped.
    for (int i = 30; i < 60; ++i)
        C::PrgLst[static_cast<size_t>(i)] = "36";
    C::PrgLst[60] = "31"; // R/S
    C::PrgLst[61] = "36"; // the line it stops at is one of the program's
    C::prgLine = 30;
    host.refreshFace();
    list()->setTopRow(0);
    press(kRS);
    ASSERT_TRUE(C::bPrgRun);
    for (int tick = 0; tick < 100 && RunController::Tick() != RunController::TickResult::Stopped; ++tick) {}
    ASSERT_FALSE(C::bPrgRun);
    EXPECT_EQ(C::prgLine, 61);
    EXPECT_TRUE(wholeInView(list(), 61));
    EXPECT_EQ(markedRowsShown(), std::vector<int>{61});

    // A load brings a new program and current line.
    for (auto& line : C::PrgLst)
        line = "5";
    C::prgLine = 700;
    host.refreshFace();
    EXPECT_TRUE(wholeInView(list(), 700));
    EXPECT_EQ(markedRowsShown(), std::vector<int>{700});
}

// The register list used to be shown from register 0 after every refresh, so a register further down could
// not be watched while keys were pressed. Within one view it keeps its scroll and its selected row; another
// view starts at its top with nothing selected.
TEST_F(ShownViewer, TheRegisterListStaysWhereTheUserPutIt) {
    Panels::CellList* regs = viewer.lbReg();
    regs->setTopRow(25);
    choose(std::nullopt);
    viewer.lbReg_CellClick(27, 1); // selected, its menu dismissed
    ASSERT_EQ(viewer.registerSelection(), 27);
    for (KeyIndex k : {7, kCHS, 30, 2})
        press(k);
    C::Regs[27] = C::Real(5);
    host.refreshFace();
    EXPECT_EQ(regs->topRow(), 25);
    EXPECT_EQ(viewer.registerSelection(), 27);
    EXPECT_EQ(reg(27, 1), QString::fromStdString(Global_Methods::DspReg(C::Regs[27])));
    const QImage shown = shownPixels(&viewer);
    EXPECT_EQ(shownRowColour(shown, &viewer, regs, 27), kBlue);
    EXPECT_NE(shownRowColour(shown, &viewer, regs, 26), kBlue);

    // The "[ I ]" row at the bottom stays in view too.
    regs->setTopRow(100);
    press(5);
    EXPECT_TRUE(wholeInView(regs, 100));

    // A matrix view is a list of its own: from its first cell, nothing selected.
    C::Matrix.write('A') = C::Mtx(8, 4, 1.0);
    viewer.selectView(1);
    EXPECT_EQ(regs->topRow(), 0);
    EXPECT_EQ(viewer.registerSelection(), -1);
    regs->setTopRow(12);
    press(5);
    EXPECT_EQ(regs->topRow(), 12);
    // Dimensioned anew, its rows stand for other cells.
    C::Matrix.write('A') = C::Mtx(3, 3, 1.0);
    host.refreshFace();
    EXPECT_EQ(regs->topRow(), 0);
    viewer.selectView(0);
    EXPECT_EQ(regs->topRow(), 0);
}

// A viewer shown while hidden keys moved the line shows the line at once.
TEST_F(Viewer, ShowingTheViewerBringsTheCurrentLineIntoView) {
    viewer.resize(850, 300);
    viewer.UpdLayout();
    C::prgLine = 400;
    host.refreshFace();
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_TRUE(wholeInView(viewer.lbPrg(), 400));
}

// Below the last row of a short list the list's own background shows; it takes the display colour as the
// rows do, and follows a brightness change.
TEST_F(ShownViewer, AShortMatrixListShowsTheDisplayColourBelowItsRows) {
    C::Matrix.write('A') = C::Mtx(2, 1, 4.0);
    viewer.selectView(1);
    const QColor dsp = Panels::toQColor(Gui_Vars::colorDsp);
    const auto belowRows = [this](int rowsAbove) {
        return viewer.lbReg()->viewport()->mapTo(&viewer, QPoint(40, rowsAbove * 25 + 40));
    };
    QImage shown = shownPixels(&viewer);
    EXPECT_EQ(shown.pixelColor(belowRows(2)), dsp);
    viewer.selectView(4); // D: no cells at all
    shown = shownPixels(&viewer);
    EXPECT_EQ(shown.pixelColor(belowRows(0)), dsp);
    Gui_Vars::colorDsp = {100, 110, 90};
    viewer.Event_Paint();
    shown = shownPixels(&viewer);
    EXPECT_EQ(shown.pixelColor(belowRows(0)), QColor(100, 110, 90));
}

/// The colour most of a button's inside shows, as the window shows it: its face, not its caption.
QColor buttonFace(const QImage& shown, QWidget* window, QPushButton* b) {
    std::map<QRgb, int> count;
    const QRect inside = b->rect().adjusted(4, 4, -4, -4);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++count[shown.pixel(b->mapTo(window, QPoint(x, y)))];
    return QColor(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->first);
}

/// The mean lightness of a row of a button's pixels.
double rowLightness(const QImage& shown, QWidget* window, QPushButton* b, int y) {
    double sum = 0;
    for (int x = 4; x < b->width() - 4; ++x)
        sum += QColor(shown.pixel(b->mapTo(window, QPoint(x, y)))).lightnessF();
    return sum / (b->width() - 8);
}

// The style's pressed look set the selected view's button off from the others by a shade. It is pressed in
// (its top edge in shadow, darker than its bottom edge) and shows the colour of the list it chose, while
// the others keep the style's own face; its caption keeps its colour.
TEST_F(ShownViewer, TheSelectedViewButtonShowsClearlyPressed) {
    C::resultMtx = "B";
    const QColor dsp = Panels::toQColor(Gui_Vars::colorDsp);
    for (int view : {0, 2, 5}) {
        SCOPED_TRACE(view);
        viewer.selectView(view);
        const QImage shown = shownPixels(&viewer);
        QPushButton* pressed = view == 0 ? viewer.beReg() : viewer.beMatrix(char('A' + view - 1));
        EXPECT_EQ(buttonFace(shown, &viewer, pressed), dsp);
        EXPECT_LT(rowLightness(shown, &viewer, pressed, 1) + 0.15,
                  rowLightness(shown, &viewer, pressed, pressed->height() - 2));
        for (QPushButton* other :
             {viewer.beReg(), viewer.beMatrix('A'), viewer.beMatrix('B'), viewer.beMatrix('E')}) {
            if (other == pressed) continue;
            const QColor face = buttonFace(shown, &viewer, other);
            EXPECT_GT(std::abs(face.red() - dsp.red()) + std::abs(face.green() - dsp.green()) +
                          std::abs(face.blue() - dsp.blue()),
                      40)
                << other->text().toStdString();
        }
        EXPECT_EQ(viewer.beMatrix('B')->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    }
    // A brightness change gives the pressed button the list's new colour as well.
    Gui_Vars::colorDsp = {100, 110, 90};
    viewer.Event_Paint();
    EXPECT_EQ(buttonFace(shownPixels(&viewer), &viewer, viewer.beMatrix('E')), QColor(100, 110, 90));
}

// At the narrowest window the stretching "Memory" button used to show only "emor".
TEST(ViewerLayout, TheMemorySelectorShowsItsWholeCaptionAtEveryWidth) {
    Panels::MemoryContainer v;
    v.show();
    for (int w : {600, 601, 650, 720, 850}) {
        SCOPED_TRACE(w);
        v.resize(w, 300);
        v.UpdLayout();
        QPushButton* b = v.beReg();
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect label = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        EXPECT_GE(label.width(), b->fontMetrics().horizontalAdvance(QStringLiteral("Memory")));
        // The row still runs from the register list's left edge to its right edge, letters left to right.
        EXPECT_EQ(b->geometry().left(), v.lbReg()->geometry().left());
        int right = b->geometry().right();
        for (char l = 'A'; l <= 'E'; ++l) {
            const QRect r = v.beMatrix(l)->geometry();
            EXPECT_EQ(r.left(), right + 1) << l;
            EXPECT_GE(r.width(), b->fontMetrics().horizontalAdvance(QLatin1Char(l)) + 8) << l;
            right = r.right();
        }
        EXPECT_EQ(right, v.lbReg()->geometry().right());
    }
}

} // namespace
