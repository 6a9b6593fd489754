/*
 * Builds WAV files in memory, passes them to WavReader::read and checks the sound that comes back
 * or the reason for refusing. WavFile describes one file, by default mono 16-bit PCM at 44100, and
 * wav() turns it into bytes, so a table row names just the fields it changes. The fields are
 * written as given, even where they contradict each other, which is how many of the damaged files
 * are made. The last test cuts and corrupts a good file and accepts either an error or samples
 * within range.
 */
#include "face/wav_reader.h"

#include "tests/support/test_size.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::byte>;

// Appends the low bytes of v, lowest first, as RIFF stores numbers: put(b, 0x8000, 2) adds 00 and
// then 80. Higher bytes of v are dropped.
void put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(std::byte((v >> (8 * i)) & 0xFF));
}

// Reads exactly four characters, so a shorter name must be padded with a space, as in "fmt ".
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::byte(t[i]));
}

// What goes into a test file: its format chunk's fields, and its sample bytes as they are stored.
struct WavFile {
    uint16_t code = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: channels * bits / 8
    bool extensible = false;
    uint16_t subCode = 1;
    Bytes samples;
    uint32_t dataSize = 0xFFFFFFFF; // as stated; all ones: the true size
    bool listBefore = false;        // a LIST chunk of odd length between the format and the samples
};

Bytes wav(const WavFile& s) {
    Bytes fmt;
    put(fmt, s.extensible ? 0xFFFE : s.code, 2);
    put(fmt, s.channels, 2);
    put(fmt, s.rate, 4);
    // Bytes per second: 44100 * 1 * 16 / 8 = 88200. The product is unsigned, so a rate of
    // 4000000000 wraps around here instead of overflowing with undefined behaviour.
    put(fmt, s.rate * s.channels * s.bits / 8, 4);
    put(fmt, s.blockAlign < 0 ? uint32_t(s.channels * s.bits / 8) : uint32_t(s.blockAlign), 2);
    put(fmt, s.bits, 2);
    if (s.extensible) {
        // The size of the rest of the extension: 2 + 4 + 2 + 14 bytes. It brings the format chunk
        // from 16 to 40 bytes.
        put(fmt, 22, 2);
        put(fmt, s.bits, 2);
        put(fmt, s.channels == 2 ? 3 : 4, 4);
        put(fmt, s.subCode, 2);
        for (unsigned char c :
             {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            fmt.push_back(std::byte(c));
    }
    Bytes b;
    tag(b, "RIFF");
    put(b, 0, 4); // the RIFF size is not read
    tag(b, "WAVE");
    tag(b, "fmt ");
    put(b, uint32_t(fmt.size()), 4);
    b.insert(b.end(), fmt.begin(), fmt.end());
    if (s.listBefore) {
        tag(b, "LIST");
        // The stated size leaves out the pad byte, so a reader that skips just 3 bytes looks for
        // the next tag one byte too early.
        put(b, 3, 4);
        put(b, 0x414243, 3);
        b.push_back(std::byte(0)); // the pad byte
    }
    tag(b, "data");
    put(b, s.dataSize == 0xFFFFFFFF ? uint32_t(s.samples.size()) : s.dataSize, 4);
    b.insert(b.end(), s.samples.begin(), s.samples.end());
    return b;
}

Bytes le(std::initializer_list<uint32_t> values, int bytes) {
    Bytes b;
    for (uint32_t v : values)
        put(b, v, bytes);
    return b;
}

// Gives the float's bit pattern as an integer, so that le() can store floats the same way as whole
// samples.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Integer samples are divided by half their range: 16-bit 0xC000 is -16384, and -16384 / 32768 =
// -0.5. The 8-bit ones are unsigned with silence at 128, so 64 gives (64 - 128) / 128 = -0.5.
// Floats beyond the range are clipped to -1 or 1, and a NaN becomes 0.
TEST(WavReader, ReadsEachSampleFormatAsSamplesInRange) {
    const struct {
        const char* what;
        WavFile file;
        int channels;
        std::vector<float> samples;
    } rows[] = {
        {"8-bit unsigned",
         {.bits = 8, .samples = le({0, 128, 255, 64}, 1)},
         1,
         {-1.0f, 0.0f, 127 / 128.0f, -0.5f}},
        {"16-bit",
         {.samples = le({0x8000, 0, 0x7FFF, 0x4000, 0xC000}, 2)},
         1,
         {-1.0f, 0.0f, 32767 / 32768.0f, 0.5f, -0.5f}},
        {"24-bit",
         {.bits = 24, .samples = le({0x800000, 0x400000, 0xC00000, 1}, 3)},
         1,
         {-1.0f, 0.5f, -0.5f, 1 / 8388608.0f}},
        {"32-bit", {.bits = 32, .samples = le({0x80000000, 0x40000000, 0}, 4)}, 1, {-1.0f, 0.5f, 0.0f}},
        {"32-bit float",
         {.code = 3, .bits = 32, .samples = le({floatBits(0.25f), floatBits(-0.75f), floatBits(1.0f)}, 4)},
         1,
         {0.25f, -0.75f, 1.0f}},
        {"float out of range or not a number",
         {.code = 3, .bits = 32, .samples = le({floatBits(7.0f), floatBits(-3.0f), 0x7FC00000}, 4)},
         1,
         {1.0f, -1.0f, 0.0f}},
        {"16-bit stereo",
         {.channels = 2, .samples = le({0x4000, 0xC000, 0, 0x8000}, 2)},
         2,
         {0.5f, -0.5f, 0.0f, -1.0f}},
        {"extensible 16-bit", {.extensible = true, .samples = le({0x4000}, 2)}, 1, {0.5f}},
        {"extensible float",
         {.bits = 32, .extensible = true, .subCode = 3, .samples = le({floatBits(0.5f)}, 4)},
         1,
         {0.5f}},
        {"a chunk of odd length before the samples",
         {.samples = le({0x4000}, 2), .listBefore = true},
         1,
         {0.5f}},
        {"a stated size past the end: read as far as it goes",
         {.samples = le({0x4000, 0}, 2), .dataSize = 4000},
         1,
         {0.5f, 0.0f}},
        {"a last frame cut short is left out",
         {.channels = 2, .samples = le({0x4000, 0, 0x4000}, 2)},
         2,
         {0.5f, 0.0f}},
    };
    // The last two rows test where reading stops. A stated size of 4000 with 4 bytes present gives
    // two samples; 6 bytes of 16-bit stereo hold one frame of 4 bytes, and the 2 left over are
    // ignored.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const WavReader::Result got = WavReader::read(wav(r.file));
        ASSERT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(got.sound.channels, r.channels);
        EXPECT_EQ(got.sound.rate, 44100);
        // Exact comparison works because the divisors are powers of two and the values chosen fit
        // a float without rounding. Stereo samples stay interleaved, left and right of each frame
        // in turn.
        EXPECT_EQ(got.sound.samples, r.samples);
    }
}

TEST(WavReader, RefusesDamagedOrUnplayableFilesWithTheirReason) {
    // The cuts and patches below rely on this layout: the format tag at 12, its size at 16, 16
    // bytes of fields from 20, and the data tag at 36.
    const Bytes good = wav({.samples = le({1, 2, 3, 4}, 2)});
    // Changes just the stated size and leaves the bytes after it alone. With 0xFFFFFFF0 a 32-bit
    // sum of position and size, 20 + 0xFFFFFFF0, would wrap to 4 and seem to lie inside the file.
    auto withFmtSize = [&](uint32_t size) {
        Bytes b = good;
        b[16] = std::byte(size & 0xFF), b[17] = std::byte((size >> 8) & 0xFF);
        b[18] = std::byte((size >> 16) & 0xFF), b[19] = std::byte(size >> 24);
        return b;
    };
    Bytes noData(good.begin(), good.begin() + 36);
    Bytes dataFirst = good;
    std::memcpy(dataFirst.data() + 12, "data", 4); // the format chunk's tag turned into the samples' tag
    // One byte over the limit, with a good file at the front, so that the size is the only reason
    // to refuse it.
    Bytes huge(WavReader::kMaxFileBytes + 1);
    std::memcpy(huge.data(), good.data(), good.size());
    const struct {
        const char* what;
        Bytes file;
        const char* reason;
    } rows[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"a short header", Bytes(good.begin(), good.begin() + 10), "not a RIFF WAVE"},
        {"another kind of file",
         Bytes{std::byte('G'), std::byte('I'), std::byte('F'), std::byte('8'), std::byte(0), std::byte(0),
               std::byte(0), std::byte(0), std::byte('W'), std::byte('A'), std::byte('V'), std::byte('E')},
         "not a RIFF WAVE"},
        {"no chunk at all", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
        {"a format chunk too short", withFmtSize(14), "format chunk is too short"},
        {"a format chunk past the end", withFmtSize(0xFFFFFFF0), "runs past the end"},
        {"a format chunk cut short", Bytes(good.begin(), good.begin() + 30), "runs past the end"},
        {"no samples chunk", noData, "has no samples"},
        {"samples before their format", dataFirst, "before their format"},
        {"an empty samples chunk", wav({}), "holds no samples"},
        {"less than one frame", wav({.channels = 2, .samples = le({1}, 2)}), "holds no samples"},
        {"zero channels", wav({.channels = 0, .samples = le({1}, 2)}), "0 channels"},
        {"six channels", wav({.channels = 6, .samples = le({1}, 2)}), "6 channels"},
        {"a rate of zero", wav({.rate = 0, .samples = le({1}, 2)}), "sample rate 0"},
        {"a rate far too high", wav({.rate = 4000000000u, .samples = le({1}, 2)}), "sample rate"},
        {"12-bit samples", wav({.bits = 12, .samples = le({1}, 2)}), "12 bits"},
        {"64-bit float", wav({.code = 3, .bits = 64, .samples = le({1, 2}, 4)}), "64 bits"},
        {"an odd block align", wav({.blockAlign = 3, .samples = le({1, 2}, 2)}), "block align 3"},
        {"a block align of zero", wav({.blockAlign = 0, .samples = le({1, 2}, 2)}), "block align 0"},
        {"compressed", wav({.code = 2, .bits = 4, .samples = le({1}, 2)}), "not PCM (format 2)"},
        {"extensible, compressed", wav({.extensible = true, .subCode = 0x55, .samples = le({1}, 2)}),
         "not PCM (format 85)"},
        {"larger than any sound", huge, "larger than"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const WavReader::Result got = WavReader::read(r.file);
        EXPECT_FALSE(got.ok());
        // The reason need only occur somewhere in the message. For an extensible file it names the
        // sub-code, 0x55 printed as 85, and not the outer 0xFFFE.
        EXPECT_NE(got.error.find(r.reason), std::string::npos) << got.error;
        // A refused file must not leave half-read samples or a channel count behind.
        EXPECT_TRUE(got.sound.samples.empty());
        EXPECT_EQ(got.sound.channels, 0);
    }
}

// Every file a cut or a few flipped bytes make of a good one is read or refused, never more: what is read
// is never more samples than the file holds, each in range.
TEST(WavReader, CutOrCorruptedFilesAreReadWithinTheirBytesOrRefused) {
    Bytes samples;
    // The largest value, 63 * 977 = 61551, still fits 16 bits, and values from 32768 up are read
    // as negative samples.
    for (uint32_t i = 0; i < 64; ++i)
        put(samples, i * 977u, 2);
    const Bytes good = wav({.channels = 2, .samples = samples, .listBefore = true});
    auto check = [](const Bytes& file) {
        const WavReader::Result got = WavReader::read(file);
        if (!got.ok()) {
            EXPECT_TRUE(got.sound.samples.empty());
            return;
        }
        EXPECT_TRUE(got.sound.channels == 1 || got.sound.channels == 2);
        // A sample takes at least one byte, so a count above the file size would mean reading past
        // the end.
        EXPECT_LE(got.sound.samples.size(), file.size());
        // A NaN fails both comparisons, so this catches it too.
        for (float x : got.sound.samples)
            ASSERT_TRUE(x >= -1.0f && x <= 1.0f) << x;
    };
    // Runs from the empty file up to and including the whole one.
    for (size_t n = 0; n <= good.size(); ++n)
        check(Bytes(good.begin(), good.begin() + long(n)));
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(36);
    for (int round = 0; round < TestSize::rounds(200000, 5000); ++round) {
        Bytes file = good;
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            file[random() % file.size()] = std::byte(random());
        check(file);
    }
}

} // namespace
