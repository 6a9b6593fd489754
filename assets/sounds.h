#pragma once
// The face's eight sounds, synthesised: short, enveloped, normalised below full scale, 16-bit PCM mono.

#include <QByteArray>
#include <QString>

#include <vector>

namespace AssetGen {

/// Sample rate of every sound.
inline constexpr int sampleRate = 44100;

/// One sound: its file name and its samples in -1..1.
struct Sound {
    QString file;
    std::vector<double> samples;
};

/// The eight sounds, each under its file name.
std::vector<Sound> synthesiseSounds();

/// A RIFF/WAVE file of 16-bit PCM mono at sampleRate holding the samples (clamped to -1..1).
QByteArray wavFile(const std::vector<double>& samples);

} // namespace AssetGen
