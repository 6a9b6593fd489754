#include "face/speech_queue.h"

#include <QTextToSpeech>

#include <utility>

namespace {

const QString kOfflineEngine = QStringLiteral("flite");

SpeechEngine::State fromQt(QTextToSpeech::State s) {
    switch (s) {
    case QTextToSpeech::Ready: return SpeechEngine::State::Ready;
    case QTextToSpeech::Speaking:
    case QTextToSpeech::Paused: return SpeechEngine::State::Speaking;
    case QTextToSpeech::Error: break;
    }
    return SpeechEngine::State::Unavailable;
}

class QtSpeechEngine : public SpeechEngine {
  public:
    explicit QtSpeechEngine(const QString& engine) : tts_(engine) {
        QObject::connect(&tts_, &QTextToSpeech::stateChanged, &tts_, [this](QTextToSpeech::State s) {
            if (onStateChanged) onStateChanged(fromQt(s));
        });
    }
    State state() const override { return fromQt(tts_.state()); }
    void say(const QString& text) override { tts_.say(text); }

  private:
    QTextToSpeech tts_;
};

} // namespace

SpeechQueue::SpeechQueue(EngineFactory factory) : factory_(std::move(factory)) {}

SpeechQueue::~SpeechQueue() = default;

void SpeechQueue::speak(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    if (!engine_ && factory_) {
        engine_ = std::exchange(factory_, nullptr)();
        if (engine_) engine_->onStateChanged = [this](SpeechEngine::State s) { engineStateChanged(s); };
    }
    if (!engine_ || engine_->state() == SpeechEngine::State::Unavailable) return;
    waiting_.push_back(text);
    if (!busy_) sayNext();
}

void SpeechQueue::engineStateChanged(SpeechEngine::State state) {
    switch (state) {
    case SpeechEngine::State::Speaking: busy_ = true; break;
    case SpeechEngine::State::Ready:
        busy_ = false;
        sayNext();
        break;
    case SpeechEngine::State::Unavailable:
        busy_ = false;
        waiting_.clear();
        break;
    }
}

void SpeechQueue::sayNext() {
    // While the engine is still busy with something, its return to Ready starts the next text.
    if (waiting_.empty() || engine_->state() != SpeechEngine::State::Ready) return;
    busy_ = true;
    const QString text = waiting_.front();
    waiting_.pop_front();
    engine_->say(text);
}

SpeechQueue::EngineFactory SpeechQueue::qtEngine() {
    return []() -> std::unique_ptr<SpeechEngine> {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty()) return nullptr;
        return std::make_unique<QtSpeechEngine>(engines.contains(kOfflineEngine) ? kOfflineEngine
                                                                                 : QString());
    };
}
