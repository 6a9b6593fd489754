// The memory viewer in the real main window while a program is keyed, at two scales: exactly the current
// line is marked and in view, as the window shows it. The pictures go into the build folder for a look by
// eye.

#include "panels/memory_container.h"
#include "tests/panels/window/panels_window_fixture.h"

#include "dispatch/dispatcher.h"
#include "face/gui_vars.h"

#include "ground/globals.h"
#include "ground/state.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

class ViewerKeyingShot : public PanelsWindowTest::KeyedWindow,
                         public ::testing::WithParamInterface<double> {};

TEST_P(ViewerKeyingShot, TheLineBeingKeyedIsTheOneMarkedAndInView) {
    Panels::MemoryContainer* viewer = openWithViewer(GetParam());

    constexpr int kF = 33, kG = 34, kRS = 25, kLbl = 18, kEnter = 30, kTimes = 17, kPlus = 31, kRtn = 26;
    press(kG);
    press(kRS); // program mode
    // f LBL A, 2 ENTER 3 ×, 4 +, 5 6 7 8 9, 1 +, 2 ×, g RTN: seventeen lines, more than the list shows.
    for (int k : {kF, kLbl, 11, 2, kEnter, 3, kTimes, 4, kPlus, 5, 6, 7, 8, 9, 1, kPlus, 2, kTimes, kG, kRtn})
        press(k);
    constexpr int kLastKeyed = 17;
    ASSERT_EQ(C::prgLine, kLastKeyed);

    QApplication::processEvents();
    const QImage shown = window()->screen()->grabWindow(window()->winId()).toImage();
    Panels::CellList* list = viewer->lbPrg();
    std::vector<int> marked;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QRect cell = list->visualRect(list->model()->index(r, 0));
        if (!list->viewport()->rect().intersects(cell)) continue;
        const QPoint at = list->viewport()->mapTo(window(), cell.topLeft() + QPoint(2, 3));
        if (shown.pixelColor(at) == QColor(0, 0, 200)) marked.push_back(r);
    }
    EXPECT_EQ(marked, std::vector<int>{kLastKeyed});
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(kLastKeyed, 0))));

    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/viewer-keying-%1.png").arg(GetParam());
    EXPECT_TRUE(QPixmap::fromImage(shown).save(path)) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewerKeyingShot, ::testing::Values(0.3, 0.5));

// The narrowest window, the viewer without the tape, on a short matrix: the picture for a look by eye.
TEST_F(ViewerKeyingShot, TheNarrowestViewerOnAShortMatrix) {
    GV::scrScale = 0.25;
    LayerLinks::links().readSettings = [] { GV::bWinMem = true; };
    open();
    C::Matrix.write('A') = C::Mtx(2, 2, 1.5);
    Panels::MemoryContainer* viewer = Panels::MemoryContainer::getInstance();
    viewer->beMatrix('A')->click();
    ASSERT_EQ(viewer->width(), 600);
    QApplication::processEvents();
    const QImage shown = viewer->screen()->grabWindow(window()->winId()).toImage();
    const QPoint belowRows = viewer->lbReg()->viewport()->mapTo(window(), QPoint(40, 4 * 25 + 40));
    EXPECT_EQ(shown.pixelColor(belowRows),
              QColor(Gui_Vars::colorDsp.r, Gui_Vars::colorDsp.g, Gui_Vars::colorDsp.b));
    EXPECT_TRUE(QPixmap::fromImage(shown).save(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/viewer-narrowest-matrix.png")));
}

} // namespace
