// The module that speaks through Qt TextToSpeech. The program loads it on the first spoken text
// (face/media_module.h) and reaches it only through the function at the end, so that the program itself
// links neither Qt TextToSpeech nor the Qt Multimedia behind it.

#include "face/media_module.h"
#include "face/speech_queue.h"

#include <QTextToSpeech>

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

// The entry point, of the type MediaModule::OpenSpeech (checked below): the system's offline engine when it
// has one, else its default engine; none when it has no engine at all.
extern "C" __attribute__((visibility("default"))) SpeechEngine* t3k_speech_open() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) return nullptr;
    return new QtSpeechEngine(engines.contains(kOfflineEngine) ? kOfflineEngine : QString());
}

static_assert(std::is_same_v<decltype(&t3k_speech_open), MediaModule::OpenSpeech>);
