#pragma once
// Spoken feedback that never cuts itself off and never makes the user wait: texts are queued and handed to
// the speech engine one at a time, the next once the engine reports that it has finished the last. Without
// a working speech engine everything is dropped in silence.

#include <QString>

#include <deque>
#include <functional>
#include <memory>

/// What the queue needs of a speech engine.
class SpeechEngine {
  public:
    enum class State { Ready, Speaking, Unavailable };
    virtual ~SpeechEngine() = default;
    virtual State state() const = 0;
    /// Starts speaking a text; returns at once. Speaking a new text may cut off the current one.
    virtual void say(const QString& text) = 0;
    /// Set by the queue; the engine calls it at every change of state.
    std::function<void(State)> onStateChanged;
};

class SpeechQueue {
  public:
    /// Creates the engine the first time a text is spoken (none is made while speech stays off).
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    explicit SpeechQueue(EngineFactory factory = qtEngine());
    ~SpeechQueue();

    /// Speaks a text after every text queued before it; returns at once. Empty texts are ignored; with no
    /// speech engine, or one in error, the text is dropped.
    void speak(const QString& text);

    /// Texts waiting for the one being spoken to end.
    int pending() const { return static_cast<int>(waiting_.size()); }

    /// The system's offline speech engine through Qt TextToSpeech (its default engine when that one is
    /// missing), or none when there is no engine; made by the sound module, loaded at the first text
    /// spoken (face/media_module.h).
    static EngineFactory qtEngine();

  private:
    void engineStateChanged(SpeechEngine::State state);
    void sayNext();

    EngineFactory factory_;
    std::unique_ptr<SpeechEngine> engine_;
    std::deque<QString> waiting_;
    bool busy_ = false; // a text was handed to the engine and it has not reported the end of it yet
};
