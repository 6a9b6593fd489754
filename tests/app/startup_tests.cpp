// A quit or a kill at any moment loses nothing: a signal during the opening, or while a box is up, ends the
// run at once with the files as they were on disk; the quit tries every file before it reports a failure,
// in boxes for the user and on standard error after a signal.

#include "app/signal_quit.h"
#include "dispatch/calculator_reset.h"
#include "face/calc_container.h"
#include "ground/state.h"
#include "panels/tape_container.h"
#include "persist/files/stored_file.h"
#include "tests/app/data_folder_shell.h"
#include "tests/support/user_copies.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

namespace C = Calculator;

constexpr int kQuitWithinMs = 2000;
constexpr int kStartTimeoutMs = 10000;
constexpr int kBoxUpMs = 500; // a box's copy is made just before the box: by then the box is up

// A program (LBL A, 2, x, RTN) and a tape of two rows, as a run of the application leaves them.
const QByteArray kMemory = R"({"PRG-001":"42|21|11","PRG-002":"2","PRG-003":"20","PRG-004":"43|32"})";
const QByteArray kTape = "2\t+2.0000\r\n[ENTER]\t+2.0000\r\n";

class QuitTest : public ShellTest::DataFolderShell {
  protected:
    void SetUp() override {
        DataFolderShell::SetUp();
        QDir().mkpath(folder());
    }
    void TearDown() override {
        DataFolderShell::TearDown();
        SignalQuit::install({});
    }

    struct Ended {
        bool withinTime = false;
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QByteArray stderrText;
    };
    /// Runs the real application on the data folder until `ready` holds and `settleMs` more have passed,
    /// then sends SIGTERM and waits kQuitWithinMs for the exit.
    Ended runUntilSigterm(const std::function<bool()>& ready, int settleMs) {
        Ended out;
        QProcess proc;
        startApplication(proc);
        if (!proc.waitForStarted(kStartTimeoutMs)) return out;
        QElapsedTimer waited;
        waited.start();
        while (!ready() && waited.elapsed() < kStartTimeoutMs)
            QTest::qWait(20);
        QTest::qWait(settleMs);
        proc.terminate();
        out.withinTime = proc.waitForFinished(kQuitWithinMs);
        if (!out.withinTime) {
            proc.kill();
            proc.waitForFinished(kStartTimeoutMs);
        }
        out.exitCode = proc.exitCode();
        out.status = proc.exitStatus();
        out.stderrText = proc.readAllStandardError();
        return out;
    }
    void expectQuitAtOnce(const Ended& ended) {
        EXPECT_TRUE(ended.withinTime) << "no exit within 2 s of SIGTERM";
        EXPECT_EQ(ended.status, QProcess::NormalExit);
        EXPECT_EQ(ended.exitCode, 0);
    }
    void expectProgram() {
        EXPECT_EQ(C::PrgLst[1], "42|21|11");
        EXPECT_EQ(C::PrgLst[4], "43|32");
    }
};

// For each box the opening can show, SIGTERM while it is up ends the process at once; the files stay byte for
// byte, the copy made for the box stays, and the next start finds the program and the tape.
TEST_F(QuitTest, SigtermWhileAStartUpBoxIsUpLeavesEveryFileAsItWas) {
    struct Row {
        const char* name;
        QString damaged;
        QByteArray bytes;
        QString copy;
        bool programSurvives;
        size_t tapeRows;
    };
    const std::vector<Row> rows = {
        {"a member of the wrong kind in Settings.txt", "Settings.txt", R"({"VCLK":"55"})", "bad", true, 2},
        {"a damaged Memory.txt", "Memory.txt", R"({"REG-03":"r|9",)", "bad", false, 2},
        {"a damaged tape", "PaperData.txt", "ok\tyes\r\nbroken \xFF\r\n", "bak", true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        put("Memory.txt", kMemory);
        put("PaperData.txt", kTape);
        put(row.damaged, row.bytes);
        const QByteArray memory = contents("Memory.txt");
        const QByteArray tape = contents("PaperData.txt");
        const QByteArray settings = contents("Settings.txt");

        auto copy = [&] {
            const QStringList copies = StoredFile::datedCopies(folder(), row.damaged, row.copy);
            return copies.isEmpty() ? QString() : copies.back();
        };
        expectQuitAtOnce(runUntilSigterm([&] { return !copy().isEmpty(); }, kBoxUpMs));
        EXPECT_EQ(contents("Memory.txt"), memory);
        EXPECT_EQ(contents("PaperData.txt"), tape);
        EXPECT_EQ(contents("Settings.txt"), settings);
        EXPECT_EQ(contents(copy()), row.bytes);

        app.reset();
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        host.messages.clear();
        open();
        if (row.programSurvives) expectProgram();
        EXPECT_EQ(Panels::TapeContainer::getInstance()->rows().size(), row.tapeRows);
        EXPECT_EQ(host.messages.size(), 1u) << "the next start shows the same box again";
        app.reset();
    }
}

// The real application started on a data folder that holds copies the user made beside what killed writes
// left: the start removes the leftovers, which carry the calculator's mark, and no other file.
TEST_F(QuitTest, TheStartRemovesOnlyTheCalculatorsOwnLeftovers) {
    const QStringList& mine = TestSupport::kUserCopyNames;
    const QStringList leftovers = {".Memory.txt.t3k-save-q8ZrT1", ".Settings.txt.t3k-save-ABCDEF",
                                   ".PaperData.txt.bak.2026-12-27_08-05-13.t3k-save-x1y2z3"};
    put("Memory.txt", kMemory);
    put("PaperData.txt", kTape);
    for (const QString& name : mine + leftovers)
        put(name, name.toUtf8());
    auto anyLeft = [&] {
        for (const QString& name : leftovers)
            if (QFileInfo::exists(path(name))) return true;
        return false;
    };
    expectQuitAtOnce(runUntilSigterm([&] { return !anyLeft(); }, kBoxUpMs));
    EXPECT_FALSE(anyLeft());
    for (const QString& name : mine)
        EXPECT_EQ(contents(name), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(contents("Memory.txt").contains(R"("PRG-004":"43|32")"));
    EXPECT_EQ(contents("PaperData.txt"), kTape);
}

// Under SIGTERM nobody is there to close a box: a write that fails is said on standard error, every other
// file is still written, and the process ends.
TEST_F(QuitTest, SigtermWithAReadOnlySettingsFileReportsOnStandardErrorAndWritesTheRest) {
    put("Settings.txt", "{}");
    put("Memory.txt", kMemory);
    QFile::setPermissions(path("Settings.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The signal handler is in place long before the window is up.
    const Ended ended = runUntilSigterm([] { return true; }, 1500);
    expectQuitAtOnce(ended);
    EXPECT_TRUE(ended.stderrText.contains("Orvane-T3K: Error Saving 'Settings'"))
        << ended.stderrText.toStdString();
    EXPECT_EQ(contents("Settings.txt"), "{}");
    EXPECT_TRUE(contents("Memory.txt").contains(R"("PRG-001":"42|21|11")"));
    EXPECT_GT(contents("Memory.txt").size(), kMemory.size()) << "the whole state was written";
    EXPECT_TRUE(QFile::exists(path("PaperData.txt")));
}

// Neither a pipe in place of a stored file nor a state file of millions of members holds the start or the
// quit up: SIGTERM while the box about the pipe is up, or while the large file is being read, ends the run
// within the quit's time with status 0, and every file stays as it was.
TEST_F(QuitTest, APipeOrAHugeStateFileHoldsNeitherTheStartNorTheQuit) {
    std::string huge = "{";
    for (int i = 0; i < 4500000; ++i)
        huge += "\"Z" + std::to_string(i) + "\":0,";
    huge += R"("REG-05":"r|7"})";
    struct Row {
        const char* name;
        QString file;
        QByteArray bytes; // empty: a pipe
        int signalAtMs;
    };
    const std::vector<Row> rows = {
        {"a pipe as Memory.txt", "Memory.txt", {}, 1500},
        {"a pipe as PaperData.txt", "PaperData.txt", {}, 1500},
        {"4.5 million members, SIGTERM while they are read", "Memory.txt", QByteArray::fromStdString(huge),
         150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        if (row.bytes.isEmpty())
            ASSERT_EQ(::mkfifo(path(row.file).toLocal8Bit().constData(), 0600), 0);
        else
            put(row.file, row.bytes);
        expectQuitAtOnce(runUntilSigterm([] { return true; }, row.signalAtMs));
        if (row.bytes.isEmpty()) {
            EXPECT_FALSE(QFileInfo(path(row.file)).isFile());
            EXPECT_TRUE(QFileInfo::exists(path(row.file))) << "the pipe is left in place";
        } else {
            EXPECT_EQ(contents(row.file), row.bytes);
        }
    }
}

// A signal between two steps of the opening, or one served by a box the opening shows, stops it before its
// next step; nothing is saved, since nothing was changed yet.
TEST_F(QuitTest, ASignalDuringTheOpeningStopsItBeforeItsNextStep) {
    const std::function<void(App&)> ways[] = {
        [](App&) { std::raise(SIGTERM); },
        [](App& a) { a.requestQuit(App::QuitFrom::Signal); },
    };
    for (const auto& way : ways) {
        std::vector<std::string> calls;
        auto& links = LayerLinks::links();
        std::unique_ptr<QSignalSpy> tapeClosed;
        links.readSettings = [&] {
            calls.push_back("settings");
            tapeClosed = std::make_unique<QSignalSpy>(App::instance()->tape(),
                                                      &Panels::TapeContainer::viewTapeChecked);
            way(*App::instance());
        };
        links.readMemory = [&] { calls.push_back("memory"); };
        links.saveAtQuit = [&] {
            calls.push_back("save");
            return QStringList();
        };
        SignalQuit::install([] { App::instance()->requestQuit(App::QuitFrom::Signal); });
        open();
        EXPECT_EQ(calls, std::vector<std::string>{"settings"});
        EXPECT_TRUE(app->quitting());
        EXPECT_TRUE(window() == nullptr || !window()->isVisible());
        // A later quit is not lost to the first one.
        app->requestQuit();
        EXPECT_EQ(calls, std::vector<std::string>{"settings"});
        ASSERT_TRUE(tapeClosed);
        EXPECT_EQ(tapeClosed->count(), 0) << "the tape is not closed";
        app.reset();
    }
}

// A real modal box is up when SIGTERM comes: the box closes, the quit runs, and no later box waits.
TEST_F(QuitTest, ASignalClosesAnOpenModalBoxAndQuits) {
    int saves = 0;
    LayerLinks::links().saveAtQuit = [&] {
        ++saves;
        return QStringList();
    };
    open();
    QTimer::singleShot(50, [this] { app->requestQuit(App::QuitFrom::Signal); });
    // Should a box stay, this closes it and says so, so that the test fails instead of waiting for ever.
    int closedByWatchdog = 0;
    QTimer watchdog;
    watchdog.setInterval(3000);
    QObject::connect(&watchdog, &QTimer::timeout, [&closedByWatchdog] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
            ++closedByWatchdog;
        }
    });
    watchdog.start();
    host.QtHost::messageBox("A box the user has not closed");
    EXPECT_EQ(closedByWatchdog, 0) << "the signal closes the box";
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(app->quitting());
    EXPECT_FALSE(window()->isVisible());
    host.QtHost::messageBox("A box asked for after the signal");
    host.QtHost::errorBox("Error", "after the signal");
    EXPECT_EQ(closedByWatchdog, 0) << "no box is shown once the quit has begun";
}

/// A host whose boxes run a check while they are "shown".
class BoxHost : public ShellTest::RecordingHost {
  public:
    std::function<void()> onBox;
    void messageBox(std::string_view text) override {
        RecordingHost::messageBox(text);
        if (onBox) onBox();
    }
};

// File > Exit with Settings.txt and the tape blocked: the memory and everything else are written before the
// first box, and the boxes follow in order. A signal while the first is up ends the quit: the second goes
// to standard error, no box waits.
TEST_F(QuitTest, QuitFailuresAreReportedOnceEveryFileWasTried) {
    for (bool signalDuringTheBox : {false, true}) {
        SCOPED_TRACE(signalDuringTheBox ? "a signal while the first box is up" : "File > Exit");
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        BoxHost boxes;
        Ports::setHost(&boxes);
        open();
        C::PrgLst[1] = "42|21|11";
        ASSERT_TRUE(QDir().mkpath(path("Settings.txt/blocked")));
        ASSERT_TRUE(QDir().mkpath(path("PaperData.txt/blocked")));
        boxes.onBox = [&] {
            EXPECT_TRUE(contents("Memory.txt").contains(R"("PRG-001":"42|21|11")"))
                << "written before any box";
            if (signalDuringTheBox) app->requestQuit(App::QuitFrom::Signal);
        };
        item("mFileQuit")->trigger();
        if (signalDuringTheBox)
            EXPECT_EQ(boxes.messages,
                      std::vector<std::string>{"Error Saving 'Settings' (it is not a regular file)"});
        else
            EXPECT_EQ(boxes.messages, (std::vector<std::string>{
                                          "Error Saving 'Settings' (it is not a regular file)",
                                          "Error Saving Paper Tape content (it is not a regular file)"}));
        EXPECT_TRUE(app->quitting());
        EXPECT_FALSE(window()->isVisible());
        app.reset();
        Ports::setHost(&host);
    }
}

// A data folder that cannot be used is said once at the start; the quit then leaves it alone, with no box.
TEST_F(QuitTest, AnUnusableDataFolderIsSaidOnceAtTheStartAndTheQuitLeavesItAlone) {
    QDir(folder()).removeRecursively();
    {
        QFile f(folder());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    open();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("could not be used"), std::string::npos) << host.messages[0];
    C::PrgLst[1] = "42|21|11";
    app->requestQuit();
    EXPECT_EQ(host.messages.size(), 1u);
    QFile f(folder());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
}

} // namespace
