#include "persist/files/stored_file.h"

#include "engine/state.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/persist/files/helper_process.h"

#include <csignal>

namespace {

using StoredFileWrites = PersistTest::DataFolderTest;

// The process dies at a random point of a slow write: the old Memory.txt must survive whole, with no
// temporary file beside it, and the next start must read it without a word.
TEST_F(StoredFileWrites, AKillDuringTheWriteLeavesThePreviousFileWhole) {
    Calculator::Regs[4] = Calculator::Real(42);
    File_Actions::SaveAtQuit();
    const QByteArray before = contents("Memory.txt");

    QProcess helper;
    ASSERT_TRUE(PersistTest::startHelper(helper, "slow-write", home.path(), "writing"));
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(PersistTest::kHelperTimeoutMs));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(contents("Memory.txt"), before);
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
    startUp();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Calculator::Regs[4], Calculator::Real(42));
}

TEST_F(StoredFileWrites, AWriteInChunksGivesTheWholeText) {
    QByteArray big(300 * 1024, 'a');
    big.back() = 'z';
    std::vector<qint64> progress;
    StoredFile::setWriteHook([&](qint64 n) { progress.push_back(n); });
    EXPECT_TRUE(StoredFile::write(path("big.txt"), big).ok);
    StoredFile::setWriteHook({});
    EXPECT_EQ(contents("big.txt"), big);
    EXPECT_GT(progress.size(), 1u);
    EXPECT_EQ(progress.back(), big.size());
}

} // namespace
