// A stored program running under the face's run and pause timers.

#include "dispatch/calculator_reset.h"
#include "engine/display.h"
#include "face/calc_container.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"

#include <QSignalSpy>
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
constexpr int kPauseMs = 2000;
// A loaded machine may fire a timer late by any amount, so the periods are checked as the timers' own
// intervals and what ends a period is counted in the timers' firings, not in milliseconds: a stop "within a
// tick" in the run timer's ticks, the end of a pause in the pause timer's one timeout.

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

    EXPECT_EQ(face->RSTimer()->interval(), kTickMs);
    QSignalSpy ticks(face->RSTimer(), &QTimer::timeout);
    pressAKey();
    const int refreshes = host.refreshes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 10000));
    EXPECT_LE(ticks.count(), 1) << "the next tick stops the run";
    EXPECT_TRUE(face->displayVisible());
    EXPECT_EQ(effectSounds(), 1);
    EXPECT_EQ(host.refreshes, refreshes + 1); // the stop redraws the face
    EXPECT_TRUE(showsDspLine());
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(RunTimerTest, AFastEndlessLoopStillAnswersAKeyWithinATick) {
    Settings_Vars::bFast = true;
    start(kLoop);
    QSignalSpy ticks(face->RSTimer(), &QTimer::timeout);
    int ticksAtPress = -1;
    constexpr int kPressAfterMs = 300;
    QTimer::singleShot(kPressAfterMs, [&] {
        ticksAtPress = static_cast<int>(ticks.count());
        pressAKey();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face->RSTimer()->isActive(); }, 10000));
    ASSERT_GE(ticksAtPress, 1) << "the loop ran ticks before the press";
    // The press waits at most for the tick under way; the stop comes at the next tick.
    EXPECT_LE(ticks.count() - ticksAtPress, 1);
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
        QSignalSpy pauseEnds(face->PSETimer(), &QTimer::timeout);
        EXPECT_EQ(host.drawn.back(), C::dspLine);
        EXPECT_TRUE(showsDspLine()); // the value, not the running text
        EXPECT_TRUE(face->displayVisible());
        EXPECT_TRUE(face->PSETimer()->isActive());
        EXPECT_TRUE(face->RSTimer()->isActive()); // ticking, doing nothing
        EXPECT_EQ(effectSounds(), 1);

        EXPECT_EQ(face->PSETimer()->interval(), kPauseMs);
        EXPECT_TRUE(face->PSETimer()->isSingleShot());
        ASSERT_TRUE(QTest::qWaitFor([] { return !C::bPause; }, 10000));
        // The pause ended by its timer, once: not earlier, by a tick of the run timer.
        EXPECT_EQ(pauseEnds.count(), 1);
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
