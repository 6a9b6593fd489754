/*
 * Calls the sound, error and tape services and compares what reaches a recording host with the
 * expected lists. Settings and calculator state are globals, so a test sets its switches first,
 * makes the call, then reads the record. The error test installs its own host, because it must
 * look at the pending error in the middle of the call.
 */
#include "engine/face_services.h"

#include "engine/entry.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <utility>
#include <vector>

using namespace Calculator;
using TestSupport::EngineTest;

class FaceServicesTest : public EngineTest {};
using TestSupport::TapeRow;
namespace GV = Global_Variables;
namespace S = Settings_Vars;

// Which sounds play at which volume for each setting of the two switches.
TEST_F(FaceServicesTest, PlaySoundFollowsTheSwitchesAndVolumes) {
    // Two different volumes show which setting a sound took: 0 and 1 play at 70, the others at 30.
    S::iClickVol = 70;
    S::iEffVol = 30;
    const struct {
        bool click, effects;
        std::vector<std::pair<int64_t, int64_t>> heard; // for the sounds 0, 1, 2, 6, 7, -1
    } cases[] = {
        {true, true, {{0, 70}, {1, 70}, {2, 30}, {6, 30}, {7, 30}, {-1, 30}}},
        {false, true, {{2, 30}, {6, 30}, {7, 30}, {-1, 30}}},
        {true, false, {{0, 70}, {1, 70}, {7, 30}, {-1, 30}}},
        // The error sound plays whatever the switches say.
        {false, false, {{7, 30}, {-1, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "click " << c.click << " effects " << c.effects);
        S::bClickSnd = c.click;
        S::bEffSnd = c.effects;
        // The record grows with each call, so without this a case would also see the sounds of the
        // cases before it.
        host.sounds.clear();
        for (int64_t n : {0, 1, 2, 6, 7, -1})
            Global_Methods::PlaySound(n);
        EXPECT_EQ(host.sounds, c.heard);
    }
}

namespace {
// Records whether the error was still pending while the box was open.
class BoxHost : public TestSupport::RecorderHost {
  public:
    std::vector<bool> pendingWhileShown;
    void errorBox(std::string_view title, std::string_view message) override {
        // The flag is already cleared when ShowErrorMessage returns, so only a look from inside
        // the call proves that clearing comes after the box.
        pendingWhileShown.push_back(GV::bError);
        RecorderHost::errorBox(title, message);
    }
};
} // namespace

TEST_F(FaceServicesTest, ShowErrorMessageEndsEntryPrintsSpeaksShowsThenClears) {
    BoxHost box;
    Ports::setHost(&box);
    GV::bPrint = true;
    S::bSpeak = true;
    // An open entry and a lift turned off make the checks of bEdit and bLift below prove a change
    // made by the call.
    Key0_9("7");
    bLift = false;
    GV::SetError("ERROR: [SIN] function.", "Wrong Argument Type.");
    Global_Methods::ShowErrorMessage();
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    EXPECT_EQ(dspLine, "+7.0000     ");
    EXPECT_EQ(box.rows, (std::vector<TapeRow>{{"ERROR: [SIN] function.", ""}, {"Wrong Argument Type.", ""}}));
    EXPECT_EQ(box.spoken, std::vector<std::string>{"ERROR: [SIN] function.\nWrong Argument Type."});
    // Stops the test here if no box was recorded, since the next check indexes the first one.
    ASSERT_EQ(box.errorBoxes.size(), 1u);
    EXPECT_EQ(box.errorBoxes[0],
              (std::pair<std::string, std::string>{"ERROR: [SIN] function.", "Wrong Argument Type."}));
    EXPECT_EQ(box.pendingWhileShown, std::vector<bool>{true});
    EXPECT_FALSE(GV::bError);
}

TEST_F(FaceServicesTest, ShowErrorMessageQuietWithoutTapeAndSpeech) {
    GV::SetError("ERROR: Illegal argument", "Arc-Hyp-Cosine of |X| < 1.0");
    Global_Methods::ShowErrorMessage();
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(host.spoken.empty());
    EXPECT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_FALSE(GV::bError);
}

TEST_F(FaceServicesTest, TapeRowPlaysTheTapeSoundWhenEffectsAreOn) {
    S::iEffVol = 40;
    TapeContainer::PrintKey("[ENTER]", "+1.0000");
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[ENTER]", "+1.0000"}}));
    EXPECT_EQ(host.sounds, (std::vector<std::pair<int64_t, int64_t>>{{6, 40}}));
    S::bEffSnd = false;
    host.sounds.clear();
    TapeContainer::PrintKey("", "+1.0000");
    EXPECT_TRUE(host.sounds.empty());
    // The rows were not cleared, so the count of two shows that the silent row was still printed.
    EXPECT_EQ(host.rows.size(), 2u);
}
