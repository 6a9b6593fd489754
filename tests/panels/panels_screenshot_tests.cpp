// Renders both panels with some memory filled, as the main window places them beside and below the face at
// the factory scale, into the build folder for a look by eye.

#include "dispatch/calculator_reset.h"
#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "panels/viewer_ui.h"
#include "tests/panels/panel_test_host.h"

#include "face/calc_container.h"
#include "face/face_pictures.h"

#include "engine/display.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

// Writes straight into the calculator's global state instead of pressing keys, so it must run
// after the factory reset in the test below, which would otherwise wipe these values.
void fillMemory() {
    C::Stk[C::kLastX] = C::Real(2);
    C::Stk[C::kX] = C::Real(3.14159265358979);
    C::Stk[C::kY] = C::Real(-42.5);
    C::Stk[C::kZ] = C::Real(1e-7);
    C::Stk[C::kT] = C::Real(123456.789);
    C::IdxReg = C::Real(12);
    C::bLift = true;
    C::bFlag[0] = C::bFlag[5] = true;
    // Gives the first twenty registers distinct values of both signs: register 0 gets -3, register
    // 3 gets 0.75 and register 19 gets 20.75.
    for (int i = 0; i < 20; ++i)
        C::Regs[static_cast<size_t>(i)] = C::Real(i * 1.25 - 3);
    const char* program[] = {"42|21|11", "45|25", "20",       "44|40|1", "42|5|25",
                             "22|1",     "43|32", "42|21|12", "36",      "5"};
    for (size_t i = 0; i < std::size(program); ++i)
        C::PrgLst[i + 1] = program[i];
    C::prgLine = 3;
    C::Matrix.write('A') = C::Mtx(2, 2, 1.5);
    C::resultMtx = "B";
}

TEST(PanelsScreenshot, BothPanelsBesideAndBelowTheFace) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    QTemporaryDir dir;
    // The tape looks for its file in this folder, so an empty temporary one makes it open without
    // rows and keeps the user's own tape out of the picture.
    Gui_Vars::AppFolder = dir.path().toStdString();
    GV::bWinMem = GV::bWinTape = true;
    PanelTest::Host host;

    QWidget window;
    constexpr int kFaceW = 720, kFaceH = 420, kTapeW = 250, kViewerH = 300;
    window.resize(kFaceW + kTapeW, kFaceH + kViewerH);
    const QString assets = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/");
    FacePictures::setFolder(assets);
    CalcContainer* face = CalcContainer::getInstance();
    // The face is a shared instance that outlives this test, so its parent is remembered here and
    // given back at the end.
    QWidget* formerParent = face->parentWidget();
    face->setParent(&window);
    face->setGeometry(0, 0, kFaceW, kFaceH);
    face->UpdateLayout();
    // Both panels belong to the window, which deletes them when it goes out of scope; the host
    // only borrows the pointers.
    auto* tape = new Panels::TapeContainer(&window);
    auto* viewer = new Panels::MemoryContainer(&window);
    host.tape = tape;
    host.viewer = viewer;
    Ports::setHost(&host);

    fillMemory();
    // Must precede the tape's opening, which takes its printing state and the look of its Trace
    // button from this setting.
    Settings_Vars::bTrace = true;
    tape->Event_Open();
    viewer->Event_Open();
    tape->setGeometry(kFaceW, 0, kTapeW, kFaceH + kViewerH);
    viewer->setGeometry(0, kFaceH, kFaceW, kViewerH);
    viewer->UpdLayout();
    tape->show();
    viewer->show();
    const char* rows[][2] = {{"3", ""},
                             {"[ENTER]", "+3.0000"},
                             {"4", ""},
                             {"[ × ]", "+12.0000"},
                             {"[ √x ]", "+3.4641"},
                             {"X = +3.4641", "L"},
                             {"[STO ] A(1,1)", "+3.4641"},
                             {"[ RCL ][MATRIX] 1", "+3.4641"},
                             {"Program Not Found", ""}};
    for (const auto& r : rows)
        tape->addRow(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
    C::DisplayX();
    face->DspNumber(C::dspLine);
    face->UpdateDisplay();
    window.show();
    // Lets pending layout and paint events run, so that the grab shows the settled window.
    QCoreApplication::processEvents();

    const QPixmap shot = window.grab();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/panels-screenshot.png");
    // A failed save is only recorded and the test runs on, so the clean-up at the end is still
    // reached.
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_EQ(shot.size(), QSize(kFaceW + kTapeW, kFaceH + kViewerH));

    // The narrowest width the main window gives the viewer.
    viewer->setGeometry(0, kFaceH, 600, kViewerH);
    viewer->UpdLayout();
    QCoreApplication::processEvents();
    const QString narrow = QCoreApplication::applicationDirPath() + QStringLiteral("/panels-viewer-600.png");
    EXPECT_TRUE(viewer->grab().save(narrow)) << narrow.toStdString();
    // The view selector four times larger, with the matrix B shown (B is also the RESULT matrix).
    viewer->selectView(2);
    QCoreApplication::processEvents();
    const QRect selectors = viewer->beReg()->geometry().united(viewer->beMatrix('E')->geometry());
    const QString buttons =
        QCoreApplication::applicationDirPath() + QStringLiteral("/panels-view-selector.png");
    // The four-pixel margin adds eight to each dimension in both the grab and the target size, so
    // the enlargement keeps its proportions: a 100 by 20 area is grabbed as 108 by 28 and saved as
    // 432 by 112.
    EXPECT_TRUE(viewer->grab(selectors.adjusted(-4, -4, 4, 4))
                    .scaled(selectors.size().grownBy({4, 4, 4, 4}) * 4)
                    .save(buttons))
        << buttons.toStdString();

    face->hide();
    // Has to happen before the window is destroyed, since a widget deletes its children and would
    // take the shared face with it.
    face->setParent(formerParent);
    Ports::setHost(nullptr);
    Gui_Vars::AppFolder.clear();
    GV::bWinMem = GV::bWinTape = false;
}

} // namespace
