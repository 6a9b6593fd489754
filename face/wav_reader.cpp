#include "face/wav_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace WavReader {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000;
constexpr std::size_t kBasicFmtBytes = 16;
constexpr std::size_t kExtensibleFmtBytes = 40;
// In the extensible format the sub-format is a GUID whose first two bytes are the plain format's code and
// whose other fourteen are these.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t le(std::span<const std::byte> b, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::to_integer<uint32_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

bool tagIs(std::span<const std::byte> b, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// One sample of `bytes` bytes in the file's encoding, as -1..1.
float sampleAt(std::span<const std::byte> b, std::size_t at, int bytes, bool isFloat) {
    const uint32_t raw = le(b, at, bytes);
    if (isFloat) {
        // A damaged float file may hold anything: what is not a number is silence, the rest held to full
        // scale.
        const float f = std::bit_cast<float>(raw);
        return f == f ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    if (bytes == 1) return (static_cast<float>(raw) - 128.0f) / 128.0f; // 8-bit samples are unsigned
    const int shift = 32 - 8 * bytes;                                   // sign-extends the shorter samples
    const auto value = static_cast<int32_t>(raw << shift);
    return static_cast<float>(static_cast<double>(value) / 2147483648.0);
}

struct Format {
    bool isFloat = false;
    int channels = 0;
    int bytesPerSample = 0;
    uint32_t rate = 0;
};

std::string readFormat(std::span<const std::byte> chunk, Format& f) {
    if (chunk.size() < kBasicFmtBytes) return "its format chunk is too short";
    uint16_t code = static_cast<uint16_t>(le(chunk, 0, 2));
    const uint32_t channels = le(chunk, 2, 2);
    f.rate = le(chunk, 4, 4);
    const uint32_t blockAlign = le(chunk, 12, 2);
    const uint32_t bits = le(chunk, 14, 2);
    if (code == kFormatExtensible) {
        if (chunk.size() < kExtensibleFmtBytes) return "its extensible format chunk is too short";
        code = static_cast<uint16_t>(le(chunk, 24, 2));
        if (std::memcmp(chunk.data() + 26, kGuidTail, sizeof kGuidTail) != 0)
            return "its sub-format is unknown";
    }
    if (code != kFormatPcm && code != kFormatFloat)
        return "it is not PCM (format " + std::to_string(code) + ")";
    f.isFloat = code == kFormatFloat;
    if (channels < 1 || channels > 2)
        return "it has " + std::to_string(channels) + " channels (1 or 2 are played)";
    if (f.rate < 1 || f.rate > kMaxRate)
        return "its sample rate " + std::to_string(f.rate) + " is out of range";
    const bool bitsOk = f.isFloat ? bits == 32 : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!bitsOk) return "its samples of " + std::to_string(bits) + " bits are not played";
    f.channels = static_cast<int>(channels);
    f.bytesPerSample = static_cast<int>(bits / 8);
    if (blockAlign != channels * bits / 8)
        return "its block align " + std::to_string(blockAlign) + " does not fit its channels and samples";
    return {};
}

} // namespace

Result read(std::span<const std::byte> file) {
    Result r;
    auto refuse = [&r](std::string why) {
        r.error = std::move(why);
        r.sound = {};
        return r;
    };
    if (file.size() > kMaxFileBytes) return refuse("it is larger than a sound the face plays");
    if (file.size() < 12 || !tagIs(file, 0, "RIFF") || !tagIs(file, 8, "WAVE"))
        return refuse("it is not a RIFF WAVE file");
    // The chunks follow one another, each padded to an even length; the RIFF size is not relied on (many
    // writers get it wrong), the file's own end is.
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (file.size() - at >= 8) {
        const std::size_t size = le(file, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t left = file.size() - body;
        if (tagIs(file, at, "fmt ")) {
            if (size > left) return refuse("its format chunk runs past the end of the file");
            if (const std::string why = readFormat(file.subspan(body, size), format); !why.empty())
                return refuse(why);
            haveFormat = true;
        } else if (tagIs(file, at, "data")) {
            if (!haveFormat) return refuse("its samples come before their format");
            // A data chunk cut short by a writer that never came back to its size is read as far as it goes.
            const std::size_t bytes = std::min(size, left);
            const std::size_t frameBytes = static_cast<std::size_t>(format.channels * format.bytesPerSample);
            const std::size_t frames = bytes / frameBytes;
            if (frames == 0) return refuse("it holds no samples");
            r.sound.channels = format.channels;
            r.sound.rate = static_cast<int>(format.rate);
            r.sound.samples.resize(frames * static_cast<std::size_t>(format.channels));
            for (std::size_t i = 0; i < r.sound.samples.size(); ++i)
                r.sound.samples[i] =
                    sampleAt(file, body + i * static_cast<std::size_t>(format.bytesPerSample),
                             format.bytesPerSample, format.isFloat);
            return r;
        }
        if (size > left) break;
        at = body + size + (size & 1);
        if (at > file.size()) break;
    }
    return refuse(haveFormat ? "it has no samples" : "it has no format chunk");
}

} // namespace WavReader
