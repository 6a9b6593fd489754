// The sound module on a real audio server, and with none. The server is one of the test's own, started for
// it with a sink that plays into nothing, whose monitor the test records: what the face plays is checked
// sample by sample. Where no server program is installed that test is skipped. Each test wants a process of
// its own (the module's connection is one per process); ctest runs them so.

#include "face/media_module.h"
#include "face/sound_bank.h"
#include "face/wav_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace {

QStringList warnings;
bool connectedElsewhere = false; // this process's sound module has already been pointed at another server

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings << text;
}

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

WavReader::Sound builtIn(int64_t n) {
    QFile file(SoundBank::defaultFolder() + SoundBank::fileName(n));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return WavReader::read(std::as_bytes(std::span(bytes.constData(), size_t(bytes.size())))).sound;
}

TEST(SoundOutput, WithoutAServerEverySoundIsSilentSaidOnceAndNoThreadIsStarted) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/t3k-no-server");
    connectedElsewhere = true;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const int threads = threadCount();
    SoundBank bank;
    for (int round = 0; round < 3; ++round)
        for (int n = -1; n < 7; ++n)
            bank.play(n, 100);
    ASSERT_TRUE(QTest::qWaitFor([] { return !warnings.isEmpty(); }, 10000));
    for (int n = -1; n < 7; ++n)
        bank.play(n, 50);
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(MediaModule::soundLoaded());
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith("Sounds are off: no audio server")) << warnings[0].toStdString();
    EXPECT_EQ(threadCount(), threads);
}

// A server of the test's own, in a folder of its own, and a recorder of its sink's monitor on a thread of
// its own (the recording blocks; the sounds are played from the event loop, which must go on).
class OwnServer : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QProcess server;
    QProcess silence;
    QString socket;
    std::thread recorder;
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0}; // 1 once the recorder records, 2 if it cannot
    std::mutex lock;
    std::vector<float> recorded;

    void SetUp() override {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        const QString player = QStandardPaths::findExecutable(QStringLiteral("pacat"));
        if (program.isEmpty() || player.isEmpty())
            GTEST_SKIP() << "no audio server program (pulseaudio) or its player (pacat) is installed";
        if (connectedElsewhere) GTEST_SKIP() << "needs a process of its own (run alone, as ctest does)";
        socket = dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.path());
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(program, {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no", "-L",
                               "module-null-sink sink_name=out rate=44100", "-L",
                               "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000));
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        // Silence played all along keeps the sink running at a short latency: an idle sink gives its monitor
        // nothing, and one that runs far ahead hides the first part of each sound from it.
        silence.start(player, {"-s", socket, "--latency-msec=2", "--raw", "--format=s16le", "--channels=2",
                               "--rate=44100", "/dev/zero"});
        ASSERT_TRUE(silence.waitForStarted(10000));
        // The recorder connects before anything plays: what it misses at its start is silence.
        recorder = std::thread([this] { record(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.load() != 0; }, 10000));
        ASSERT_EQ(ready.load(), 1) << "the recorder could not connect";
    }

    void TearDown() override {
        stop = true;
        if (recorder.joinable()) recorder.join();
        if (silence.state() != QProcess::NotRunning) {
            silence.kill();
            silence.waitForFinished(5000);
        }
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }

    void record() {
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, 44100, 1};
        constexpr uint32_t kChunk = 441; // 10 ms
        const pa_buffer_attr attr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), kChunk * 4};
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "recorder", PA_STREAM_RECORD, "out.monitor", "recorder",
                                     &sampleFormat, nullptr, &attr, &error);
        ready = s ? 1 : 2;
        if (!s) return;
        std::vector<float> chunk(kChunk);
        while (!stop && pa_simple_read(s, chunk.data(), chunk.size() * sizeof(float), &error) == 0) {
            std::lock_guard<std::mutex> hold(lock);
            recorded.insert(recorded.end(), chunk.begin(), chunk.end());
        }
        pa_simple_free(s);
    }

    std::vector<float> recording() {
        std::lock_guard<std::mutex> hold(lock);
        return recorded;
    }

    // Where in the recording the stretch [from, from + n) of the sound, at volume v, is heard.
    static std::vector<size_t> heard(const std::vector<float>& rec, const std::vector<float>& sound,
                                     size_t from, size_t n, float v) {
        constexpr float kTolerance = 2.0f / 32768; // the sink holds 16-bit samples
        std::vector<size_t> at;
        for (size_t i = 0; i + n <= rec.size(); ++i) {
            size_t k = 0;
            while (k < n && std::fabs(rec[i + k] - sound[from + k] * v) <= kTolerance)
                ++k;
            if (k == n) at.push_back(i);
        }
        return at;
    }
};

TEST_F(OwnServer, EachSoundIsPlayedWholeAtItsVolumeAndAPlayWhileItPlaysStartsItAgain) {
    const int threads = threadCount();
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const WavReader::Sound click = builtIn(0), glass = builtIn(2);
    ASSERT_FALSE(click.samples.empty());
    ASSERT_FALSE(glass.samples.empty());
    // A stretch from inside each sound (the sink may take a moment to mix in a sound's first samples),
    // long enough to be told apart from anything else.
    const size_t clickFrom = click.samples.size() / 4, clickN = click.samples.size() / 2;
    SoundBank bank;
    bank.play(0, 100);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return heard(recording(), click.samples, clickFrom, clickN, 1.0f).size() == 1; }, 10000));
    bank.play(0, 50);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return heard(recording(), click.samples, clickFrom, clickN, 0.5f).size() == 1; }, 10000));

    // A click while the glass sound plays does not cut it: the glass is heard to its end.
    const size_t glassN = 2000, glassStart = 2000, glassEnd = glass.samples.size() - glassN - 1;
    auto glassHeard = [&](size_t from) {
        return heard(recording(), glass.samples, from, glassN, 1.0f).size();
    };
    bank.play(2, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glassHeard(glassStart) == 1; }, 10000));
    bank.play(0, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glassHeard(glassEnd) == 1; }, 10000));
    // The glass sound again before it has played out: it starts again, so that its start is heard twice
    // and the end of the first is never heard.
    bank.play(2, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glassHeard(glassStart) == 2; }, 10000));
    const bool firstEndedFirst = glassHeard(glassEnd) == 2; // a machine too slow to play again in time
    bank.play(2, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glassHeard(glassEnd) == (firstEndedFirst ? 3u : 2u); }, 10000));
    EXPECT_EQ(glassHeard(glassStart), 3u);

    // No thread was started for the sounds (the recorder's was there before).
    EXPECT_EQ(threadCount(), threads);

    // The server gone: silent, said once, nothing fails.
    server.kill();
    ASSERT_TRUE(server.waitForFinished(5000));
    for (int n = 0; n < 3; ++n)
        bank.play(n, 100);
    ASSERT_TRUE(QTest::qWaitFor([] { return !warnings.isEmpty(); }, 10000));
    for (int n = 0; n < 3; ++n)
        bank.play(n, 100);
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
}

} // namespace
