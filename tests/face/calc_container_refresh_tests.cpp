// The face refresh after a key and the overflow blink.

#include "dispatch/calculator_reset.h"
#include "face/calc_container.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <string>
#include <vector>

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using FaceTestSupport::FaceTest;

// Which of the seven annunciators and the display show, as one word per shown control.
std::string shown(const CalcContainer* face) {
    std::string s;
    const std::pair<const QWidget*, const char*> controls[] = {
        {face->lblUser(), "USER "},   {face->lblF(), "F "},          {face->lblG(), "G "},
        {face->lblAngle(), "ANGLE "}, {face->lblSequence(), "SEQ "}, {face->lblCmpx(), "C "},
        {face->lblPrgm(), "PRGM "},   {face->Display(), "DISPLAY"},
    };
    for (const auto& [w, name] : controls)
        if (!w->isHidden()) s += name;
    return s;
}

class RefreshTest : public FaceTest {
  protected:
    void SetUp() override {
        FaceTest::SetUp();
        pictures.glyphs();
    }
    // Waits, while the event loop runs, until cond holds or ms milliseconds have passed.
    static bool waitFor(const std::function<bool()>& cond, int ms) { return QTest::qWaitFor(cond, ms); }
};

TEST_F(RefreshTest, RefreshShowsTheAnnunciatorsOfTheState) {
    struct Row {
        const char* name;
        std::function<void()> state;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"plain", [] {}, "ANGLE SEQ DISPLAY"},
        {"user", [] { C::bUser = true; }, "USER ANGLE SEQ DISPLAY"},
        {"f", [] { C::LastFn = "42"; }, "F ANGLE SEQ DISPLAY"},
        {"f and a prefix", [] { C::LastFn = "42|7"; }, "ANGLE SEQ DISPLAY"},
        {"g", [] { C::LastFn = "43"; }, "G ANGLE SEQ DISPLAY"},
        {"g and more", [] { C::LastFn = "43|49"; }, "ANGLE SEQ DISPLAY"},
        {"complex", [] { C::bFlag[8] = true; }, "ANGLE SEQ C DISPLAY"},
        {"program mode", [] { C::bPrgMode = true; }, "ANGLE SEQ PRGM DISPLAY"},
        {"all",
         [] {
             C::bUser = true;
             C::LastFn = "43";
             C::bFlag[8] = true;
             C::bPrgMode = true;
         },
         "USER G ANGLE SEQ C PRGM DISPLAY"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        r.state();
        face->UpdateDisplay();
        EXPECT_EQ(shown(face), r.expected);
    }
    GV::angMode = "GRAD";
    C::lblSeq = "STO _";
    face->UpdateDisplay();
    EXPECT_EQ(face->lblAngle()->text(), "GRAD");
    EXPECT_EQ(face->lblSequence()->text(), "STO _");
    EXPECT_EQ(face->lblUser()->text(), "USER");
    EXPECT_EQ(face->lblPrgm()->text(), "PRGM");
}

TEST_F(RefreshTest, AnOffCalculatorIsDarkAndItsDisplayIsLeftAsItWas) {
    C::dspLine = "1.0000";
    face->UpdateDisplay();
    const QImage lit = *face->dspPic();
    GV::bOFF = true;
    GV::bWinMem = true;
    C::dspLine = "2.0000";
    C::bFlag[9] = true;
    face->UpdateDisplay();
    EXPECT_EQ(shown(face), "");
    EXPECT_EQ(Gui_Vars::colorDsp, (Gui_Vars::Rgb{105, 115, 90}));
    EXPECT_EQ(*face->dspPic(), lit); // not rendered again
    EXPECT_EQ(host.viewerRefreshes, 0);
    EXPECT_FALSE(face->OverFlowTimer()->isActive());

    GV::bOFF = false;
    C::bFlag[9] = false;
    face->UpdateDisplay();
    EXPECT_EQ(shown(face), "ANGLE SEQ DISPLAY");
    EXPECT_NE(*face->dspPic(), lit); // "2.0000" now
    EXPECT_EQ(host.viewerRefreshes, 1);
}

TEST_F(RefreshTest, DuringARunTheDisplayKeepsTheRunningTextAndTheViewerIsRefreshed) {
    face->DspNumber("  RUNNIN9  ");
    const QImage running = *face->dspPic();
    C::bPrgRun = true;
    C::bUser = true;
    GV::bWinMem = true;
    face->UpdateDisplay();
    EXPECT_EQ(*face->dspPic(), running);
    EXPECT_EQ(shown(face), "USER ANGLE SEQ DISPLAY");
    EXPECT_EQ(host.viewerRefreshes, 1);
    C::bPrgRun = false;
}

// Times at which the angle annunciator (the blink's phase) was hidden or shown again.
class PhaseRecorder : public QObject {
  public:
    std::vector<std::pair<qint64, bool>> changes; // (ms since start, shown)
    QElapsedTimer clock;
    PhaseRecorder() { clock.start(); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            changes.emplace_back(clock.elapsed(), e->type() == QEvent::ShowToParent);
        return false;
    }
};

TEST_F(RefreshTest, OverflowBlinksInQuarterSecondPhasesUntilTheFlagClears) {
    C::bFlag[9] = true;
    C::LastFn = "42|7";
    PhaseRecorder phases;
    face->lblAngle()->installEventFilter(&phases);
    face->UpdateDisplay();
    EXPECT_TRUE(face->OverFlowTimer()->isActive());
    EXPECT_EQ(shown(face), "ANGLE SEQ DISPLAY"); // the refresh hides F for "42|7" ...
    // The dark phase starts a full period after the refresh; then the phases alternate, one a tick. The
    // ticks fall due at whole periods from the timer's start. Qt may fire a coarse timer up to 5 % early,
    // and deliver a tick late by any amount on a loaded machine, so that a late tick can come close to the
    // next one: each change is bounded below by its own tick's time from the start, never by the gap since
    // the change before it.
    constexpr int kBlinkMs = 250;
    EXPECT_EQ(face->OverFlowTimer()->interval(), kBlinkMs);
    ASSERT_TRUE(waitFor([&] { return phases.changes.size() >= 4; }, 10000));
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(phases.changes[i].second, i % 2 == 1);
        EXPECT_GE(static_cast<double>(phases.changes[i].first), 0.95 * static_cast<double>(i + 1) * kBlinkMs);
    }
    ASSERT_TRUE(waitFor([&] { return !face->lblAngle()->isHidden(); }, 10000));
    EXPECT_EQ(shown(face), "F ANGLE SEQ DISPLAY"); // ... the blink's lit phase shows it

    ASSERT_TRUE(waitFor([&] { return face->lblAngle()->isHidden(); }, 10000));
    C::bFlag[9] = false; // cleared while dark: the next tick lights the face and ends the blink
    EXPECT_TRUE(waitFor([&] { return !face->OverFlowTimer()->isActive(); }, 10000));
    EXPECT_EQ(shown(face), "F ANGLE SEQ DISPLAY");
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(RefreshTest, OverflowInProgramModeDoesNotBlink) {
    C::bFlag[9] = true;
    C::bPrgMode = true;
    PhaseRecorder phases;
    face->lblAngle()->installEventFilter(&phases);
    face->UpdateDisplay();
    EXPECT_TRUE(face->OverFlowTimer()->isActive());
    EXPECT_TRUE(waitFor([&] { return !face->OverFlowTimer()->isActive(); }, 10000));
    EXPECT_TRUE(phases.changes.empty());
    EXPECT_EQ(shown(face), "ANGLE SEQ PRGM DISPLAY");
    EXPECT_EQ(activeTimers(), 0);
}

TEST_F(RefreshTest, AnOffCalculatorIgnoresTheBlinkUntilSwitchedOn) {
    C::bFlag[9] = true;
    face->UpdateDisplay();
    GV::bOFF = true;
    face->UpdateDisplay();
    QTest::qWait(600);
    EXPECT_EQ(shown(face), ""); // the ticks change nothing while off
    EXPECT_TRUE(face->OverFlowTimer()->isActive());
    GV::bOFF = false;
    C::bFlag[9] = false;
    face->UpdateDisplay();
    EXPECT_EQ(shown(face), "ANGLE SEQ DISPLAY");
    EXPECT_TRUE(waitFor([&] { return activeTimers() == 0; }, 10000));
}

} // namespace
