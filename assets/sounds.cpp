/*
 * Synthesises the sound effects from formulas and packs samples into WAV files. Each generator
 * fills a vector of doubles at the common sample rate without regard to overall loudness, then
 * hands it to finish, which sets the peak and fades the ends. synthesiseSounds pairs the results
 * with file names, and wavFile separately turns one sample vector into mono 16-bit PCM bytes. The
 * noise sources and filters carry state from sample to sample, so each generator makes its own and
 * steps them in time order.
 */
#include "assets/sounds.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace AssetGen {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
// Every sound peaks at half of full scale (-6 dBFS): loud enough, and far from clipping.
constexpr double peakLevel = 0.5;
// Fades at both ends keep a sustained sound from starting or stopping with a pop.
constexpr double fadeSeconds = 0.002;
// A click keeps its attack: only a fraction of a millisecond is faded in.
constexpr double clickFadeInSeconds = 0.0003;
// One seed for all noise, so that every build writes the same files.
constexpr unsigned noiseSeed = 0x7E3Bu;

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

double timeOf(int i) {
    return static_cast<double>(i) / sampleRate;
}

// White noise between -1 and 1. Each instance starts from the same seed and so repeats the same
// sequence, which makes a generator's output independent of which sounds were made before it.
class Noise {
  public:
    double next() { return dist_(engine_); }

  private:
    std::mt19937 engine_{noiseSeed};
    std::uniform_real_distribution<double> dist_{-1.0, 1.0};
};

/// A two-pole band-pass (state-variable) filter whose centre may change at every sample.
class BandPass {
  public:
    double step(double in, double centreHz, double damping) {
        // Tuning coefficient for this sample's centre. The recurrence is stable only for centres
        // well below the sample rate.
        const double f = 2.0 * std::sin(std::numbers::pi * centreHz / sampleRate);
        const double high = in - low_ - damping * band_;
        // The order matters: high is taken from the previous low and band, and low then uses the
        // band just updated. A smaller damping gives a narrower, more ringing band.
        band_ += f * high;
        low_ += f * band_;
        return band_;
    }

  private:
    double low_ = 0.0;
    double band_ = 0.0;
};

/// A one-pole low-pass filter.
class LowPass {
  public:
    explicit LowPass(double cutoffHz) : a_(1.0 - std::exp(-twoPi * cutoffHz / sampleRate)) {}
    // Moves the state a fixed fraction of the way to the input. For a positive cutoff a_ lies
    // between 0 and 1, so the output cannot overshoot; a higher cutoff brings a_ nearer 1 and lets
    // more treble through.
    double step(double in) { return state_ += a_ * (in - state_); }

  private:
    double a_;
    double state_ = 0.0;
};

// Because the level is set here, only the ratios between a generator's components matter, not
// their sum. The vector must not be empty, as the maximum of an empty range is undefined.
void finish(std::vector<double>& s, double fadeIn) {
    // The projection picks the sample of largest magnitude but returns it with its sign, hence the
    // outer abs. A peak of -2 gives a factor of 0.25; an all-zero sound is left alone rather than
    // divided by zero.
    const double peak = std::abs(std::ranges::max(s, {}, [](double v) { return std::abs(v); }));
    if (peak > 0.0)
        for (double& v : s)
            v *= peakLevel / peak;
    // Capped at the length of the sound so that a fade longer than the sound stays inside the
    // vector. The first and the last sample both end up at exactly 0.
    const int in = std::min<int>(samplesFor(fadeIn), static_cast<int>(s.size()));
    const int out = std::min<int>(samplesFor(fadeSeconds), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i)
        s[i] *= static_cast<double>(i) / in;
    for (int i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

// A decaying sine plus a much shorter burst of softened noise. toneDecay is the time in seconds
// for the tone to fall to 1/e: at 0.0025 it is below 1% by the end of a 12 ms click. noiseLevel is
// relative to a tone of level 1.
std::vector<double> click(double seconds, double toneHz, double toneDecay, double noiseLevel,
                          double brightnessHz) {
    Noise noise;
    LowPass soften(brightnessHz);
    std::vector<double> s(samplesFor(seconds));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double tone = std::sin(twoPi * toneHz * t) * std::exp(-t / toneDecay);
        const double tick = soften.step(noise.next()) * noiseLevel * std::exp(-t / 0.0009);
        s[i] = tone + tick;
    }
    finish(s, clickFadeInSeconds);
    return s;
}

std::vector<double> glass() {
    // A struck glass: inharmonic partials, the higher ones dying sooner.
    struct Partial {
        double hz, level, decay;
    };
    constexpr Partial partials[] = {
        {1318.5, 1.0, 0.30}, {2651.0, 0.55, 0.22}, {3953.0, 0.30, 0.16}, {5297.0, 0.16, 0.11}};
    std::vector<double> s(samplesFor(0.7));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        // Adds into samples the vector has already set to zero. The lowest partial is still at
        // about 10% after 0.7 s, so the closing fade is what brings the sound to silence.
        for (const Partial& p : partials)
            s[i] += p.level * std::sin(twoPi * p.hz * t) * std::exp(-t / p.decay);
    }
    finish(s, fadeSeconds);
    return s;
}

std::vector<double> runStop() {
    // Two soft tones falling a fourth, each with its own little envelope.
    constexpr double toneSeconds = 0.11;
    constexpr double tones[] = {880.0, 660.0};
    std::vector<double> s(samplesFor(2 * toneSeconds));
    const int perTone = samplesFor(toneSeconds);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        // The total length and perTone are rounded separately, so the total can be one sample more
        // than two tones. If a tone came to 4850.4 samples, perTone would be 4850 and the total
        // 9701, and sample 9700 would index a third tone without the cap.
        const int k = std::min(i / perTone, 1);
        const double local = timeOf(i - k * perTone);
        const double attack = std::min(1.0, local / 0.004);
        const double release = std::min(1.0, (toneSeconds - local) / 0.012);
        // release can dip below zero on such an extra sample, so it is held at 0.
        const double env = attack * std::max(0.0, release) * std::exp(-local / 0.12);
        const double hz = tones[k];
        s[i] = env * (std::sin(twoPi * hz * local) + 0.2 * std::sin(twoPi * 2 * hz * local));
    }
    finish(s, fadeSeconds);
    return s;
}

std::vector<double> staplerDown() {
    Noise noise;
    LowPass clackTone(2200.0);
    std::vector<double> s(samplesFor(0.15));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        // The thump drops in pitch as it dies, like a body settling.
        const double thumpHz = 160.0 + 60.0 * std::exp(-t / 0.01);
        const double thump = std::sin(twoPi * thumpHz * t) * std::exp(-t / 0.035);
        const double clackStart = 0.018;
        const double clack =
            t < clackStart ? 0.0 : clackTone.step(noise.next()) * std::exp(-(t - clackStart) / 0.008);
        s[i] = thump + 1.4 * clack;
    }
    finish(s, fadeSeconds);
    return s;
}

std::vector<double> swift() {
    Noise noise;
    BandPass filter;
    constexpr double seconds = 0.35;
    constexpr double fromHz = 400.0;
    constexpr double toHz = 3500.0;
    std::vector<double> s(samplesFor(seconds));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double x = timeOf(i) / seconds;
        // Sweeps by equal ratios rather than equal steps, so the pitch rises evenly to the ear:
        // halfway through the centre is about 1183 Hz, not 1950. The squared sine is 0 at the
        // start and full in the middle.
        const double centre = fromHz * std::pow(toHz / fromHz, x);
        const double env = std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x);
        s[i] = env * filter.step(noise.next(), centre, 0.35);
    }
    finish(s, fadeSeconds);
    return s;
}

std::vector<double> typeReturn() {
    Noise noise;
    LowPass clackTone(3000.0);
    constexpr double clackSeconds = 0.04;
    std::vector<double> s(samplesFor(0.3));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        // The clack has decayed to about 0.3% by the 40 ms cut, so stopping it there leaves no
        // audible step as the ding begins.
        const double clack = t < clackSeconds ? clackTone.step(noise.next()) * std::exp(-t / 0.007) : 0.0;
        const double dingT = t - clackSeconds;
        const double ding =
            dingT < 0.0 ? 0.0
                        : std::min(1.0, dingT / 0.002) * std::exp(-dingT / 0.08) *
                              (std::sin(twoPi * 2000.0 * dingT) + 0.25 * std::sin(twoPi * 5030.0 * dingT));
        s[i] = 1.3 * clack + 0.7 * ding;
    }
    finish(s, fadeSeconds);
    return s;
}

std::vector<double> error() {
    // Two short buzzes of a low tone with a few odd harmonics: unmistakable, not harsh.
    constexpr double pulseSeconds = 0.09;
    constexpr double gapSeconds = 0.04;
    constexpr double hz = 200.0;
    std::vector<double> s(samplesFor(2 * pulseSeconds + gapSeconds));
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        // Time within the current pulse. It is negative during the gap, where the loop skips on
        // and leaves the sample at zero; from 0.13 s it runs from 0 again, so the second buzz
        // repeats the first.
        const double local = t < pulseSeconds ? t : t - pulseSeconds - gapSeconds;
        if (local < 0.0 || local > pulseSeconds) continue;
        const double env = std::min(1.0, local / 0.004) * std::min(1.0, (pulseSeconds - local) / 0.006);
        double wave = 0.0;
        // Harmonics 1, 3, 5, 7 and 9 at strength 1/h are the first terms of a square wave, which
        // gives the buzz.
        for (int h = 1; h <= 9; h += 2)
            wave += std::sin(twoPi * hz * h * local) / h;
        s[i] = env * wave;
    }
    finish(s, fadeSeconds);
    return s;
}

void putLe16(QByteArray& out, std::uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLe32(QByteArray& out, std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

std::vector<Sound> synthesiseSounds() {
    return {
        {"Click.wav", click(0.012, 2400.0, 0.0025, 0.8, 6000.0)},
        {"ClickUp.wav", click(0.010, 3200.0, 0.0018, 0.5, 8000.0)},
        {"Glass.wav", glass()},
        {"RunStop.wav", runStop()},
        {"StaplerDown.wav", staplerDown()},
        {"Swift.wav", swift()},
        {"TypeReturn.wav", typeReturn()},
        {"Error.wav", error()},
    };
}

QByteArray wavFile(const std::vector<double>& samples) {
    constexpr std::uint16_t pcmFormat = 1;
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    constexpr std::uint32_t fmtChunkSize = 16;
    // Bytes that follow the RIFF size field, apart from the samples: "WAVE", the fmt chunk with
    // its 8-byte header, and the data chunk's header, 36 in all. 100 samples make 200 data bytes,
    // a RIFF size of 236 and a file of 244 bytes.
    constexpr std::uint32_t headerAfterSize = 4 + 8 + fmtChunkSize + 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

    QByteArray out;
    out.append("RIFF");
    putLe32(out, headerAfterSize + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    putLe32(out, fmtChunkSize);
    putLe16(out, pcmFormat);
    putLe16(out, channels);
    putLe32(out, sampleRate);
    putLe32(out, sampleRate * blockAlign);
    putLe16(out, blockAlign);
    putLe16(out, bitsPerSample);
    out.append("data");
    putLe32(out, dataBytes);
    for (double v : samples) {
        const double clamped = std::clamp(v, -1.0, 1.0);
        // Going through int16_t keeps the two's-complement bits of negative samples: -0.5 rounds
        // to -16384 and is stored as 0xC000. Scaling by 32767 keeps both ends of the clamped range
        // within 16 bits.
        putLe16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
    }
    return out;
}

} // namespace AssetGen
