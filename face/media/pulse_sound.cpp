// The module that plays the face's sounds through the audio server's own client library. The program loads
// it at the first sound played (face/media_module.h) and reaches it only through the function at the end.
//
// One connection to the server serves the whole run, made at the first sound and kept; each sound has a
// stream of its own, opened at its first play and kept, so that different sounds overlap and a click costs
// one write. The connection's events are handled by the GUI thread's own event loop (Qt's runs on GLib's
// default context), so that no thread is started for them, and nothing here ever waits for the server: a
// sound asked for before its stream is ready plays once it is. Each play writes the whole sound at once, so
// that a busy GUI thread cannot starve it; a play while the same sound still plays starts it again from the
// beginning. Without a server every sound is silent, said once.

#include "face/media_module.h"
#include "face/sound_bank.h"
#include "face/wav_reader.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <pulse/glib-mainloop.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// After the connection failed or was lost, a sound played this long after tries again (a server restarted
// by the user is found again); sooner, it is silent.
constexpr qint64 kRetryAfterMs = 3000;
// The latency asked of the server for the streams, in microseconds.
constexpr pa_usec_t kLatencyUs = 40000;

class PulseSound;

class Output {
  public:
    // Never destroyed: the server's objects live to the end of the run.
    static Output& instance() {
        static Output* output = new Output;
        return *output;
    }
    void add(PulseSound* s) { sounds_.push_back(s); }
    void remove(PulseSound* s);
    void play(PulseSound& s);

  private:
    enum class State { Off, Connecting, Ready, Failed };

    void connect();
    void fail(const std::string& why);
    void openStream(PulseSound& s);
    void start(PulseSound& s);
    void dropStream(PulseSound& s);
    PulseSound* owner(pa_stream* stream) const;

    static void contextChanged(pa_context* c, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void drained(pa_stream* stream, int success, void* self);

    pa_glib_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    State state_ = State::Off;
    QElapsedTimer sinceFailure_;
    bool reported_ = false;
    std::vector<PulseSound*> sounds_;
};

class PulseSound : public SoundEffect {
  public:
    explicit PulseSound(const WavReader::Sound& sound) : sound_(sound) { Output::instance().add(this); }
    ~PulseSound() override { Output::instance().remove(this); }
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    void play() override { Output::instance().play(*this); }

  private:
    friend class Output;
    WavReader::Sound sound_;
    float volume_ = 1.0f;
    pa_stream* stream_ = nullptr;
    bool waiting_ = false; // played before its stream was ready
    bool corked_ = true;   // paused at the server since it last ran out
    int drains_ = 0;       // drains asked for and not answered
};

// Runs fn once control is back in the event loop: a server object let go of from within its own callback
// would be used again as the callback returns. With no event loop left (the end of the run), at once.
template <class Fn> void later(Fn fn) {
    if (QCoreApplication::instance())
        QTimer::singleShot(0, fn);
    else
        fn();
}

std::string serverError(pa_context* c) {
    return std::string("no audio server can be reached (") + pa_strerror(pa_context_errno(c)) + ")";
}

// Qt's event dispatcher on Linux runs GLib's default context unless told not to (QT_NO_GLIB).
bool loopRunsGlib() {
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    return d && d->inherits("QEventDispatcherGlib");
}

void Output::play(PulseSound& s) {
    if (state_ == State::Failed && sinceFailure_.elapsed() < kRetryAfterMs) return;
    if (state_ == State::Off || state_ == State::Failed) connect();
    if (state_ == State::Failed) return;
    if (state_ == State::Ready && !s.stream_) openStream(s);
    if (s.stream_ && pa_stream_get_state(s.stream_) == PA_STREAM_READY)
        start(s);
    else
        s.waiting_ = true;
}

void Output::connect() {
    if (!loopRunsGlib())
        return fail("the event loop does not run GLib's main context, which the server's events need");
    if (!loop_) loop_ = pa_glib_mainloop_new(nullptr);
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    context_ = pa_context_new(pa_glib_mainloop_get_api(loop_), name.isEmpty() ? "sounds" : name.constData());
    if (!context_) return fail("no connection to an audio server can be made");
    state_ = State::Connecting;
    pa_context_set_state_callback(context_, contextChanged, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) fail(serverError(context_));
}

void Output::contextChanged(pa_context* c, void* self) {
    Output& o = *static_cast<Output*>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        o.state_ = State::Ready;
        for (PulseSound* s : o.sounds_)
            if (s->waiting_ && !s->stream_) o.openStream(*s);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: o.fail(serverError(c)); break;
    default: break;
    }
}

// Silent from now on, until a sound played after kRetryAfterMs tries again; said the first time only.
void Output::fail(const std::string& why) {
    if (!reported_) qWarning("Sounds are off: %s.", why.c_str());
    reported_ = true;
    state_ = State::Failed;
    sinceFailure_.start();
    for (PulseSound* s : sounds_) {
        dropStream(*s);
        s->waiting_ = false;
    }
    if (pa_context* c = std::exchange(context_, nullptr)) {
        pa_context_set_state_callback(c, nullptr, nullptr);
        pa_context_disconnect(c);
        later([c] { pa_context_unref(c); });
    }
}

void Output::openStream(PulseSound& s) {
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, static_cast<uint32_t>(s.sound_.rate),
                                      static_cast<uint8_t>(s.sound_.channels)};
    pa_stream* stream = pa_stream_new(context_, "sound", &sampleFormat, nullptr);
    if (!stream) return;
    pa_stream_set_state_callback(stream, streamChanged, this);
    constexpr auto kServerChooses = static_cast<uint32_t>(-1);
    // No prebuffering: what is written plays at once, however short.
    const pa_buffer_attr attr{kServerChooses,
                              static_cast<uint32_t>(pa_usec_to_bytes(kLatencyUs, &sampleFormat)), 0,
                              kServerChooses, kServerChooses};
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        return;
    }
    s.stream_ = stream;
    s.corked_ = true;
    s.drains_ = 0;
}

void Output::streamChanged(pa_stream* stream, void* self) {
    Output& o = *static_cast<Output*>(self);
    PulseSound* s = o.owner(stream);
    if (!s) return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (std::exchange(s->waiting_, false)) o.start(*s);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED: // the device went away, say: the next play opens a new stream
        o.dropStream(*s);
        break;
    default: break;
    }
}

// Drops whatever of the sound is still queued, writes it whole at the sound's volume, lets it run, and asks
// to hear when it has played out, to pause the stream then (a paused stream lets the server idle the device).
void Output::start(PulseSound& s) {
    std::vector<float> samples = s.sound_.samples;
    if (s.volume_ < 1.0f)
        for (float& x : samples)
            x *= s.volume_;
    pa_stream* st = s.stream_;
    if (pa_operation* op = pa_stream_flush(st, nullptr, nullptr)) pa_operation_unref(op);
    if (pa_stream_write(st, samples.data(), samples.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return;
    if (std::exchange(s.corked_, false))
        if (pa_operation* op = pa_stream_cork(st, 0, nullptr, nullptr)) pa_operation_unref(op);
    if (pa_operation* op = pa_stream_drain(st, drained, this)) {
        ++s.drains_;
        pa_operation_unref(op);
    }
}

// A flush answers the drain before it with failure; only the answer to the last drain, a success, pauses.
void Output::drained(pa_stream* stream, int success, void* self) {
    Output& o = *static_cast<Output*>(self);
    PulseSound* s = o.owner(stream);
    if (!s || --s->drains_ > 0 || !success || s->corked_) return;
    s->corked_ = true;
    if (pa_operation* op = pa_stream_cork(stream, 1, nullptr, nullptr)) pa_operation_unref(op);
}

void Output::dropStream(PulseSound& s) {
    pa_stream* stream = std::exchange(s.stream_, nullptr);
    if (!stream) return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
    later([stream] { pa_stream_unref(stream); });
}

PulseSound* Output::owner(pa_stream* stream) const {
    for (PulseSound* s : sounds_)
        if (s->stream_ == stream) return s;
    return nullptr;
}

void Output::remove(PulseSound* s) {
    dropStream(*s);
    std::erase(sounds_, s);
}

} // namespace

// The entry point, of the type MediaModule::OpenSound (checked below).
extern "C" __attribute__((visibility("default"))) SoundEffect* t3k_sound_open(const WavReader::Sound& sound) {
    return new PulseSound(sound);
}

static_assert(std::is_same_v<decltype(&t3k_sound_open), MediaModule::OpenSound>);
