// The whole main window with both panels shown and some memory filled, written into the build folder for a
// look by eye.

#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "tests/panels/window/panels_window_fixture.h"

#include "face/calc_container.h"

#include "engine/display.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QPixmap>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

using MainWindowShot = PanelsWindowTest::Window;

TEST_F(MainWindowShot, BothPanelsWithMemoryFilled) {
    GV::scrScale = 0.3;
    LayerLinks::links().readSettings = [] {
        GV::bWinTape = GV::bWinMem = true;
        Settings_Vars::bTrace = true;
    };
    open();
    C::Stk[C::kX] = C::Real(2.5);
    C::Stk[C::kY] = C::Real(-17.25);
    C::Stk[C::kZ] = C::Real(6.02214076e23);
    C::Stk[C::kT] = C::Real(1);
    C::IdxReg = C::Real(3);
    for (int i = 0; i < 12; ++i)
        C::Regs[static_cast<size_t>(i)] = C::Real(i * i / 4.0);
    const char* program[] = {"42|21|11", "45|25", "43|11", "20", "44|40|1", "43|32"};
    for (size_t i = 0; i < std::size(program); ++i)
        C::PrgLst[i + 1] = program[i];
    C::prgLine = 4;
    C::bFlag[1] = true;
    Panels::TapeContainer* tape = Panels::TapeContainer::getInstance();
    const char* rows[][2] = {{"2", ""}, {"[ENTER]", "+2.0000"}, {"1", ""}, {"[ + ]", "+3.0000"}};
    for (const auto& r : rows)
        tape->addRow(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
    C::DisplayX();
    CalcContainer::getInstance()->DspNumber(C::dspLine);
    CalcContainer::getInstance()->UpdateDisplay();
    QApplication::processEvents();

    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(Panels::MemoryContainer::getInstance()->isVisible());
    EXPECT_EQ(Panels::MemoryContainer::getInstance()->lbStk()->textModel()->text(3, 1),
              QStringLiteral("+2.5000"));
    // The keystroke column is fitted once the window has placed the tape: keys this short take its quarter.
    EXPECT_EQ(tape->lbList()->columnWidth(0), static_cast<int>(tape->lbList()->viewport()->width() * 0.25));
    const QPixmap shot = window()->grab();
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/panels-main-window.png"));
}

} // namespace
