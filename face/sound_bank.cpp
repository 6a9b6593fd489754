/*
 * Maps a sound number to one of eight slots and plays what that slot holds. The first play of a
 * slot builds the path from folder and file name and passes it to the loader; later plays reuse
 * the stored effect. The default loader reads the bytes, has them parsed as WAV and gives the
 * parsed sound to the media module.
 */
#include "face/sound_bank.h"

#include "face/media_module.h"
#include "face/wav_reader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <span>

namespace {

constexpr int kErrorSlot = 7;
constexpr int64_t kMaxVolume = 100;

// Slots 0..6 are the sound numbers themselves; every other number shares the error sound's slot.
int slotOf(int64_t n) {
    return n >= 0 && n < kErrorSlot ? static_cast<int>(n) : kErrorSlot;
}

// Indexed by slot, so the order must match the sound numbers, with the error sound last at
// kErrorSlot.
constexpr std::array<const char*, 8> kFileNames = {"Click.wav",      "ClickUp.wav",     "Glass.wav",
                                                   "RunStop.wav",    "StaplerDown.wav", "Swift.wav",
                                                   "TypeReturn.wav", "Error.wav"};

} // namespace

SoundBank::SoundBank(QString folder, Loader loader)
    : folder_(std::move(folder)), loader_(std::move(loader)) {}

SoundBank::~SoundBank() = default;

void SoundBank::play(int64_t n, int64_t volume) {
    Slot& slot = slots_[static_cast<size_t>(slotOf(n))];
    if (!slot.tried) {
        // Set before the attempt, so a missing file or a null from the loader is not tried or
        // reported again.
        slot.tried = true;
        const QString path = folder_ + fileName(n);
        if (QFileInfo::exists(path))
            slot.effect = loader_(path);
        else
            qWarning("Sound file missing: %s", qPrintable(path));
    }
    if (!slot.effect) return;
    slot.effect->setVolume(linearVolume(volume));
    slot.effect->play();
}

QString SoundBank::fileName(int64_t n) {
    return QString::fromLatin1(kFileNames[static_cast<size_t>(slotOf(n))]);
}

float SoundBank::linearVolume(int64_t volume) {
    // The cast to double comes before the division, which would otherwise drop the fraction: 35
    // gives 0.35, while 150 is first held to 100 and gives 1.
    return static_cast<float>(static_cast<double>(std::clamp<int64_t>(volume, 0, kMaxVolume)) / kMaxVolume);
}

QString SoundBank::defaultFolder() {
    return QStringLiteral(":/assets/");
}

SoundBank::Loader SoundBank::audioLoader() {
    return [](const QString& path) -> std::unique_ptr<SoundEffect> {
        QFile file(path);
        QByteArray bytes;
        // One byte past the bound, so that a file too large is refused as such rather than read cut short.
        if (file.open(QIODevice::ReadOnly)) bytes = file.read(qint64(WavReader::kMaxFileBytes) + 1);
        // If the open failed, this parses an empty span; the test below then reports the file's
        // error instead of the parser's.
        const WavReader::Result wav =
            WavReader::read(std::as_bytes(std::span(bytes.constData(), size_t(bytes.size()))));
        if (!file.isOpen() || !wav.ok()) {
            qWarning("Sound file %s cannot be played: %s.", qPrintable(path),
                     file.isOpen() ? wav.error.c_str() : qPrintable(file.errorString()));
            return nullptr;
        }
        return std::unique_ptr<SoundEffect>(MediaModule::openSound(wav.sound));
    };
}
