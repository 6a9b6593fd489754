#include "face/error_box.h"

#include "dispatch/calculator_reset.h"
#include "engine/face_services.h"
#include "face/speech_queue.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/face/screenshots.h"
#include "tests/support/engine_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace GV = Global_Variables;

// A speech engine that finishes a text when the test says so.
class HeldEngine : public SpeechEngine {
  public:
    // Points at the host's list; say() writes through it unchecked, so it must be set before the
    // first text.
    std::vector<QString>* said = nullptr;
    State current = State::Ready;
    State state() const override { return current; }
    void say(const QString& text) override {
        said->push_back(text);
        current = State::Speaking;
    }
    // Ready is set before the callback because the callback may start the next text at once: say()
    // then leaves Speaking, which a later assignment would overwrite.
    void finish() {
        current = State::Ready;
        onStateChanged(current);
    }
};

// The engine's outward calls landing on the face's error box and speech queue, as the application wires them.
struct FaceHost : TestSupport::RecorderHost {
    std::vector<QString> shown;
    // Holds bError as it stood at the moment of each showing, in step with shown.
    std::vector<bool> pendingWhileShown;
    // Declared before speech, so it is destroyed after the queue and the engine that writes into
    // it.
    std::vector<QString> said;
    // Borrowed from the unique_ptr handed to the queue, and null until the queue calls its
    // factory.
    HeldEngine* engine = nullptr;
    ErrorBox box{[this](const QString& text) {
        shown.push_back(text);
        pendingWhileShown.push_back(GV::bError);
    }};
    SpeechQueue speech{[this]() -> std::unique_ptr<SpeechEngine> {
        auto e = std::make_unique<HeldEngine>();
        e->said = &said;
        engine = e.get();
        return e;
    }};
    void errorBox(std::string_view title, std::string_view message) override { box.show(title, message); }
    void speak(std::string_view text) override {
        // The length is passed along because a string_view need not end in a zero byte.
        speech.speak(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
};

struct ErrorBoxTest : ::testing::Test {
    FaceHost host;
    void SetUp() override {
        // The reset comes before setHost, so nothing it sends out can land in this host's records.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Ports::setHost(&host);
    }
    // The host is a member and dies with the fixture, so the engine must let go of it first.
    void TearDown() override { Ports::setHost(nullptr); }
};

TEST_F(ErrorBoxTest, ShowsBothLinesEchoesThemToTapeAndSpeechAndClearsTheErrorOnceClosed) {
    GV::bPrint = true;
    Settings_Vars::bSpeak = true;
    GV::SetError("ERROR: [SIN] function.", "Wrong Argument Type.");
    Global_Methods::ShowErrorMessage();
    EXPECT_EQ(host.shown,
              std::vector<QString>{QStringLiteral("ERROR: [SIN] function.\nWrong Argument Type.")});
    // The error is still pending while the box is up and is cleared by the time ShowErrorMessage
    // returns. Only the flag goes; both texts stay readable.
    EXPECT_EQ(host.pendingWhileShown, std::vector<bool>{true});
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(GV::errTitle, "ERROR: [SIN] function.");
    EXPECT_EQ(GV::errMsg, "Wrong Argument Type.");
    // The tape gets one row for each line, where the box joins the two with a line break.
    EXPECT_EQ(host.rows, (std::vector<TestSupport::TapeRow>{{"ERROR: [SIN] function.", ""},
                                                            {"Wrong Argument Type.", ""}}));
    // Speech says the box's own text, both lines as one; a second error waits until the first is said.
    const QString first = QStringLiteral("ERROR: [SIN] function.\nWrong Argument Type.");
    EXPECT_EQ(host.said, std::vector<QString>{first});
    GV::SetError("ERROR: [ LN ] function.", "Argument is 0.");
    Global_Methods::ShowErrorMessage();
    // The engine is still Speaking, so the second text is held back until finish() reports Ready.
    EXPECT_EQ(host.said, std::vector<QString>{first});
    host.engine->finish();
    EXPECT_EQ(host.said,
              (std::vector<QString>{first, QStringLiteral("ERROR: [ LN ] function.\nArgument is 0.")}));
}

TEST_F(ErrorBoxTest, WithTapeAndSpeechOffOnlyTheBoxShowsAndItShowsEvenWithNothingPending) {
    GV::errTitle = "ERROR: Illegal argument";
    GV::errMsg = "Arc-Hyp-Cosine of |X| < 1.0";
    // The texts are set without SetError and the flag is off, so the box cannot depend on bError.
    GV::bError = false;
    Global_Methods::ShowErrorMessage();
    EXPECT_EQ(host.shown,
              std::vector<QString>{QStringLiteral("ERROR: Illegal argument\nArc-Hyp-Cosine of |X| < 1.0")});
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(host.said.empty());
    EXPECT_FALSE(GV::bError);
}

TEST(ErrorBox, TheRealBoxHasTheStopIconNoTitleTheTextAndOneOkButton) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Starts as "unset" so that an empty title at the end proves the timer really read the box.
    QString title = QStringLiteral("unset"), text;
    QStringList buttons;
    // Answers the box from inside its own event loop, then closes it with its one button.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick that finds no modal message box does nothing, and the next one, 10 ms later,
        // tries again.
        if (!box) return;
        answer.stop();
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        TestScreenshots::save(*box, QStringLiteral("error_box"));
        // The click closes the box, so everything wanted from it is read before this.
        box->buttons().front()->click();
    });
    answer.start(10);
    // Returns only when the box is closed, so the captured values are complete for the checks
    // below.
    ErrorBox().show("ERROR: [ LN ] function.", "Argument is 0.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(text, QStringLiteral("ERROR: [ LN ] function.\nArgument is 0."));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("Ok")});
}

} // namespace
