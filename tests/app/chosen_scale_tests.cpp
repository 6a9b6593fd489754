// The scale the settings keep: a start on a screen too small for the scale the user chose fits the window for
// that run, and the quit still saves the chosen one, so the next start on a large screen opens at it. A scale
// the user chooses after the fit is saved as chosen.

#include "app/main_window.h"
#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "tests/app/data_folder_shell.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <string_view>

namespace {

namespace GV = Global_Variables;

constexpr WindowLayout::Rect kSmallArea{0, 0, 1024, 600};

class ChosenScale : public ShellTest::DataFolderShell {
  protected:
    WindowLayout::Rect area = ShellTest::kWorkArea;

    void SetUp() override {
        DataFolderShell::SetUp();
        MainWindow::setWorkAreaSource([this] { return area; });
    }
    /// Quits as the user does, and starts again from the factory state on the work area `next`.
    void quitAndStartOn(const WindowLayout::Rect& next) {
        app->requestQuit();
        app.reset();
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        area = next;
        open();
    }
    double savedScale() const {
        return QJsonDocument::fromJson(contents("Settings.txt")).object().value("WScale").toDouble(-1);
    }
};

TEST_F(ChosenScale, AStartOnASmallScreenFitsTheWindowAndTheQuitKeepsTheChosenScale) {
    open();
    item("mViewLarge")->trigger();
    ASSERT_EQ(GV::scrScale, 0.5);
    const QSize chosenSize = window()->contentSize();

    quitAndStartOn(kSmallArea);
    ASSERT_EQ(savedScale(), 0.5);
    EXPECT_LT(GV::scrScale, 0.5) << "fitted to the small screen";
    const QRect frame = window()->frameGeometry();
    EXPECT_TRUE(QRect(kSmallArea.x, kSmallArea.y, kSmallArea.w, kSmallArea.h).contains(frame));

    quitAndStartOn(ShellTest::kWorkArea);
    EXPECT_EQ(savedScale(), 0.5) << "the fitted scale lasted for its run only";
    EXPECT_EQ(GV::scrScale, 0.5);
    EXPECT_EQ(window()->contentSize(), chosenSize);
}

TEST_F(ChosenScale, AScaleChosenAfterTheFitIsTheOneSaved) {
    struct Case {
        const char* item;
        std::function<double(double fitted)> saved;
    };
    const Case cases[] = {
        {"mViewSmall", [](double) { return 0.25; }},
        {"mViewMinus5", [](double fitted) { return fitted - 0.05; }},
        {"mViewFull", [](double fitted) { return fitted; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        area = ShellTest::kWorkArea;
        open();
        item("mViewLarge")->trigger();
        quitAndStartOn(kSmallArea);
        const double fitted = GV::scrScale;
        ASSERT_LT(fitted, 0.5);
        item(c.item)->trigger();
        // Maximum Size on the same screen gives the fitted scale back: the user chose it all the same.
        if (std::string_view(c.item) == "mViewFull") {
            ASSERT_EQ(GV::scrScale, fitted);
        }
        app->requestQuit();
        EXPECT_DOUBLE_EQ(savedScale(), c.saved(fitted));
        app.reset();
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
    }
}

TEST_F(ChosenScale, PanelsThatPushTheWindowPastTheScreenFitItForTheRunOnly) {
    area = {0, 0, 1920, 800}; // room for the face at Large Size, not for the viewer below it as well
    open();
    item("mViewLarge")->trigger();
    item("mViewTape")->trigger();
    item("mViewMem")->trigger();
    EXPECT_LT(GV::scrScale, 0.5) << "the viewer below the face needs more height than the screen has";
    app->requestQuit();
    EXPECT_EQ(savedScale(), 0.5);
}

} // namespace
