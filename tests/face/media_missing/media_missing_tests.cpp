// A program whose sound and speech modules are missing: this test program runs from a folder of its own,
// without the modules beside it. The sounds and the speech stay silent, each said once on standard error,
// and nothing fails or asks the user anything.

#include "face/media_module.h"
#include "face/sound_bank.h"
#include "face/speech_queue.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings << text;
}

TEST(MediaModuleMissing, SoundsAndSpeechStaySilentAndSaySoOnce) {
    const QString folder = QCoreApplication::applicationDirPath() + '/';
    ASSERT_FALSE(QFileInfo::exists(folder + MediaModule::soundFileName()));
    ASSERT_FALSE(QFileInfo::exists(folder + MediaModule::speechFileName()));
    ASSERT_TRUE(QFileInfo::exists(SoundBank::defaultFolder() + SoundBank::fileName(0)));
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);

    // Every sound the face plays, twice, and texts spoken: as the face does, through the Qt loaders.
    SoundBank bank(SoundBank::defaultFolder(), SoundBank::audioLoader());
    for (int round = 0; round < 2; ++round)
        for (int n = -1; n < 8; ++n)
            bank.play(n, 100);
    SpeechQueue speech(SpeechQueue::qtEngine());
    speech.speak(QStringLiteral("1.5"));
    speech.speak(QStringLiteral("Error"));
    qInstallMessageHandler(previous);

    EXPECT_EQ(speech.pending(), 0);
    EXPECT_FALSE(MediaModule::soundLoaded());
    EXPECT_FALSE(MediaModule::speechLoaded());
    EXPECT_EQ(MediaModule::openSound(WavReader::Sound{1, 44100, {0.5f}}), nullptr);
    EXPECT_EQ(MediaModule::openSpeech(), nullptr);
    // Each looked for once, beside this program, and not anywhere else.
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith("Sounds are off") &&
                warnings[0].contains(folder + MediaModule::soundFileName()))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith("Speech is off") &&
                warnings[1].contains(folder + MediaModule::speechFileName()))
        << warnings[1].toStdString();
}

} // namespace
