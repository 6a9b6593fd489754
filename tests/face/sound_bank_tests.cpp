#include "face/sound_bank.h"

#include "dispatch/calculator_reset.h"
#include "engine/face_services.h"
#include "face/media_module.h"
#include "face/wav_reader.h"
#include "ground/settings.h"
#include "tests/support/engine_test.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// What the fake sound objects were asked, in order: "open <file>", "<file> volume <v>", "<file> play".
struct Journal {
    std::vector<std::string> lines;
};

class FakeEffect : public SoundEffect {
  public:
    FakeEffect(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void setVolume(float v) override {
        j_.lines.push_back(name_ + " volume " + std::to_string(int(v * 100 + 0.5f)));
    }
    void play() override { j_.lines.push_back(name_ + " play"); }

  private:
    Journal& j_;
    std::string name_;
};

SoundBank::Loader fakeLoader(Journal& j) {
    return [&j](const QString& path) -> std::unique_ptr<SoundEffect> {
        const std::string name = path.section(QLatin1Char('/'), -1).toStdString();
        j.lines.push_back("open " + name);
        return std::make_unique<FakeEffect>(j, name);
    };
}

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Collects the warnings Qt writes to standard error while it lives.
struct WarningCatcher {
    static inline QStringList caught;
    QtMessageHandler previous;
    WarningCatcher() {
        caught.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtWarningMsg) caught << msg;
        });
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
};

struct SoundBankTest : ::testing::Test {
    QTemporaryDir dir;
    Journal journal;
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void SetUp() override {
        for (const char* name : {"Click.wav", "ClickUp.wav", "Glass.wav", "RunStop.wav", "StaplerDown.wav",
                                 "Swift.wav", "TypeReturn.wav", "Error.wav"})
            touch(folder() + QLatin1String(name));
    }
};

TEST_F(SoundBankTest, EachNumberPlaysItsOwnFileAndEveryOtherTheErrorSound) {
    const struct {
        int64_t n;
        const char* file;
    } rows[] = {{0, "Click.wav"},       {1, "ClickUp.wav"}, {2, "Glass.wav"},      {3, "RunStop.wav"},
                {4, "StaplerDown.wav"}, {5, "Swift.wav"},   {6, "TypeReturn.wav"}, {-1, "Error.wav"},
                {7, "Error.wav"},       {100, "Error.wav"}, {-5, "Error.wav"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.n);
        SoundBank bank(folder(), fakeLoader(journal));
        journal.lines.clear();
        bank.play(r.n, 40);
        const std::string f = r.file;
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"open " + f, f + " volume 40", f + " play"}));
    }
}

TEST_F(SoundBankTest, OneObjectPerSoundOpenedAtFirstPlayAndGivenTheVolumeEachTime) {
    SoundBank bank(folder(), fakeLoader(journal));
    EXPECT_TRUE(journal.lines.empty()); // nothing is opened in advance
    bank.play(2, 50);
    bank.play(2, 80);
    bank.play(2, 0); // a volume of 0 still plays, silently
    bank.play(-1, 30);
    bank.play(9, 30); // shares the error sound's object
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"open Glass.wav", "Glass.wav volume 50", "Glass.wav play",
                                        "Glass.wav volume 80", "Glass.wav play", "Glass.wav volume 0",
                                        "Glass.wav play", "open Error.wav", "Error.wav volume 30",
                                        "Error.wav play", "Error.wav volume 30", "Error.wav play"}));
}

TEST(SoundBank, VolumeIsLinearAndHeldToItsRange) {
    const struct {
        int64_t volume;
        float linear;
    } rows[] = {{0, 0.0f}, {10, 0.1f}, {50, 0.5f}, {100, 1.0f}, {-20, 0.0f}, {250, 1.0f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.volume);
        EXPECT_FLOAT_EQ(SoundBank::linearVolume(r.volume), r.linear);
    }
}

TEST_F(SoundBankTest, MissingFileIsSilentReportedOnceAndNotLookedForAgain) {
    QFile::remove(folder() + QStringLiteral("Glass.wav"));
    WarningCatcher warnings;
    SoundBank bank(folder(), fakeLoader(journal));
    for (int tick = 0; tick < 5; ++tick)
        bank.play(2, 50);
    EXPECT_TRUE(journal.lines.empty());
    ASSERT_EQ(WarningCatcher::caught.size(), 1);
    EXPECT_TRUE(WarningCatcher::caught[0].contains(QStringLiteral("Glass.wav")));
    // A file that appears later is not picked up: each sound is tried once per run.
    touch(folder() + QStringLiteral("Glass.wav"));
    bank.play(2, 50);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(WarningCatcher::caught.size(), 1);
    // The other sounds are not affected.
    bank.play(6, 50);
    EXPECT_EQ(journal.lines.front(), "open TypeReturn.wav");
}

// The engine's switch policy in front of the bank: a switched-off sound is never even opened.
struct BankHost : TestSupport::RecorderHost {
    SoundBank* bank = nullptr;
    void playSound(int64_t n, int64_t volume) override { bank->play(n, volume); }
};

TEST_F(SoundBankTest, SwitchedOffSoundsAreNeverOpened) {
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    SoundBank bank(folder(), fakeLoader(journal));
    BankHost host;
    host.bank = &bank;
    Ports::setHost(&host);
    Settings_Vars::bClickSnd = false;
    Settings_Vars::bEffSnd = false;
    Settings_Vars::iEffVol = 60;
    for (int64_t n : {0, 1, 2, 6, -1})
        Global_Methods::PlaySound(n);
    Ports::setHost(nullptr);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"open Error.wav", "Error.wav volume 60", "Error.wav play"}));
}

// A short 16-bit mono tone, a real file for the real sound objects.
void writeWav(const QString& path) {
    constexpr quint32 kRate = 8000, kSamples = 400;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + kSamples * 2);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(kSamples * 2);
    for (quint32 i = 0; i < kSamples; ++i)
        s << qint16((i / 10) % 2 ? 3000 : -3000);
}

TEST_F(SoundBankTest, RealSoundObjectsPlayOrStaySilentWithoutAudioDevice) {
    writeWav(folder() + QStringLiteral("Click.wav"));
    {
        QFile bad(folder() + QStringLiteral("Error.wav"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a sound at all");
    }
    // The real loader, watched: each number's file is opened once, a good and a bad file alike; the good one
    // plays (or stays silent without an audio server) without failing, the bad one is refused once, with
    // its reason, and stays silent.
    QStringList opened;
    WarningCatcher warnings;
    SoundBank bank(folder(), [&opened](const QString& path) {
        opened << QFileInfo(path).fileName();
        auto effect = SoundBank::audioLoader()(path);
        EXPECT_EQ(effect != nullptr, path.endsWith("Click.wav")) << path.toStdString();
        return effect;
    });
    bank.play(0, 50);
    bank.play(-1, 50);
    QTest::qWait(300); // connecting and playing run in the event loop
    bank.play(0, 100);
    bank.play(-1, 100);
    QTest::qWait(50);
    EXPECT_EQ(opened, QStringList({"Click.wav", "Error.wav"}));
    EXPECT_EQ(WarningCatcher::caught.filter("Error.wav").size(), 1)
        << WarningCatcher::caught.join('\n').toStdString();
    EXPECT_TRUE(WarningCatcher::caught.filter("Error.wav")[0].contains("not a RIFF WAVE file"));
    // The real objects came from the sound module, loaded for them; the speech module was not loaded.
    EXPECT_TRUE(MediaModule::soundLoaded());
    EXPECT_FALSE(MediaModule::speechLoaded());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains(MediaModule::soundFileName().toUtf8()));
    for (const char* absent : {"libQt6Multimedia", "libQt6Network", "libQt6TextToSpeech"})
        EXPECT_FALSE(mapped.contains(absent)) << absent;
}

} // namespace

namespace {

TEST(SoundBank, EveryNumberFindsItsFileAmongTheSoundsBuiltIntoTheProgram) {
    // The generated sounds are resources of the program, wherever it runs from.
    const QString folder = SoundBank::defaultFolder();
    EXPECT_EQ(folder, QStringLiteral(":/assets/"));
    for (int64_t n = -1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(QFileInfo::exists(folder + SoundBank::fileName(n)));
    }
    Journal journal;
    SoundBank bank(folder, fakeLoader(journal));
    bank.play(0, 50);
    EXPECT_EQ(journal.lines.front(), "open Click.wav");

    // Each one decodes, as the sound module is given it (decoding needs no audio server).
    for (int64_t n = -1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        QFile file(folder + SoundBank::fileName(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const WavReader::Result wav =
            WavReader::read(std::as_bytes(std::span(bytes.constData(), size_t(bytes.size()))));
        ASSERT_TRUE(wav.ok()) << wav.error;
        EXPECT_EQ(wav.sound.channels, 1);
        EXPECT_EQ(wav.sound.rate, 44100);
        EXPECT_EQ(wav.sound.samples.size(), size_t(bytes.size() - 44) / 2);
    }
}

} // namespace
