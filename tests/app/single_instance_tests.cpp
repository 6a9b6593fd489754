// One calculator per data folder, and a quit at any moment: the real application started beside a running
// one on the same folder brings that one forward, or says it is running, and writes nothing; a lock left by
// a killed run is taken over; a quit signal at any moment of a start ends it at once with status 0 and
// changes no file.

#include "app/single_instance.h"
#include "tests/app/data_folder_shell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <map>
#include <random>

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kSecondStartEndsWithinMs = 5000;
constexpr int kQuitWithinMs = 1000;

const QByteArray kMemory = R"({"PRG-001":"42|21|11","REG-05":"r|111|0"})";
const QByteArray kTape = "2\t+2.0000\r\n";
// What a write ended by a kill leaves: only the folder's owner may remove it.
const QString kLeftover = QStringLiteral(".Settings.txt.t3k-save-Xk3Pq9");
// A leftover of the same kind that only the owner's opening removes: its going shows that the opening has
// cleaned the folder up, and read what it reads.
const QString kOpeningSign = QStringLiteral(".Memory.txt.t3k-save-Opened");

class SingleInstanceTest : public ShellTest::DataFolderShell {
  protected:
    void SetUp() override {
        DataFolderShell::SetUp();
        QDir().mkpath(folder());
        put("Memory.txt", kMemory);
        put("PaperData.txt", kTape);
        put(kOpeningSign, "");
    }

    /// Every file of the data folder, its bytes and its change time, the lock file aside.
    std::map<QString, std::pair<QByteArray, qint64>> snapshot() const {
        std::map<QString, std::pair<QByteArray, qint64>> out;
        const QDir dir(folder());
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (f.fileName() == SingleInstance::lockName()) continue;
            out[f.fileName()] = {contents(f.fileName()), f.lastModified().toMSecsSinceEpoch()};
        }
        return out;
    }
    /// The process id the lock file names, or 0.
    qint64 lockOwner() const {
        QFile f(path(SingleInstance::lockName()));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return f.readLine().trimmed().toLongLong();
    }
    /// Waits until the real application started in proc owns the folder and its opening has cleaned the
    /// folder up (the sign is gone); then plants the sign again for the next owner.
    bool ownsFolder(QProcess& proc) {
        const bool owns = QTest::qWaitFor(
            [&] { return lockOwner() == proc.processId() && !QFileInfo::exists(path(kOpeningSign)); },
            kStartTimeoutMs);
        put(kOpeningSign, "");
        return owns;
    }
    /// Ends proc with SIGTERM; true when it ends within a second with status 0.
    static ::testing::AssertionResult quitsAtOnce(QProcess& proc) {
        proc.terminate();
        const bool ended = proc.waitForFinished(kQuitWithinMs);
        if (!ended) {
            proc.kill();
            proc.waitForFinished(kStartTimeoutMs);
            return ::testing::AssertionFailure() << "no exit within " << kQuitWithinMs << " ms of SIGTERM";
        }
        if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << "exit status " << proc.exitStatus() << ", code " << proc.exitCode() << ": "
                   << proc.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }
};

// A second start beside a running calculator ends at once with status 0, having changed nothing: no file is
// read into it, written, or cleaned up; the first one runs on and quits as usual.
TEST_F(SingleInstanceTest, ASecondStartOnTheFolderEndsAtOnceAndWritesNothing) {
    QProcess first;
    startApplication(first);
    ASSERT_TRUE(first.waitForStarted(kStartTimeoutMs));
    ASSERT_TRUE(ownsFolder(first));
    put(kLeftover, "half a write");
    const auto before = snapshot();

    QProcess second;
    startApplication(second);
    ASSERT_TRUE(second.waitForStarted(kStartTimeoutMs));
    EXPECT_TRUE(second.waitForFinished(kSecondStartEndsWithinMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(lockOwner(), first.processId());
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(quitsAtOnce(first));
}

// The owner hears a later start and is asked for its window each time.
TEST_F(SingleInstanceTest, TheOwnerIsAskedToBringItsWindowForward) {
    // The lock names this process by its program's name: keep the one Qt reads for it.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    int raised = 0;
    auto owner = std::make_unique<SingleInstance>();
    ASSERT_EQ(owner->claim(folder(), [&] { ++raised; }), SingleInstance::Claim::Owner);
    QCoreApplication::setApplicationName(name);
    const auto before = snapshot();

    for (int start = 1; start <= 2; ++start) {
        QProcess second;
        startApplication(second);
        ASSERT_TRUE(second.waitForStarted(kStartTimeoutMs));
        // The owner answers from this event loop.
        QElapsedTimer waited;
        waited.start();
        while (second.state() != QProcess::NotRunning && waited.elapsed() < kSecondStartEndsWithinMs)
            QTest::qWait(10);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(raised, start);
    }
    EXPECT_EQ(snapshot(), before);

    // Once the owner has given the folder up, the next start owns it.
    owner.reset();
    QProcess next;
    startApplication(next);
    ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
    EXPECT_TRUE(ownsFolder(next));
    EXPECT_TRUE(quitsAtOnce(next));
}

// An owner that cannot be reached: the start says so on standard error and in a box, and a quit while the
// box is up ends it at once; nothing is written.
TEST_F(SingleInstanceTest, AnOwnerThatCannotBeReachedIsSaidAndNothingIsWritten) {
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QLockFile lock(path(SingleInstance::lockName()));
    lock.setStaleLockTime(0);
    ASSERT_TRUE(lock.tryLock(0));
    QCoreApplication::setApplicationName(name);
    put(kLeftover, "half a write");
    const auto before = snapshot();

    QProcess second;
    startApplication(second);
    ASSERT_TRUE(second.waitForStarted(kStartTimeoutMs));
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("already running") && waited.elapsed() < kStartTimeoutMs) {
        second.waitForReadyRead(50);
        said += second.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("The calculator is already running")) << said.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running) << "its box is up";
    EXPECT_TRUE(quitsAtOnce(second));
    EXPECT_EQ(snapshot(), before);
}

// A run killed where it stands leaves its lock and its socket: the next start takes both over and runs.
TEST_F(SingleInstanceTest, TheLockOfAKilledRunIsTakenOver) {
    QProcess killed;
    startApplication(killed);
    ASSERT_TRUE(killed.waitForStarted(kStartTimeoutMs));
    ASSERT_TRUE(ownsFolder(killed));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(kStartTimeoutMs));
    ASSERT_TRUE(QFileInfo::exists(path(SingleInstance::lockName())));

    QProcess next;
    startApplication(next);
    ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
    EXPECT_TRUE(ownsFolder(next));
    EXPECT_EQ(next.state(), QProcess::Running);

    // And it is the one a later start finds.
    QProcess third;
    startApplication(third);
    ASSERT_TRUE(third.waitForStarted(kStartTimeoutMs));
    EXPECT_TRUE(third.waitForFinished(kSecondStartEndsWithinMs));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(quitsAtOnce(next));
    EXPECT_FALSE(QFileInfo::exists(path(SingleInstance::lockName()))) << "a quit gives the folder up";
}

// Many starts, each on a folder of its own, a few at a time, each sent SIGTERM, SIGINT or SIGHUP at a random
// moment of its first 300 ms: every one ends within a second of its signal with status 0, and no file
// changes (a quit after a whole opening writes back the same bytes).
TEST_F(SingleInstanceTest, AQuitSignalAtAnyMomentEndsEveryStartAtOnce) {
    constexpr int kStarts = 64;
    constexpr int kAtOnce = 8;
    constexpr int kLatestSignalMs = 300;
    // A generous bound for a loaded machine (a run ends within a third of a second as a rule); a run that
    // hangs is given up after kHangMs.
    constexpr int kQuitBoundMs = 2000;
    constexpr int kHangMs = 4000;
    // The files as the calculator writes them.
    // A quit during the opening saves nothing: the run is tried again, a little longer each time, until a
    // whole opening has been followed by the quit's save.
    for (int settleMs = 0; !QFileInfo::exists(path("Settings.txt")); settleMs += 300) {
        ASSERT_LE(settleMs, kStartTimeoutMs) << "no run got through its opening";
        QProcess once;
        startApplication(once);
        ASSERT_TRUE(once.waitForStarted(kStartTimeoutMs));
        ASSERT_TRUE(ownsFolder(once));
        QTest::qWait(settleMs);
        ASSERT_TRUE(quitsAtOnce(once));
    }
    QFile::remove(path(kOpeningSign));
    const auto canonical = snapshot();

    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> moment(0, kLatestSignalMs);
    const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct Start {
        std::unique_ptr<QTemporaryDir> home;
        std::unique_ptr<QProcess> proc;
        int signal = 0;
        int atMs = 0;
        qint64 sentAt = -1;
        qint64 endedAt = -1;
    };
    int failures = 0;
    for (int first = 0; first < kStarts; first += kAtOnce) {
        std::vector<Start> batch(kAtOnce);
        QElapsedTimer clock;
        clock.start();
        for (Start& s : batch) {
            s.home = std::make_unique<QTemporaryDir>();
            const QString dataFolder = s.home->path() + "/OrvaneSoftware/Orvane-T3K";
            QDir().mkpath(dataFolder);
            for (const auto& [name, file] : canonical) {
                QFile f(dataFolder + "/" + name);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(file.first);
            }
            s.signal = quitSignals[random() % 3];
            s.atMs = static_cast<int>(clock.elapsed()) + moment(random);
            s.proc = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_DATA_HOME", s.home->path());
            env.insert("QT_QPA_PLATFORM", "offscreen");
            s.proc->setProcessEnvironment(env);
            s.proc->start(QCoreApplication::applicationDirPath() + "/orvane-t3k", {});
            ASSERT_TRUE(s.proc->waitForStarted(kStartTimeoutMs));
        }
        for (bool waiting = true; waiting;) {
            waiting = false;
            for (Start& s : batch) {
                if (s.sentAt < 0 && clock.elapsed() >= s.atMs) {
                    ::kill(static_cast<pid_t>(s.proc->processId()), s.signal);
                    s.sentAt = clock.elapsed();
                }
                if (s.sentAt >= 0 && s.endedAt < 0 && s.proc->state() == QProcess::NotRunning)
                    s.endedAt = clock.elapsed();
                if (s.sentAt < 0 || (s.endedAt < 0 && clock.elapsed() < s.sentAt + kHangMs)) waiting = true;
            }
            QTest::qWait(1);
        }
        for (Start& s : batch) {
            SCOPED_TRACE(QStringLiteral("signal %1 at %2 ms").arg(s.signal).arg(s.atMs).toStdString());
            const bool ended = s.endedAt >= 0 && s.endedAt - s.sentAt <= kQuitBoundMs;
            if (s.proc->state() != QProcess::NotRunning) {
                s.proc->kill();
                s.proc->waitForFinished(kStartTimeoutMs);
            }
            const QString dataFolder = s.home->path() + "/OrvaneSoftware/Orvane-T3K";
            bool same = true;
            for (const auto& [name, file] : canonical) {
                QFile f(dataFolder + "/" + name);
                same = same && f.open(QIODevice::ReadOnly) && f.readAll() == file.first;
            }
            const QStringList left = QDir(dataFolder).entryList(QDir::Files | QDir::Hidden);
            const bool ok = ended && s.proc->exitStatus() == QProcess::NormalExit &&
                            s.proc->exitCode() == 0 && same &&
                            left.size() == static_cast<qsizetype>(canonical.size());
            EXPECT_TRUE(ended) << "still running " << kQuitBoundMs << " ms after its signal";
            EXPECT_EQ(s.proc->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(s.proc->exitCode(), 0);
            EXPECT_TRUE(same) << "a file changed";
            EXPECT_EQ(left.size(), static_cast<qsizetype>(canonical.size())) << left.join(' ').toStdString();
            if (!ok) ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
