// A stored program running under the face's run and pause timers.

#include "dispatch/calculator_reset.h"
#include "engine/display.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "face/calc_container.h"
#include "tests/face/face_fixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using FaceTestSupport::FaceTest;

constexpr std::string_view kRunning = "  RUNNIN9  ";
constexpr int kTickMs = 100;
constexpr int kSlackMs = 100; // a busy test machine

class RunTimerTest : public FaceTest {
  protected:
    QImage runningPicture;
    void SetUp() override {
        FaceTest::SetUp();
        pictures.glyphs();
        face->DspNumber(kRunning);
        runningPicture = *face->dspPic();
    }
    // Stores the steps from line 1 on and starts a run there, as GSB A would.
    void start(const std::vector<std::string>& steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            C::PrgLst[i + 1] = steps[i];
        C::prgLine = 1;
        face->PrgStart();
    }
    // A press and release of the key "1", as the mouse gives them.
    void pressAKey() {
        face->kbdDown(1);
        face->kbdUp(1);
    }
    int effectSounds() const {
        int n = 0;
        for (const auto& s : host.sounds)
            n += s.first == 2;
        return n;
    }
    // The display shows what a fresh rendering of dspLine shows.
    bool showsDspLine() {
        const QImage now = *face->dspPic();
        face->DspNumber(C::dspLine);
        return now == *face->dspPic();
    }
};

// An endless loop: LBL A, 1, +, GTO A.
const std::vector<std::string> kLoop{"42|21|11", "1", "40", "22|11"};

TEST_F(RunTimerTest, ALoopShowsTheBlinkingRunningTextAndAKeyStopsItWithinATick) {
    Settings_Vars::bFast = false;
    start(kLoop);
    EXPECT_TRUE(face->RSTimer()->isActive());
    int hidden = 0, visible = 0;
    for (int tick = 0; tick < 6; ++tick) {
        QTest::qWait(kTickMs);
        (face->displayVisible() ? visible : hidden) += 1;
        EXPECT_EQ(*face->dspPic(), runningPicture);
    }
    EXPECT_GE(hidden, 2);
    EXPECT_GE(visible, 2);
    EXPECT_TRUE(C::bPrgRun);

    QElapsedTimer clock;
    clock.start();
    pressAKey();
    const int refreshes = host.refreshes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 1000));
    EXPECT_LE(clock.elapsed(), kTickMs + kSlackMs);
    EXPECT_TRUE(face->displayVisible());
    EXPECT_EQ(effectSounds(), 1);
    EXPECT_EQ(host.refreshes, refreshes + 1); // the stop redraws the face
    EXPECT_TRUE(showsDspLine());
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(RunTimerTest, AFastEndlessLoopStillAnswersAKeyWithinATick) {
    Settings_Vars::bFast = true;
    start(kLoop);
    QElapsedTimer clock;
    clock.start();
    qint64 pressedAt = -1;
    constexpr int kPressAfterMs = 300;
    QTimer::singleShot(kPressAfterMs, [&] {
        pressedAt = clock.elapsed();
        pressAKey();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 3000));
    const qint64 stoppedAt = clock.elapsed();
    ASSERT_GE(pressedAt, kPressAfterMs);
    // The press waits at most for the tick under way; the stop comes at the next tick.
    EXPECT_LE(pressedAt - kPressAfterMs, kTickMs);
    EXPECT_LE(stoppedAt - pressedAt, kTickMs + kSlackMs);
    EXPECT_GT(std::max(C::Stk[C::kX].re, C::Stk[C::kY].re), 1000); // the sum: it did run fast meanwhile
    EXPECT_EQ(effectSounds(), 1);
    EXPECT_TRUE(showsDspLine());
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(RunTimerTest, PseHoldsTheValueForTwoSecondsAndTheRunGoesOn) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.sounds.clear();
        Settings_Vars::bFast = fast;
        start({"5", "42|31", "6", "43|32"}); // 5, PSE, 6, RTN
        ASSERT_TRUE(QTest::qWaitFor([] { return C::bPause; }, 1000));
        QElapsedTimer paused;
        paused.start();
        EXPECT_EQ(host.drawn.back(), C::dspLine);
        EXPECT_TRUE(showsDspLine()); // the value, not the running text
        EXPECT_TRUE(face->displayVisible());
        EXPECT_TRUE(face->PSETimer()->isActive());
        EXPECT_TRUE(face->RSTimer()->isActive()); // ticking, doing nothing
        EXPECT_EQ(effectSounds(), 1);

        ASSERT_TRUE(QTest::qWaitFor([] { return !C::bPause; }, 3000));
        EXPECT_NEAR(static_cast<double>(paused.elapsed()), 2000.0, 200.0);
        EXPECT_EQ(*face->dspPic(), runningPicture);
        EXPECT_FALSE(face->PSETimer()->isActive());

        ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 2000));
        EXPECT_EQ(C::Stk[C::kX].re, 6);
        EXPECT_EQ(effectSounds(), 2);
        EXPECT_TRUE(showsDspLine());
        EXPECT_EQ(activeTimers(), 0);
    }
}

TEST_F(RunTimerTest, ARunStartedPastTheLastLineStopsAtItsFirstTick) {
    C::PrgLst[999] = "1";
    C::prgLine = 1000;
    face->PrgStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 1000));
    EXPECT_EQ(C::prgLine, 0) << "the stop leaves the current line at the top";
    EXPECT_EQ(effectSounds(), 1);
    EXPECT_TRUE(face->displayVisible());
    EXPECT_EQ(activeTimers(), 0);
}

} // namespace
