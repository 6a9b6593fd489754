#pragma once
// The eight sounds of the face, one sound object each, opened from the assets folder the first time their
// number is played and kept for the whole run. The engine's sound routine has already applied the click and
// effect switches; this bank only turns a number and a volume into a sound. Missing sounds are silent.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

/// One opened sound, as the bank needs it.
class SoundEffect {
  public:
    virtual ~SoundEffect() = default;
    /// Linear volume, 0 (silent) to 1 (full).
    virtual void setVolume(float volume) = 0;
    /// Starts playing; returns at once.
    virtual void play() = 0;
};

class SoundBank {
  public:
    /// Opens the sound file at an existing path; may return nullptr (the sound then stays silent).
    using Loader = std::function<std::unique_ptr<SoundEffect>(const QString& path)>;

    /// A bank reading from `folder` (ending in "/") through `loader`.
    explicit SoundBank(QString folder = defaultFolder(), Loader loader = audioLoader());
    ~SoundBank();

    /// Plays sound number n (0 Click, 1 ClickUp, 2..6 the effects, any other the error sound) at a volume of
    /// 0..100. The file is opened at the first play of its number only; a missing file is reported once on
    /// standard error and the sound is silent from then on. Never blocks.
    void play(int64_t n, int64_t volume);

    /// The file name of sound number n, as stored in the assets folder.
    static QString fileName(int64_t n);
    /// A volume of 0..100 as the linear volume of a sound object (values outside are held to the range).
    static float linearVolume(int64_t volume);
    /// The program's own sounds, built into it as resources: ":/assets/".
    static QString defaultFolder();
    /// Reads the WAV file at path and opens it on the default audio output, through the sound module (loaded
    /// at the first sound opened; face/media_module.h). A file that cannot be read or played is reported on
    /// standard error, with the reason, and gives nullptr.
    static Loader audioLoader();

  private:
    static constexpr int kSoundCount = 8;
    struct Slot {
        bool tried = false;
        std::unique_ptr<SoundEffect> effect;
    };

    QString folder_;
    Loader loader_;
    std::array<Slot, kSoundCount> slots_;
};
