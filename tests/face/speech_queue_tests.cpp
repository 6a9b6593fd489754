/*
 * Drives the speech queue with an engine operated by hand and checks that texts are spoken one at
 * a time, in order, and dropped when no engine can speak them. The queue asks its factory for an
 * engine when the first text worth speaking arrives, hands over a text when the engine is ready,
 * and moves on when onStateChanged reports it ready again. The fixture keeps a raw pointer to the
 * engine the queue owns, so a test has to speak something before it touches that pointer. The last
 * test runs against the Qt engine instead and waits for the queue to empty.
 */
#include "face/speech_queue.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An engine the test finishes by hand; it notes any text handed to it while it was still speaking.
class FakeEngine : public SpeechEngine {
  public:
    State current = State::Ready;
    bool finishesAtOnce = false;
    std::vector<QString> said;
    int interruptions = 0;

    State state() const override { return current; }
    void say(const QString& text) override {
        if (current == State::Speaking) ++interruptions;
        said.push_back(text);
        change(State::Speaking);
        // The Ready report arrives before say() returns, so the queue is re-entered while it is
        // still handing over a text.
        if (finishesAtOnce) change(State::Ready);
    }
    void change(State s) {
        // The state is stored before the callback runs, because the queue may call say() from
        // inside it; with the old Speaking state that would count as an interruption.
        current = s;
        if (onStateChanged) onStateChanged(s);
    }
};

struct SpeechQueueTest : ::testing::Test {
    FakeEngine* engine = nullptr;
    int enginesMade = 0;
    // Declared after the pointer and the counter its factory writes to, so both are initialised
    // before the queue and outlive it.
    SpeechQueue queue{[this]() -> std::unique_ptr<SpeechEngine> {
        ++enginesMade;
        auto e = std::make_unique<FakeEngine>();
        engine = e.get();
        return e;
    }};
};

TEST_F(SpeechQueueTest, TextsAreSpokenOneAfterTheOtherWithoutInterruption) {
    EXPECT_EQ(enginesMade, 0); // no engine until speech is first needed
    queue.speak(QStringLiteral("ERROR: [SIN] function."));
    queue.speak(QStringLiteral("Wrong Argument Type."));
    queue.speak(QStringLiteral("three"));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->said, std::vector<QString>{QStringLiteral("ERROR: [SIN] function.")});
    // Counts waiting texts only: of the three given, one is being spoken.
    EXPECT_EQ(queue.pending(), 2);
    engine->change(SpeechEngine::State::Ready);
    EXPECT_EQ(engine->said.size(), 2u);
    // This Ready ends the second text and starts the third; the next one finds nothing waiting and
    // leaves the engine idle.
    engine->change(SpeechEngine::State::Ready);
    engine->change(SpeechEngine::State::Ready);
    queue.speak(QStringLiteral("four")); // the engine is idle again: spoken at once
    EXPECT_EQ(engine->said, (std::vector<QString>{QStringLiteral("ERROR: [SIN] function."),
                                                  QStringLiteral("Wrong Argument Type."),
                                                  QStringLiteral("three"), QStringLiteral("four")}));
    EXPECT_EQ(engine->interruptions, 0);
    EXPECT_EQ(enginesMade, 1);
}

TEST_F(SpeechQueueTest, AnEngineThatFinishesInsideSayStillGetsEveryTextInOrder) {
    queue.speak(QStringLiteral("a"));
    // Set while "a" is still being spoken, so "a" is ended by hand and the later texts each end
    // inside their own say().
    engine->finishesAtOnce = true;
    engine->change(SpeechEngine::State::Ready);
    for (const char* t : {"b", "c", "d"})
        queue.speak(QString::fromLatin1(t));
    EXPECT_EQ(engine->said, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b"),
                                                  QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(queue.pending(), 0);
}

TEST_F(SpeechQueueTest, AnEngineStillBusyWithSomethingElseIsWaitedFor) {
    queue.speak(QStringLiteral("a"));
    engine->change(SpeechEngine::State::Ready);
    // Written directly instead of through change(), so no callback fires and the queue can find
    // out only by asking state().
    engine->current = SpeechEngine::State::Speaking; // busy without the queue having asked
    queue.speak(QStringLiteral("b"));
    EXPECT_EQ(engine->said.size(), 1u);
    engine->change(SpeechEngine::State::Ready);
    EXPECT_EQ(engine->said.back(), QStringLiteral("b"));
    EXPECT_EQ(engine->interruptions, 0);
}

TEST_F(SpeechQueueTest, AnEngineInErrorDropsTheQueueAndStaysSilent) {
    queue.speak(QStringLiteral("a"));
    queue.speak(QStringLiteral("b"));
    engine->change(SpeechEngine::State::Unavailable);
    EXPECT_EQ(queue.pending(), 0);
    queue.speak(QStringLiteral("c"));
    EXPECT_EQ(engine->said, std::vector<QString>{QStringLiteral("a")});
    EXPECT_EQ(queue.pending(), 0);
}

TEST_F(SpeechQueueTest, EmptyTextsAreNotSpoken) {
    queue.speak(QString());
    queue.speak(QStringLiteral("   "));
    EXPECT_EQ(enginesMade, 0);
}

TEST(SpeechQueue, WithoutAnyEngineEveryTextIsDroppedAndNoEngineIsSoughtAgain) {
    int asked = 0;
    SpeechQueue queue([&asked]() -> std::unique_ptr<SpeechEngine> {
        ++asked;
        return nullptr;
    });
    queue.speak(QStringLiteral("a"));
    queue.speak(QStringLiteral("b"));
    // The null result is remembered: the second text does not call the factory again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(queue.pending(), 0);
}

TEST(SpeechQueue, RealSpeechEngineSpeaksOrStaysSilentWithoutFailing) {
    // Qt TextToSpeech with the system's offline engine, if any: the engine is sought once, and every text
    // is either spoken in turn or dropped when the engine has no output, so the queue always runs empty.
    int sought = 0;
    SpeechQueue queue([&sought] {
        ++sought;
        // qtEngine() returns a factory; the second pair of parentheses runs it.
        return SpeechQueue::qtEngine()();
    });
    queue.speak(QStringLiteral("one"));
    queue.speak(QStringLiteral("two"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue.pending() == 0; }, 30000));
    queue.speak(QStringLiteral("three"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue.pending() == 0; }, 30000));
    EXPECT_EQ(sought, 1);
}

} // namespace
