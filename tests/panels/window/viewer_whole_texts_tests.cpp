// The memory viewer in the real main window shows every text whole or cut at its end with "…", never cut at
// its start, at the smallest, the factory and the largest scale; the pictures go into the build folder for
// a look by eye. Showing the calculator never changes it: the viewer leaves the overflow flag alone.

#include "panels/memory_container.h"
#include "tests/panels/window/panels_window_fixture.h"

#include "face/calc_container.h"

#include "engine/display.h"

#include "dispatch/dispatcher.h"
#include "face/gui_vars.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

constexpr int kG = 34, kOn = 32;
constexpr int kEdge = 2; // the outer pixel columns of a cell that its text never reaches unless cut

QColor colour(const Gui_Vars::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// Whether every pixel of the columns x0..x1 (inclusive) of r in the picture has the colour bg.
bool plain(const QImage& img, const QRect& r, int x0, int x1, const QColor& bg) {
    for (int x = x0; x <= x1; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixelColor(x, y) != bg) return false;
    return true;
}

class ViewerWholeTexts : public PanelsWindowTest::KeyedWindow, public ::testing::WithParamInterface<double> {
  protected:
    // Every cell of the list's rows in view: the picture shows no ink at its outer edges, its text is the
    // whole text or a start of it followed by "…", and its tooltip gives the whole text exactly when cut.
    // Returns how many cells were cut.
    int expectWholeOrEllipsis(Panels::MemoryContainer* viewer, Panels::CellList* list, const QImage& shot,
                              const char* name) {
        int cut = 0;
        const int first = list->rowAt(0);
        for (int r = first; r >= 0 && r < list->model()->rowCount(); ++r) {
            const QRect vis = list->visualRect(list->model()->index(r, 0));
            if (vis.top() >= list->viewport()->height()) break;
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(::testing::Message() << name << " row " << r << " column " << c);
                const QString whole = list->textModel()->text(r, c);
                const QString shown = list->shownText(r, c);
                const QString tip = list->cellToolTip(r, c);
                if (shown != whole) {
                    ++cut;
                    EXPECT_TRUE(shown.endsWith(u'\u2026')) << shown.toStdString();
                    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
                    EXPECT_EQ(tip, whole);
                } else {
                    EXPECT_TRUE(tip.isEmpty());
                }
                QRect cell = list->visualRect(list->model()->index(r, c)); // without its grid line
                cell = cell.intersected(list->viewport()->rect());
                cell.moveTopLeft(list->viewport()->mapTo(viewer, cell.topLeft()));
                const QColor bg = shot.pixelColor(cell.left(), cell.top());
                EXPECT_TRUE(plain(shot, cell, cell.left(), cell.left() + kEdge - 1, bg))
                    << "ink at the left edge: " << whole.toStdString();
                EXPECT_TRUE(plain(shot, cell, cell.right() - kEdge + 1, cell.right(), bg))
                    << "ink at the right edge: " << whole.toStdString();
            }
        }
        return cut;
    }

    void save(const QImage& shot, const QString& name) {
        const QString path = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/viewer-%1-%2.png").arg(name).arg(GetParam());
        EXPECT_TRUE(QPixmap::fromImage(shot).save(path)) << path.toStdString();
    }
};

TEST_P(ViewerWholeTexts, EveryTextShowsWholeOrEndsInAnEllipsis) {
    Panels::MemoryContainer* viewer = openWithViewer(GetParam());

    Settings_Vars::nDigits = 16;
    C::bFlag[8] = true; // complex mode: every value shows both parts
    C::Stk[C::kT] = C::RegStruct{"c", -123456789012.0, -987654321098.0};
    C::Stk[C::kZ] = C::Real(-1234567890123.0);
    C::Stk[C::kY] = C::RegStruct{"c", 1234567.891, -1234567.891};
    C::Stk[C::kX] = C::RegStruct{"c", -1234567.891, -1234567.891};
    C::Stk[C::kLastX] = C::Real(9.999999999e99);
    C::IdxReg = C::RegStruct{"c", -123456789012.0, 123456789012.0};
    C::Regs[0] = C::RegStruct{"c", 1234567.891, -1234567.891};
    C::Regs[1] = C::Real(-1234567890123.0);
    C::Regs[2] = C::Real(-0.000123456789);
    // The step codes of every shape, the longest among them.
    const char* const steps[] = {"7", "20", "43|32", "42|21|11", "44|40|.1", "42|7|25", "U|44|11", "44|5"};
    for (size_t i = 0; i < std::size(steps); ++i)
        C::PrgLst[i + 1] = steps[i];
    C::Matrix.write('A') = C::Mtx(10, 10, -1234567890.12345);
    viewer->UpdValues();
    QApplication::processEvents();

    // The code column holds its widest form whole; the listing column takes the rest.
    Panels::CellList* prg = viewer->lbPrg();
    const QString widestCodes = QStringLiteral("000- 42,21,11");
    const QString first = prg->textModel()->text(1, 1);
    prg->textModel()->setText(1, 1, widestCodes);
    EXPECT_EQ(prg->shownText(1, 1), widestCodes);
    prg->textModel()->setText(1, 1, first);
    prg->textModel()->commit();
    for (int line = 1; line <= static_cast<int>(std::size(steps)); ++line)
        EXPECT_EQ(prg->shownText(line, 1), prg->textModel()->text(line, 1)) << line;

    const QImage registers = viewer->grab().toImage();
    expectWholeOrEllipsis(viewer, viewer->lbStk(), registers, "stack");
    expectWholeOrEllipsis(viewer, prg, registers, "program");
    expectWholeOrEllipsis(viewer, viewer->lbReg(), registers, "registers");
    // The index field: whole, or elided with its tooltip; its text clear of both edges.
    Panels::ElidedField* idx = viewer->tfIdx();
    EXPECT_EQ(idx->wholeText().toStdString(), Global_Methods::DspReg(C::IdxReg));
    if (idx->text() != idx->wholeText()) {
        EXPECT_TRUE(idx->text().endsWith(u'\u2026')) << idx->text().toStdString();
        EXPECT_TRUE(idx->wholeText().startsWith(idx->text().chopped(1)));
        EXPECT_EQ(idx->toolTip(), idx->wholeText());
    } else {
        EXPECT_TRUE(idx->toolTip().isEmpty());
    }
    // Inside the field's frame and the shade below its top edge.
    QStyleOptionFrame opt;
    opt.initFrom(idx);
    const int frame = idx->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, idx);
    const QRect contents = idx->geometry().adjusted(frame, frame + 1, -frame, -frame - 1);
    const QColor base = colour(Gui_Vars::colorDsp);
    EXPECT_TRUE(plain(registers, contents, contents.left(), contents.left() + kEdge - 1, base));
    EXPECT_TRUE(plain(registers, contents, contents.right() - kEdge + 1, contents.right(), base));
    save(registers, QStringLiteral("whole-registers"));

    // Hovering a cut cell shows its whole text in a tooltip.
    Panels::CellList* stk = viewer->lbStk();
    if (stk->shownText(0, 1) != stk->textModel()->text(0, 1)) {
        const QRect cell = stk->visualRect(stk->model()->index(0, 1));
        QHelpEvent hover(QEvent::ToolTip, cell.center(), stk->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(stk->viewport(), &hover);
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(tip)->text(), stk->textModel()->text(0, 1));
        EXPECT_FALSE(qobject_cast<QLabel*>(tip)->wordWrap()) << "the tip shows the value on one line";
        save(tip->grab().toImage(), QStringLiteral("whole-tooltip"));
        QToolTip::hideText();
    }

    // Matrix A at its last cells: the labels hold "10,10" whole.
    viewer->beMatrix('A')->click();
    Panels::CellList* reg = viewer->lbReg();
    ASSERT_EQ(reg->model()->rowCount(), 100);
    reg->setTopRow(99);
    QApplication::processEvents();
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(reg->shownText(r, 0), reg->textModel()->text(r, 0)) << r;
    EXPECT_EQ(reg->textModel()->text(99, 0), QStringLiteral("10,10"));
    const QImage matrix = viewer->grab().toImage();
    expectWholeOrEllipsis(viewer, reg, matrix, "matrix");
    save(matrix, QStringLiteral("whole-matrix"));

    // Real values of sixteen digits in the register view.
    C::bFlag[8] = false;
    viewer->beReg()->click();
    QApplication::processEvents();
    const QImage real = viewer->grab().toImage();
    expectWholeOrEllipsis(viewer, viewer->lbStk(), real, "real stack");
    expectWholeOrEllipsis(viewer, viewer->lbReg(), real, "real registers");
    save(real, QStringLiteral("whole-real"));
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewerWholeTexts, ::testing::Values(0.25, 0.3, 1.0));

// With the viewer shown and a huge Y, clearing flag 9 (CF 9, or ON then ON) stops the blink: the viewer's
// own refresh at the key release formats Y without setting the flag again.
TEST_F(ViewerWholeTexts, ClearingTheOverflowFlagStopsTheBlinkWithTheViewerShown) {
    LayerLinks::links().readSettings = [] { GV::bWinMem = true; };
    open();
    Panels::MemoryContainer* viewer = Panels::MemoryContainer::getInstance();
    CalcContainer* face = CalcContainer::getInstance();
    ASSERT_TRUE(viewer->isVisible());
    const std::vector<std::pair<const char*, std::function<void()>>> clears = {
        {"CF 9",
         [] {
             press(kG);
             press(5);
             press(9);
         }},
        {"ON ON",
         [] {
             press(kOn);
             press(kOn);
         }},
    };
    for (const auto& [name, clear] : clears) {
        SCOPED_TRACE(name);
        C::Stk[C::kY] = C::Real(1e198);
        C::bFlag[9] = true;
        face->UpdateDisplay();
        ASSERT_TRUE(face->OverFlowTimer()->isActive());
        ASSERT_TRUE(viewer->cbFlag(9)->isChecked());
        clear();
        EXPECT_FALSE(C::bFlag[9]);
        EXPECT_FALSE(viewer->cbFlag(9)->isChecked());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !face->OverFlowTimer()->isActive(); }, 1000));
        EXPECT_FALSE(C::bFlag[9]);
        EXPECT_FALSE(face->Display()->isHidden());
        EXPECT_EQ(viewer->lbStk()->textModel()->text(2, 1), QStringLiteral("+9.999999E+99"));
    }
}

} // namespace
