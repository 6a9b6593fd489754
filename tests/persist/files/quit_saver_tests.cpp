/*
 * Checks that the state is saved when the program is told to end, by signals sent to a helper
 * process and through a QuitSaver in this one. In both cases startUp() reads the files back, so
 * the registers show what reached the disk.
 */
#include "persist/files/quit_saver.h"

#include "engine/state.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/persist/files/helper_process.h"

#include <QCoreApplication>
#include <QTest>

#include <csignal>

namespace {

using QuitSaving = PersistTest::DataFolderTest;

constexpr int kPollMs = 10;

TEST_F(QuitSaving, TerminationSignalsSaveBothFilesBeforeTheProcessEnds) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Removes what the previous signal's pass saved, which could otherwise satisfy the checks
        // below.
        QDir(folder()).removeRecursively();
        QProcess helper;
        ASSERT_TRUE(PersistTest::startHelper(helper, "wait-quit", home.path(), "ready"));
        ::kill(static_cast<pid_t>(helper.processId()), sig);
        ASSERT_TRUE(helper.waitForFinished(PersistTest::kHelperTimeoutMs));
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(contents("Settings.txt").size(), 509);
        startUp();
        EXPECT_EQ(Calculator::Regs[5], Calculator::Real(42));
    }
}

TEST_F(QuitSaving, SavesOncePerQuitAndHandsASignalToTheQuitPath) {
    int signalled = 0;
    {
        File_Actions::QuitSaver saver([&] { ++signalled; });
        Calculator::Regs[1] = Calculator::Real(1);
        saver.saveOnce();
        Calculator::Regs[1] = Calculator::Real(2);
        // R1 is 2 by now, but this second call must write nothing: the files read back below still
        // give 1.
        saver.saveOnce();
        startUp();
        EXPECT_EQ(Calculator::Regs[1], Calculator::Real(1));

        // A signal goes to the shell's quit path, which saves through the same saver.
        ::raise(SIGTERM);
        // The callback needs the event loop, which qWait runs; the loop ends early once the signal
        // has arrived.
        for (int waited = 0; signalled == 0 && waited < PersistTest::kHelperTimeoutMs; waited += kPollMs)
            QTest::qWait(kPollMs);
        EXPECT_EQ(signalled, 1);
    }
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
