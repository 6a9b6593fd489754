#include "persist/files/stored_file.h"

#include "ground/state.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/persist/files/helper_process.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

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

// A kill between the temporary file's creation and its rename (strace ends the process at the rename)
// leaves the temporary file beside the old one, under the calculator's own mark; the next start removes it
// and reads the old file, and a copy the user made beside it stays.
TEST_F(StoredFileWrites, AKillAtTheRenameLeavesALeftoverThatTheNextStartRemoves) {
    if (QStandardPaths::findExecutable("strace").isEmpty()) GTEST_SKIP() << "needs strace";
    File_Actions::SaveAtQuit();
    const QByteArray settings = contents("Settings.txt");
    const QByteArray memory = contents("Memory.txt");
    put("Settings.txt.AbCdEf", "the user's copy");
    QProcess strace;
    strace.start("strace", {"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                            "inject=rename,renameat,renameat2:signal=SIGKILL", PERSIST_HELPER, "save"});
    ASSERT_TRUE(strace.waitForFinished(PersistTest::kHelperTimeoutMs));
    if (strace.readAllStandardError().contains("Operation not permitted"))
        GTEST_SKIP() << "strace may not trace here";
    const QRegularExpression marked(R"(^\.Settings\.txt\.t3k-save-[A-Za-z0-9]{6}$)");
    const QStringList leftovers = files().filter(marked);
    ASSERT_EQ(leftovers.size(), 1) << files().join(' ').toStdString();
    EXPECT_EQ(files().size(), 4) << files().join(' ').toStdString();
    EXPECT_EQ(contents("Settings.txt"), settings);
    EXPECT_EQ(contents("Memory.txt"), memory);

    startUp();
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt", "Settings.txt.AbCdEf"}));
    EXPECT_EQ(contents("Settings.txt.AbCdEf"), "the user's copy");
    EXPECT_TRUE(host.messages.empty());
}

// Each damaged file keeps its newest five dated copies; copies named by hand, and the undated copy an older
// version made, are never dropped nor counted, even under a name the calculator could have given.
TEST_F(StoredFileWrites, DatedCopiesKeepTheNewestFive) {
    const QStringList mine = {"Memory.txt.bad",
                              "Memory.txt.bad.Old123",
                              "Memory.txt.bad.2024",
                              "Memory.txt.bad.2001-01-01_00-00-00",
                              "Memory.txt.bad.2020-01-01_00-00-00-2",
                              "Memory.txt.bad.2999-99-99_99-99-99",
                              "Memory.txt.bad.2026-12-27_08-05-13\n"};
    for (const QString& name : mine)
        put(name, "mine");
    QStringList made;
    for (int i = 0; i < 7; ++i) {
        put("Memory.txt", QByteArray::number(i));
        const StoredFile::KeptCopy kept = StoredFile::keepDatedCopy(path("Memory.txt"), "bad");
        ASSERT_TRUE(kept.ok) << kept.reason.toStdString();
        EXPECT_EQ(contents(kept.name), QByteArray::number(i));
        made << kept.name;
    }
    EXPECT_EQ(StoredFile::datedCopies(folder(), "Memory.txt", "bad"), made.mid(2));
    for (const QString& name : mine)
        EXPECT_EQ(contents(name), "mine");
    // Named after the time of day they were made; several within one second are numbered.
    EXPECT_TRUE(QRegularExpression(R"(^Memory\.txt\.bad\.\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?$)")
                    .match(made.back())
                    .hasMatch())
        << made.back().toStdString();
}

// A write keeps the permissions of the file it replaces; a new file gets what the umask leaves, as any file
// the user creates. A write through a link replaces the file it names and keeps the link.
TEST_F(StoredFileWrites, WritesKeepPermissionsAndLinks) {
    const mode_t savedMask = ::umask(027);
    EXPECT_TRUE(StoredFile::write(path("new.txt"), "a").ok);
    EXPECT_EQ(QFileInfo(path("new.txt")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    ::umask(savedMask);
    const QFile::Permissions odd = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    QFile::setPermissions(path("new.txt"), odd);
    EXPECT_TRUE(StoredFile::write(path("new.txt"), "b").ok);
    EXPECT_EQ(QFileInfo(path("new.txt")).permissions(), odd | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(contents("new.txt"), "b");

    ASSERT_TRUE(QFile::link(path("new.txt"), path("link.txt")));
    EXPECT_TRUE(StoredFile::write(path("link.txt"), "c").ok);
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(contents("new.txt"), "c");
    EXPECT_EQ(files().filter(QRegularExpression("t3k-save")), QStringList());
}

// Permissions stop a user other than root: the helper runs as "nobody". An unreadable data folder is said
// once at start-up and nothing is written; a read-only one is read, and each of its files is tried at quit
// and reported.
TEST_F(StoredFileWrites, AFolderTheUserCannotReadOrWriteLosesNothing) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run the helper as another user";
    struct Row {
        QFile::Permissions mode;
        QStringList out;
    };
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const std::vector<Row> rows = {
        {{}, {"could not be used: it cannot be read"}},
        {readOnly, {"Error Saving 'Settings'", "Error Saving 'Memory'"}},
    };
    put("Settings.txt", R"({"NDIG":12})");
    put("Memory.txt", R"({"REG-03":"r|7"})");
    // The files themselves may be written: only the folder stops the writes.
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QFile::setPermissions(path("Settings.txt"), readWrite);
    QFile::setPermissions(path("Memory.txt"), readWrite);
    for (const QString& dir : {home.path(), home.path() + "/OrvaneSoftware"})
        QFile::setPermissions(dir, readOnly | QFile::WriteOwner);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.out.join(' ').toStdString());
        QFile::setPermissions(folder(), row.mode);
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        helper.setProcessEnvironment(env);
        helper.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", PERSIST_HELPER, "save"});
        ASSERT_TRUE(helper.waitForFinished(PersistTest::kHelperTimeoutMs));
        ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        const QStringList out =
            QString::fromUtf8(helper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(out.size(), row.out.size()) << out.join('|').toStdString();
        for (int i = 0; i < out.size(); ++i)
            EXPECT_TRUE(out[i].contains(row.out[i])) << out[i].toStdString();
        QFile::setPermissions(folder(), readOnly | QFile::WriteOwner);
        EXPECT_EQ(contents("Settings.txt"), R"({"NDIG":12})");
        EXPECT_EQ(contents("Memory.txt"), R"({"REG-03":"r|7"})");
        EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
    }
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

// A read takes the room the file needs, not the cap's: the state file's cap is over a hundred megabytes,
// read at every start. The cap still holds at the byte, and a file that reports no size is read whole.
TEST_F(StoredFileWrites, AReadTakesTheFilesSizeAndStopsAtTheCap) {
    const QByteArray text(1000, 'x');
    ASSERT_TRUE(StoredFile::write(path("small.txt"), text).ok);
    constexpr qint64 kLargeCap = qint64(128) << 20;
    const StoredFile::ReadResult small = StoredFile::read(path("small.txt"), kLargeCap);
    EXPECT_EQ(small.status, StoredFile::ReadResult::Read);
    EXPECT_EQ(small.bytes, text);
    EXPECT_LT(small.bytes.capacity(), 2 * text.size());

    EXPECT_EQ(StoredFile::read(path("small.txt"), 1000).bytes, text);
    EXPECT_EQ(StoredFile::read(path("small.txt"), 999).status, StoredFile::ReadResult::TooLarge);
    ASSERT_TRUE(StoredFile::write(path("empty.txt"), QByteArray()).ok);
    const StoredFile::ReadResult empty = StoredFile::read(path("empty.txt"), kLargeCap);
    EXPECT_EQ(empty.status, StoredFile::ReadResult::Read);
    EXPECT_TRUE(empty.bytes.isEmpty());

    // A file of the process table reports the size 0 and has text all the same.
    const StoredFile::ReadResult status = StoredFile::read(QStringLiteral("/proc/self/status"), kLargeCap);
    EXPECT_EQ(status.status, StoredFile::ReadResult::Read);
    EXPECT_TRUE(status.bytes.contains("Name:"));
    EXPECT_TRUE(status.bytes.endsWith('\n'));
    EXPECT_EQ(StoredFile::read(QStringLiteral("/proc/self/status"), 10).status,
              StoredFile::ReadResult::TooLarge);
}

// The names of a write's temporary files, of the target and of its dated copies, against the near misses a
// user's own files may have: every part of the name is checked, and nothing may come before or after it.
TEST(StoredFileNames, OnlyAWritesOwnTemporaryNamesAreTemporary) {
    const QStringList own = {"Memory.txt", "Memory.txt.old", "PaperData.txt"};
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".Memory.txt.t3k-save-Ab12Cd", true},
        {".Memory.txt.old.t3k-save-Ab12Cd", true}, // the longer of two names that begin alike
        {".PaperData.txt.bak.2026-12-27_08-05-13.t3k-save-999999", true},
        {".Memory.txt.bad.2026-12-27_08-05-13-2.t3k-save-Ab12Cd", true},
        {".Memory.txt.bad.2026-12-27_08-05-13-0042.t3k-save-Ab12Cd", true},
        {".Memory.txt.old.bad.2026-12-27_08-05-13.t3k-save-Ab12Cd", true},
        {".Memory.txt.bad.2026-12-27_08-05-13-.t3k-save-Ab12Cd", false}, // a number with no digits
        {".Memory.txt.bad.2026-12-27_08-05-1.t3k-save-Ab12Cd", false},   // a digit short
        {".Memory.txt.bad.2026-12-27_08-05-13x.t3k-save-Ab12Cd", false},
        {".Memory.txt.bad.2026-12-27 08-05-13.t3k-save-Ab12Cd", false},
        {".Memory.txt.bad.2026-1\u0662-27_08-05-13.t3k-save-Ab12Cd", false}, // a digit of another script
        {".Memory.txt.bax.2026-12-27_08-05-13.t3k-save-Ab12Cd", false},
        {".Memory.txt.bad2026-12-27_08-05-13.t3k-save-Ab12Cd", false},
        {".Memory.txt.bad.t3k-save-Ab12Cd", false},
        {".Memory.txt.old2.t3k-save-Ab12Cd", false},
        {".memory.txt.t3k-save-Ab12Cd", false}, // names are told apart by case
        {".Memory.txt.t3k-save-Ab12\u00e9d", false},
        {".Memory.txt.t3k-save-Ab12C", false},
        {".Memory.txt.t3k-save-Ab12Cd.", false},
        {".Memory.txt.T3K-save-Ab12Cd", false},
        {".Memory.txtt3k-save-Ab12Cd", false},
        {".t3k-save-Ab12Cd", false},
        {"Memory.txt.t3k-save-Ab12Cd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredFile::isTemporaryName(QString::fromUtf8(c.name), own), c.temporary) << c.name;
    }
    EXPECT_FALSE(StoredFile::isTemporaryName(".Memory.txt.t3k-save-Ab12Cd", {}));
    // A name that temporaryNameFor gives is one.
    EXPECT_TRUE(StoredFile::isTemporaryName(StoredFile::temporaryNameFor("PaperData.txt"), own));
}

} // namespace
