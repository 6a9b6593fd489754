#pragma once
// The face's sounds are WAV files: this reads one into samples an audio output can play, and refuses
// anything else with a reason. Standard C++ only; the file's header is not trusted: every size it states is
// checked against the bytes there are and held to the bounds below.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace WavReader {

/// A decoded sound: interleaved samples in -1..1, `channels` of them per frame.
struct Sound {
    int channels = 0;
    int rate = 0; // frames per second
    std::vector<float> samples;
};

/// What reading gave: the sound, or the reason the file cannot be played (then `sound` is empty).
struct Result {
    Sound sound;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// The largest file read: far above the face's sounds (a second or less), far below what would strain memory.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

/// Reads a RIFF WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float (also in the extensible
/// format), mono or stereo, 1 Hz to 384 kHz.
Result read(std::span<const std::byte> file);

} // namespace WavReader
