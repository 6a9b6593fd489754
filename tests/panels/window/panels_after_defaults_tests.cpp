// The settings window's Defaults with both panels shown, in the real main window: the panels stay on the
// screen, the View menu and the settings file say so, and both go on following the calculator.

#include "panels/memory_container.h"
#include "panels/tape_container.h"
#include "settings/settings_window.h"
#include "tests/panels/window/panels_window_fixture.h"

#include "face/calc_container.h"
#include "face/gui_vars.h"
#include "persist/format/settings_file.h"

#include "ground/settings.h"
#include "ground/state.h"

#include <QPointer>
#include <QPushButton>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

class PanelsAfterDefaults : public PanelsWindowTest::Window {
  protected:
    void TearDown() override {
        if (settings) settings->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window::TearDown();
    }
    QPointer<SettingsWindow> settings;
};

TEST_F(PanelsAfterDefaults, ShownPanelsStayShownCheckedSavedAndFollowing) {
    GV::scrScale = 0.3;
    LayerLinks::links().readSettings = [] {
        GV::bWinTape = GV::bWinMem = true;
        Settings_Vars::fixMode = "SCI";
        Settings_Vars::iDspBrth = 3;
    };
    open();
    auto* tape = Panels::TapeContainer::getInstance();
    auto* viewer = Panels::MemoryContainer::getInstance();
    ASSERT_TRUE(tape->isVisible() && viewer->isVisible());

    settings = SettingsWindow::instance();
    settings->buDefault()->click();
    QApplication::processEvents();

    app->menuBar()->Event_EnableMenuItems();
    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(item("mViewTape")->isChecked());
    EXPECT_TRUE(item("mViewMem")->isChecked());
    const std::string saved = SettingsFile::SettingsText();
    EXPECT_NE(saved.find(R"("WTape":true,"WMem":true)"), std::string::npos) << saved;

    // The tape is drawn in the restored display colour, and the viewer lists X in the restored format.
    EXPECT_EQ(tape->lbList()->palette().color(QPalette::Base), Panels::toQColor(Gui_Vars::colorDsp));
    C::Stk[C::kX] = C::Real(2.5);
    CalcContainer::getInstance()->UpdateDisplay();
    EXPECT_EQ(viewer->lbStk()->textModel()->text(3, 1), QStringLiteral("+2.5000"));
}

} // namespace
