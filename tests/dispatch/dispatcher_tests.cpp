// The frame of a key press and the release: run stop, click, prompt, off state, key drawing, held
// displays, the redraw at the release, the pending error, and the keys that must never reach a branch.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"

#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;

using Draws = std::vector<std::pair<int, bool>>;
// These are compared with the first member of each pair in host.sounds; the second member is the
// volume, which these tests leave unchecked.
constexpr int64_t kPressClick = 0, kReleaseClick = 1, kErrorSound = -1;

TEST_F(DispatchTest, APressChangesStateAndTheReleaseShowsIt) {
    keys("1 2 . 5");
    // The four keys before this have already redrawn the face at their releases, so the count
    // restarts to isolate ENTER.
    host.refreshes = 0;
    down("ENTER");
    EXPECT_EQ(host.refreshes, 0) << "a press never redraws the face";
    EXPECT_TRUE(KeyDispatcher::isKeyDown(indexOf("ENTER")));
    up("ENTER");
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_FALSE(KeyDispatcher::isKeyDown(indexOf("ENTER")));
    EXPECT_EQ(x(), 12.5);
    // ENTER copies X into Y, so both hold 12.5 while the entry 12.5 turns into a formatted number.
    EXPECT_EQ(Stk[kY].re, 12.5);
    EXPECT_EQ(dspLine, "+12.5000    ");
    const int enter = indexOf("ENTER");
    EXPECT_EQ(host.keyDraws.back(), std::make_pair(enter, false));
}

TEST_F(DispatchTest, EveryPressRepaintsTheKeyboardPictureAndClicksOnce) {
    keys("7 f 4 STO");
    // Four keys give four presses and four releases, hence 8 repaints.
    EXPECT_EQ(host.keyboardRepaints, 8) << "once after each press and once at each release";
    for (const auto& [n, volume] : host.sounds)
        EXPECT_EQ(n, kPressClick);
    // The loop above would also pass on an empty list; this count proves that each of the four
    // presses clicked and that the ordinary releases were silent.
    EXPECT_EQ(host.sounds.size(), 4u);
}

TEST_F(DispatchTest, APressDuringARunOnlyStopsIt) {
    for (const char* key : {"5", "R/S"}) {
        SCOPED_TRACE(key);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        keys("g 1");
        // The flag is set by hand, without a program or a run timer, so whatever the host records
        // next comes from the key alone.
        bPrgRun = true;
        // A fresh recorder drops what the reset and g 1 left behind; otherwise the checks for
        // emptiness below would fail.
        host = TestSupport::RecorderHost{};
        down(key);
        EXPECT_FALSE(bPrgRun) << "R/S too stops the run rather than starting it again";
        EXPECT_TRUE(host.sounds.empty()) << "no click";
        EXPECT_TRUE(host.keyDraws.empty()) << "the key is not drawn pressed";
        EXPECT_TRUE(host.drawn.empty());
        EXPECT_FALSE(host.runTimerOn);
        // Had the 5 been carried out, it would have opened a number entry and set bEdit.
        EXPECT_FALSE(bEdit) << "the key's function is not carried out";
        EXPECT_EQ(LastFn, "");
        // The error is planted between press and release, as a run ending on an error would leave
        // it; the release has to show it and clear bError.
        GV::SetError("ERROR: test", "stopped the run");
        up(key);
        EXPECT_EQ(host.refreshes, 1) << "the release still redraws the face";
        ASSERT_EQ(host.errorBoxes.size(), 1u) << "and shows the error that stopped the run";
        EXPECT_FALSE(GV::bError);
    }
}

TEST_F(DispatchTest, WhileOffOnlyOnPassesTheFrame) {
    keys("4 ON");
    ASSERT_TRUE(GV::bOFF);
    // A prompt is planted by hand because the keys pressed while off record no sequence that could
    // produce one.
    lblSeq = "STO _";
    host.sounds.clear();
    host.keyDraws.clear();
    keys("5 f STO");
    EXPECT_EQ(lblSeq, "") << "the prompt is cleared";
    EXPECT_EQ(host.sounds.size(), 3u) << "each press still clicks";
    // Three presses and three releases would make six draws if both halves drew the key.
    EXPECT_TRUE(host.keyDraws.size() == 3u) << "only the releases draw";
    EXPECT_EQ(x(), 4);
    EXPECT_EQ(LastFn, "");
    press("ON");
    EXPECT_FALSE(GV::bOFF);
    // Switching off hides the menus (false) and switching on brings them back (true), in that
    // order.
    EXPECT_EQ(host.menusShown, (std::vector<bool>{false, true}));
}

TEST_F(DispatchTest, HeldDisplaysPlayTheReleaseClickAndEndAtTheRelease) {
    struct Case {
        const char* setup;
        const char* held;
    };
    const Case cases[] = {{"1 2 3 . 4 5 6", "f BSP"}, {"7", "g RCL"}, {"8", "SST"}, {"9", "g SST"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        KeyDispatcher::resetKeys();
        host = TestSupport::RecorderHost{};
        keys(c.setup);
        host.sounds.clear();
        std::string_view held = c.held;
        const size_t blank = held.find(' ');
        // A held display may need a prefix first: "f BSP" is split at the blank, f is pressed on
        // its own and only BSP is held down. "SST" has no blank and is held directly.
        if (blank != std::string_view::npos) press(held.substr(0, blank));
        const std::string_view last = blank == std::string_view::npos ? held : held.substr(blank + 1);
        down(last);
        // buUpEvent stays set for as long as the display is held, and the release clears it; a
        // flag left set would mean the held display never ended.
        EXPECT_TRUE(GV::buUpEvent);
        up(last);
        EXPECT_FALSE(GV::buUpEvent);
        EXPECT_EQ(host.sounds.back().first, kReleaseClick);
        EXPECT_FALSE(bPrgMode);
    }
}

TEST_F(DispatchTest, ClearPrefixShowsTheMantissaWhileHeld) {
    keys("1 2 3 . 4 5 6 f");
    down("BSP");
    ASSERT_FALSE(host.drawn.empty());
    // The mantissa appears as ten digits without a decimal point, so 123.456 becomes 1234560000;
    // the release brings back the four-decimal form.
    EXPECT_EQ(host.drawn.back(), "+1234560000");
    up("BSP");
    EXPECT_EQ(dspLine, "+123.4560   ");
}

TEST_F(DispatchTest, AFailedOperationShowsItsErrorAfterTheRedraw) {
    keys("0 E");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    // The releases of 0 and E account for one redraw each; the error box adds none.
    EXPECT_EQ(host.refreshes, 2);
    EXPECT_FALSE(GV::bError) << "closing the box clears the error";
    EXPECT_EQ(x(), 0) << "the operand stays";
}

TEST_F(DispatchTest, KeyIndexesOutsideTheKeyboardAreMisses) {
    keys("4 2");
    // The last value is the smallest int. It is written as a subtraction because 2147483648 does
    // not fit an int, so negating that literal would give a wider type.
    for (const int bad : {-1, 39, 40, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(bad);
        host.sounds.clear();
        KeyDispatcher::kbdDown(bad);
        KeyDispatcher::kbdUp(bad);
        ASSERT_EQ(host.sounds.size(), 2u);
        EXPECT_EQ(host.sounds[0].first, kErrorSound);
        EXPECT_EQ(host.sounds[1].first, kErrorSound);
        EXPECT_FALSE(KeyDispatcher::isKeyDown(bad));
    }
    EXPECT_EQ(x(), 42);
    EXPECT_TRUE(bEdit) << "the entry is untouched";
}

TEST_F(DispatchTest, WindowsOpenedByAPressFinishTheirOwnRelease) {
    struct Case {
        const char* keys;
        const char* last;
        // A pointer to member lets one loop check a different counter for each case;
        // host.*c.counter reads the field of host that c.counter selects.
        int TestSupport::RecorderHost::*counter;
    };
    const Case cases[] = {
        {"f", "ON", &TestSupport::RecorderHost::helpPages},
        {"g", "ON", &TestSupport::RecorderHost::settingsWindows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        host = TestSupport::RecorderHost{};
        keys("1 2");
        keys(c.keys);
        down(c.last);
        EXPECT_EQ(host.*c.counter, 1);
        EXPECT_FALSE(KeyDispatcher::isKeyDown(indexOf(c.last)));
        EXPECT_GE(host.refreshes, 1) << "the face is redrawn without waiting for the release";
        EXPECT_EQ(LastFn, "") << "the prefix is gone";
        EXPECT_FALSE(bEdit) << "entry ended";
        EXPECT_FALSE(GV::bOFF);
        // ON without its prefix would switch the calculator off, so a late release must not be
        // taken for a key of its own.
        up(c.last); // a release that arrives after all changes nothing
        EXPECT_EQ(host.*c.counter, 1);
        EXPECT_FALSE(GV::bOFF);
        EXPECT_EQ(x(), 12);
    }
}

TEST_F(DispatchTest, DimIndirectShowsItsMessageAndReleasesTheKey) {
    keys("f SIN");
    host.refreshes = 0;
    down("COS");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(KeyDispatcher::isKeyDown(indexOf("COS")));
    // This redraw is counted before up("COS"), so it belongs to the press; an ordinary press
    // redraws nothing.
    EXPECT_EQ(host.refreshes, 1);
    up("COS");
    EXPECT_EQ(host.messages.size(), 1u);
}

// A host whose event processing (inside SOLVE from the keyboard) delivers the release of the key that
// started SOLVE and a press and release of another key.
class BusyHost : public TestSupport::RecorderHost {
  public:
    // Until the test sets them, both keys hold -1, an index the dispatcher treats as a miss.
    int solveKey = -1;
    int otherKey = -1;
    int presses = 0;
    void processEvents(int ms) override {
        RecorderHost::processEvents(ms);
        // Only the first call delivers the keys. The counter rises before they are sent, so a
        // nested call made while they are handled returns here instead of sending them again.
        if (presses++ > 0) return;
        KeyDispatcher::kbdUp(solveKey);
        KeyDispatcher::kbdDown(otherKey);
        KeyDispatcher::kbdUp(otherKey);
        // Both states are sampled here, while SOLVE is still on the call stack, because by the
        // time kbdDown returns to the test they have changed.
        busyDuringEvents = Calculator::bBusy;
        downDuringEvents = KeyDispatcher::isKeyDown(solveKey);
    }
    bool busyDuringEvents = false;
    bool downDuringEvents = false;
};

TEST_F(DispatchTest, KeysDuringSolveOnlyAskItToStop) {
    // x² + 1 has no real root: SOLVE goes on long enough to let events in.
    enterProgram("f SST 1 g A 1 + g GSB");
    BusyHost busy;
    busy.solveKey = indexOf("1");
    busy.otherKey = indexOf("7");
    Ports::setHost(&busy);
    keys("3 f /");
    // Only the press is sent, since processEvents delivers the matching release from inside this
    // call; the keys helper would add a second one.
    KeyDispatcher::kbdDown(busy.solveKey);
    // busy is a local object, so the fixture's host is put back before busy goes out of scope.
    // What happened during SOLVE is still read from busy.
    Ports::setHost(&host);
    EXPECT_TRUE(busy.busyDuringEvents);
    EXPECT_TRUE(busy.downDuringEvents) << "the release waited for SOLVE to end";
    // The release of 1 and the press and release of 7 together make a single request to stop.
    EXPECT_EQ(busy.abortRequests, 1);
    EXPECT_FALSE(bBusy);
    EXPECT_FALSE(KeyDispatcher::isKeyDown(busy.solveKey)) << "the release was carried out afterwards";
    EXPECT_NE(x(), 7) << "the key pressed during SOLVE keyed nothing";
    EXPECT_FALSE(bEdit);
    ASSERT_FALSE(busy.errorBoxes.empty()) << "the stopped SOLVE reports it";
    EXPECT_EQ(busy.errorBoxes[0].second, "Function does not return.");
}

} // namespace
} // namespace DispatchTests
