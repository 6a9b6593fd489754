// The module that plays the face's sounds through Qt Multimedia and speaks through Qt TextToSpeech. The
// program loads it on the first sound or spoken text (face/media_module.h) and reaches it only through the
// two functions at the end, so that the program itself links neither library.

#include "face/media_module.h"
#include "face/sound_bank.h"
#include "face/speech_queue.h"

#include <QSoundEffect>
#include <QTextToSpeech>

namespace {

class QtSoundEffect : public SoundEffect {
  public:
    // Qt reports a file it cannot decode itself, once, when the source is set.
    explicit QtSoundEffect(const QString& path) { effect_.setSource(SoundBank::sourceUrl(path)); }
    void setVolume(float volume) override { effect_.setVolume(volume); }
    void play() override { effect_.play(); }

  private:
    QSoundEffect effect_;
};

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

// The entry points: their types are MediaModule::OpenSound and OpenSpeech, checked here.
extern "C" __attribute__((visibility("default"))) SoundEffect* t3k_media_open_sound(const QString& path) {
    return new QtSoundEffect(path);
}

// The system's offline engine when it has one, else its default engine; none when it has no engine at all.
extern "C" __attribute__((visibility("default"))) SpeechEngine* t3k_media_open_speech() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) return nullptr;
    return new QtSpeechEngine(engines.contains(kOfflineEngine) ? kOfflineEngine : QString());
}

static_assert(std::is_same_v<decltype(&t3k_media_open_sound), MediaModule::OpenSound>);
static_assert(std::is_same_v<decltype(&t3k_media_open_speech), MediaModule::OpenSpeech>);
