// One calculator per data folder, and a quit at any moment: the real application started beside a running
// one on the same folder brings that one forward, or says it is running, and writes nothing; a lock left by
// a killed run is taken over; a quit signal at any moment of a start ends it at once with status 0 and
// changes no file.

#include "app/single_instance.h"
#include "tests/app/data_folder_shell.h"
#include "tests/support/test_size.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <linux/sockios.h>
#include <map>
#include <poll.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    /// This process claims the folder, onRaise called at each later start's asking; nullptr unless it owns
    /// it.
    std::unique_ptr<SingleInstance> ownFolderHere(std::function<void()> onRaise) const {
        // The lock names this process by its program's name: keep the one Qt reads for it.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        auto owner = std::make_unique<SingleInstance>();
        const bool owns = owner->claim(folder(), std::move(onRaise)) == SingleInstance::Claim::Owner;
        QCoreApplication::setApplicationName(name);
        return owns ? std::move(owner) : nullptr;
    }
    /// Waits until proc says text on standard error.
    static bool says(QProcess& proc, const QByteArray& text) {
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(text) && waited.elapsed() < kStartTimeoutMs) {
            proc.waitForReadyRead(50);
            said += proc.readAllStandardError();
        }
        if (!said.contains(text)) std::fprintf(stderr, "said: %s\n", said.constData());
        return said.contains(text);
    }
    /// Starts the application once more (with start, else as startApplication does): true when it ends
    /// at once with status 0, having found the folder's owner.
    ::testing::AssertionResult aLaterStartEndsAtOnce(const std::function<void(QProcess&)>& start = {}) const {
        QProcess later;
        if (start)
            start(later);
        else
            startApplication(later);
        if (!later.waitForStarted(kStartTimeoutMs)) return ::testing::AssertionFailure() << "no start";
        if (!later.waitForFinished(kSecondStartEndsWithinMs)) {
            later.kill();
            later.waitForFinished(kStartTimeoutMs);
            return ::testing::AssertionFailure() << "a later start runs on";
        }
        if (later.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << later.exitCode() << ": " << later.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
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
    int raised = 0;
    auto owner = ownFolderHere([&] { ++raised; });
    ASSERT_TRUE(owner);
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

// A client that talks on without the word: the owner still hears the word once it comes, after a mebibyte of
// other bytes and split across two writes, the first read whole before the second is sent.
TEST_F(SingleInstanceTest, TheOwnerHearsTheWordAfterAnyAmountOfOtherBytes) {
    int raised = 0;
    auto owner = ownFolderHere([&] { ++raised; });
    ASSERT_TRUE(owner);
    const QString name = SingleInstance::serverName(folder());
    const QByteArray where =
        QFile::encodeName(QFileInfo(name).isAbsolute() ? name : QDir::tempPath() + '/' + name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(where.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, where.constData(), size_t(where.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    const auto sendAll = [fd](const QByteArray& bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += n;
        }
        return true;
    };
    // Almost the word, again and again, and the word's start last, not alone in the owner's last read.
    ASSERT_TRUE(sendAll(QByteArray("raise rais").repeated(1 << 17) + "raise rai"));
    const auto unread = [fd] {
        int bytes = 0;
        return ::ioctl(fd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return unread() == 0; }, kStartTimeoutMs)) << unread();
    EXPECT_EQ(raised, 0);
    ASSERT_TRUE(sendAll("se\n"));
    QByteArray answer;
    char buffer[64];
    ssize_t n = 0;
    pollfd readable{fd, POLLIN, 0};
    while (!answer.contains('\n') && ::poll(&readable, 1, kSecondStartEndsWithinMs) > 0 &&
           (n = ::read(fd, buffer, sizeof buffer)) > 0)
        answer.append(buffer, n);
    ::close(fd);
    EXPECT_EQ(answer, "done\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, kStartTimeoutMs));
}

// Stale locks of every kind a crash, a power loss, a run under another user or a hand may leave: the start
// takes each over and runs as the owner, and a later start finds it. One that cannot be removed is named on
// standard error (and in a box), and the start still runs, guarding the folder from the runtime folder.
TEST_F(SingleInstanceTest, AStaleLockOfAnyKindIsTakenOver) {
    // A calculator on another data folder, whose process id a stale lock names.
    QTemporaryDir otherHome;
    QProcess other;
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", otherHome.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationDirPath() + "/orvane-t3k", {});
        ASSERT_TRUE(other.waitForStarted(kStartTimeoutMs));
    }
    const QString lock = path(SingleInstance::lockName());
    struct Case {
        const char* kind;
        std::function<void()> make;
        bool stuck = false;
    };
    const Case cases[] = {
        {"an empty file", [&] { put(SingleInstance::lockName(), ""); }},
        {"garbage", [&] { put(SingleInstance::lockName(), QByteArray("\x01\xff garbage\n\n", 12)); }},
        {"an empty folder", [&] { QDir().mkpath(lock); }},
        {"a dangling link", [&] { QFile::link(path("nowhere"), lock); }},
        {"a link to /dev/null", [&] { QFile::link("/dev/null", lock); }},
        {"the id of a calculator on another folder",
         [&] {
             put(SingleInstance::lockName(), QByteArray::number(other.processId()) + "\norvane-t3k\n" +
                                                 QSysInfo::machineHostName().toUtf8() + "\n");
         }},
        {"a folder with a file in it",
         [&] {
             QDir().mkpath(lock);
             QFile f(lock + "/kept");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.make();
        QProcess next;
        startApplication(next);
        ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
        if (c.stuck) {
            EXPECT_TRUE(says(next, "could not be removed")) << "the file in the way is named";
        } else {
            EXPECT_TRUE(ownsFolder(next));
        }
        EXPECT_EQ(next.state(), QProcess::Running);
        // It is the owner a later start finds.
        EXPECT_TRUE(aLaterStartEndsAtOnce());
        EXPECT_TRUE(quitsAtOnce(next));
        EXPECT_EQ(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock), c.stuck);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
    }
    EXPECT_EQ(other.state(), QProcess::Running) << "the other folder's calculator runs on";
    EXPECT_TRUE(quitsAtOnce(other));
}

// Starts at the same moment, all finding the same stale lock, take it over in turn: one owns the folder and
// every other one finds it and ends.
TEST_F(SingleInstanceTest, ManyStartsAtOnceOnAStaleLockLeaveOneOwner) {
    const int kStarts = TestSize::rounds(50, 12);
    put(SingleInstance::lockName(), "garbage");
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        startApplication(*starts.back());
    }
    QProcess* owner = nullptr;
    int ended = 0;
    for (auto& p : starts) {
        ASSERT_TRUE(p->waitForStarted(kStartTimeoutMs));
        if (lockOwner() != p->processId() && p->waitForFinished(kStartTimeoutMs) && p->exitCode() == 0)
            ++ended;
        else
            owner = p.get();
    }
    EXPECT_EQ(ended, kStarts - 1);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(lockOwner(), owner->processId());
    EXPECT_TRUE(quitsAtOnce(*owner));
}

// The lock of a run under the administrator's rights, left in the user's folder, as the user sees it: taken
// over whether the user may read it or not; in a folder that lets only a file's owner remove it, named and
// stood in for.
TEST_F(SingleInstanceTest, ARootOwnedStaleLockIsTakenOverByTheUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a lock owned by root needs root";
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv, to run the calculator as user nobody, is not installed";
    constexpr uid_t kNobody = 65534;
    const QString userHome = home.path() + "/user";
    QDir().mkpath(userHome);
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    for (const QString& p : {userHome, home.path() + "/OrvaneSoftware", folder()})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kNobody, kNobody), 0);
    for (const QString& name : QDir(folder()).entryList(QDir::Files))
        ASSERT_EQ(::chown(QFile::encodeName(path(name)).constData(), kNobody, kNobody), 0);
    auto startAsUser = [&](QProcess& proc) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("HOME", userHome);
        env.remove("XDG_RUNTIME_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc.setProcessEnvironment(env);
        proc.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                             QCoreApplication::applicationDirPath() + "/orvane-t3k"});
    };
    const QString lock = path(SingleInstance::lockName());
    struct Case {
        const char* kind;
        mode_t mode;
        bool stickyFolder;
    };
    for (const Case c : {Case{"mode 600", 0600, false}, Case{"mode 644", 0644, false},
                         Case{"mode 600 in a folder only owners remove from", 0600, true}}) {
        SCOPED_TRACE(c.kind);
        put(SingleInstance::lockName(),
            "4194000\norvane-t3k\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), c.mode), 0);
        if (c.stickyFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 01777), 0);
        }
        QProcess next;
        startAsUser(next);
        ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
        if (c.stickyFolder) {
            EXPECT_TRUE(says(next, SingleInstance::lockName().toUtf8() + "' is left over"));
        } else {
            EXPECT_TRUE(ownsFolder(next));
            EXPECT_EQ(QFileInfo(lock).ownerId(), kNobody);
        }
        EXPECT_TRUE(aLaterStartEndsAtOnce(startAsUser));
        EXPECT_EQ(next.state(), QProcess::Running);
        EXPECT_TRUE(quitsAtOnce(next));
        QFile::remove(lock);
    }
}

// A start while the owner is quitting, or while it is alive but cannot answer, waits without writing
// anything, says so once the wait passes a second, and owns the folder as soon as the owner gives it up; a
// quit during the wait ends the start at once.
TEST_F(SingleInstanceTest, AStartWaitsForAQuittingOrSilentOwnerAndThenStarts) {
    // The lock names this process by its program's name: keep the one Qt reads for it.
    const QString appName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    struct Case {
        const char* kind;
        bool quitting; // an owner that says it is quitting, else one that holds the lock and never answers
        bool quitWhileWaiting;
    };
    for (const Case c : {Case{"quitting", true, false}, Case{"silent", false, false},
                         Case{"quit while waiting", true, true}}) {
        SCOPED_TRACE(c.kind);
        auto owner = std::make_unique<SingleInstance>();
        QLockFile silent(path(SingleInstance::lockName()));
        silent.setStaleLockTime(0);
        if (c.quitting) {
            ASSERT_EQ(owner->claim(folder(), [] {}), SingleInstance::Claim::Owner);
            SingleInstance::announceQuit();
        } else {
            ASSERT_TRUE(silent.tryLock(0));
        }
        // What a write ended by a kill leaves, which only the folder's owner removes.
        const QString leftover = QStringLiteral(".Settings.txt.t3k-save-Ab12Cd");
        put(leftover, "half a write");
        const auto before = snapshot();

        QProcess next;
        startApplication(next);
        ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
        EXPECT_TRUE(says(next, "Waiting for the calculator to finish saving"));
        EXPECT_EQ(next.state(), QProcess::Running);
        EXPECT_EQ(snapshot(), before) << "nothing is touched while it waits";
        if (c.quitWhileWaiting) {
            EXPECT_TRUE(quitsAtOnce(next));
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        owner.reset();
        silent.unlock();
        EXPECT_TRUE(ownsFolder(next));
        EXPECT_FALSE(QFileInfo::exists(path(leftover))) << "the owner's clean-up ran";
        EXPECT_TRUE(quitsAtOnce(next));
    }
    QCoreApplication::setApplicationName(appName);
}

// The real calculator held up in the middle of its work (stopped, as a long save holds its answers up) with a
// quit asked: a start waits for it, and starts once it has saved and ended, or once it has been killed.
TEST_F(SingleInstanceTest, AStartBesideAHeldUpOwnerWaitsAndThenStarts) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the owner is killed" : "the owner saves and ends");
        QProcess first;
        startApplication(first);
        ASSERT_TRUE(first.waitForStarted(kStartTimeoutMs));
        ASSERT_TRUE(ownsFolder(first));
        const auto pid = static_cast<pid_t>(first.processId());
        ::kill(pid, SIGSTOP);
        ::kill(pid, SIGTERM);

        QProcess next;
        startApplication(next);
        ASSERT_TRUE(next.waitForStarted(kStartTimeoutMs));
        EXPECT_TRUE(says(next, "Waiting for the calculator to finish saving"));
        EXPECT_EQ(next.state(), QProcess::Running);
        ::kill(pid, killed ? SIGKILL : SIGCONT);
        ASSERT_TRUE(first.waitForFinished(kStartTimeoutMs));
        if (!killed) {
            EXPECT_EQ(first.exitCode(), 0);
        }
        EXPECT_TRUE(ownsFolder(next));
        EXPECT_EQ(contents("Memory.txt").left(1), "{") << "the owner's save is whole";
        EXPECT_TRUE(quitsAtOnce(next));
    }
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
    EXPECT_TRUE(aLaterStartEndsAtOnce());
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
