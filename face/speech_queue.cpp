/*
 * Feeds queued texts to a speech engine one by one. A text enters through speak, and sayNext hands
 * over the front one when the engine is Ready; the engine's state callback then drives the rest,
 * or empties the queue on Unavailable.
 */
#include "face/speech_queue.h"

#include "face/media_module.h"

#include <utility>

SpeechQueue::SpeechQueue(EngineFactory factory) : factory_(std::move(factory)) {}

SpeechQueue::~SpeechQueue() = default;

void SpeechQueue::speak(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    if (!engine_ && factory_) {
        // The exchange empties factory_ before the call, so a factory that returns null is not run
        // again.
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
    // Flag and queue are updated before say, so a state change reported from within that call
    // cannot send the same text twice.
    busy_ = true;
    const QString text = waiting_.front();
    waiting_.pop_front();
    engine_->say(text);
}

SpeechQueue::EngineFactory SpeechQueue::qtEngine() {
    return [] { return std::unique_ptr<SpeechEngine>(MediaModule::openSpeech()); };
}
