#include "persist/files/file_actions.h"

#include "ground/settings.h"
#include "ground/state.h"
#include "persist/format/file_limits.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/support/user_copies.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace Calculator;
using PersistTest::DataFolderTest;

using StartUpFiles = DataFolderTest;

TEST_F(StartUpFiles, FirstQuitWritesTheFactoryFilesAndASecondRunTheSameBytes) {
    QDir(home.path()).removeRecursively();
    startUp();
    EXPECT_TRUE(QFileInfo(home.path() + "/OrvaneSoftware/Orvane-T3K").isDir());
    EXPECT_EQ(folder(), home.path() + "/OrvaneSoftware/Orvane-T3K");
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    const QByteArray settings = contents("Settings.txt");
    const QByteArray memory = contents("Memory.txt");
    EXPECT_EQ(settings.size(), 509);
    EXPECT_EQ(memory.size(), 3457);
    EXPECT_EQ(settings.toStdString(), SettingsFile::SettingsText());
    EXPECT_FALSE(settings.endsWith('\n'));

    startUp();
    File_Actions::SaveAtQuit();
    EXPECT_EQ(contents("Settings.txt"), settings);
    EXPECT_EQ(contents("Memory.txt"), memory);
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(StartUpFiles, BothFilesComeBackAtTheNextStart) {
    startUp();
    Settings_Vars::nDigits = 12;
    Global_Variables::bWinTape = true;
    Regs[3] = Real(7);
    PrgLst[1] = "42|21|11";
    Matrix.write('A') = Mtx(2, 2, 1.5);
    File_Actions::SaveAtQuit();

    startUp();
    EXPECT_EQ(Settings_Vars::nDigits, 12);
    EXPECT_TRUE(Global_Variables::bWinTape);
    EXPECT_EQ(Regs[3], Real(7));
    EXPECT_EQ(PrgLst[1], "42|21|11");
    EXPECT_EQ(Matrix['A'], Mtx(2, 2, 1.5));
    EXPECT_TRUE(host.messages.empty());
}

// A bad file is kept aside and reported once; its own values fall back to the factory ones, and the other
// file still loads.
TEST_F(StartUpFiles, ABadFileIsKeptAsideAndTheOtherStillLoads) {
    struct Row {
        QString bad;
        QString good;
        QByteArray content;
    };
    const QByteArray goodSettings = R"({"NDIG":12})";
    const QByteArray goodMemory = R"({"REG-03":"r|7"})";
    const std::vector<Row> rows = {
        {"Settings.txt", "Memory.txt", R"({"NDIG":11,"DECS":)"},
        {"Settings.txt", "Memory.txt", "[1,2]"},
        {"Settings.txt", "Memory.txt", "{\"KEQU\":\"" + QByteArray(1 << 20, '1') + "\"}"},
        {"Memory.txt", "Settings.txt", R"({"REG-03":"r|9",)"},
        {"Memory.txt", "Settings.txt", "\"MEMORY\""},
        {"Memory.txt", "Settings.txt", "{\"TYPE\":\"" + QByteArray(FileLimits::kStateFileCap, 'x') + "\"}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bad.toStdString() + " " + row.content.left(20).toStdString());
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        host.messages.clear();
        put(row.bad, row.content);
        put(row.good, row.good == "Settings.txt" ? goodSettings : goodMemory);

        startUp();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("'" + row.bad.toStdString() + "' could not be read"),
                  std::string::npos);
        const QString copy = newestCopy(row.bad, "bad");
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_NE(host.messages[0].find("kept as '" + copy.toStdString() + "'"), std::string::npos);
        EXPECT_EQ(contents(copy), row.content);
        if (row.bad == "Settings.txt") {
            EXPECT_EQ(Settings_Vars::nDigits, 10);
            EXPECT_EQ(Regs[3], Real(7));
        } else {
            EXPECT_EQ(Settings_Vars::nDigits, 12);
            EXPECT_EQ(Regs[3], Real(0));
        }
        EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(contents(copy), row.content);
    }
}

// The quit writes only what the readers used: the user's original bytes of a file with ignored entries are
// kept aside first, as for a damaged file, and the warning names the entries and the copy. Members the
// calculator does not know at all are among them: the quit would drop them.
TEST_F(StartUpFiles, IgnoredEntriesAreKeptAsideWithOneWarningAndTheRestLoads) {
    const QByteArray settings = R"({"NDIG":"12","VCLK":true,"DECS":7,"KEQU":"13=30//14=40","Theme":"dark"})";
    const QByteArray memory =
        R"({"REG-01":5,"RESULT":"Q","Mtx-A":"9999|9999@","REG-02":"r|4","Notes":"mine","REG-100":"r|1"})";
    put("Settings.txt", settings);
    put("Memory.txt", memory);
    startUp();
    const QString settingsCopy = newestCopy("Settings.txt", "bad");
    const QString memoryCopy = newestCopy("Memory.txt", "bad");
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{
                  "Some entries of 'Settings.txt' could not be used and were ignored: 'Theme', "
                  "'VCLK', 'NDIG', 'KEQU'.\n\nIt was kept as '" +
                      settingsCopy.toStdString() + "'.",
                  "Some entries of 'Memory.txt' could not be used and were ignored: 'REG-01', "
                  "'RESULT', 'Mtx-A', 'Notes', 'REG-100'.\n\nIt was kept as '" +
                      memoryCopy.toStdString() + "'."}));
    EXPECT_EQ(Settings_Vars::nDecs, 7);
    EXPECT_EQ(Settings_Vars::keyAsciiEquiv.pairs().size(), 1u);
    EXPECT_EQ(Regs[2], Real(4));
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    EXPECT_EQ(contents(settingsCopy), settings);
    EXPECT_EQ(contents(memoryCopy), memory);
    EXPECT_NE(contents("Memory.txt"), memory);
}

// A copy is byte-identical or not made: a file that is no regular file (here a link to a device that never
// ends) gets no copy at all, the message says so, and the quit leaves the file alone and reports why. A copy
// that is made has the permissions of any file the calculator writes, whatever the original's.
TEST_F(StartUpFiles, CopiesAreByteIdenticalOrNotMadeWithTheCalculatorsOwnPermissions) {
    const mode_t savedMask = ::umask(022);
    ASSERT_TRUE(QFile::link("/dev/zero", path("Memory.txt")));
    startUp();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(
        host.messages[0].find("could not be copied (it is not a regular file) and will not be replaced"),
        std::string::npos)
        << host.messages[0];
    EXPECT_EQ(files(), (QStringList{"Memory.txt"}));
    EXPECT_EQ(File_Actions::SaveAtQuit(),
              QStringList{"Error Saving 'Memory' (it could not be copied aside at the start)"});
    EXPECT_EQ(QFileInfo(path("Memory.txt")).symLinkTarget(), "/dev/zero");

    QFile::remove(path("Memory.txt"));
    QFile::remove(path("Settings.txt"));
    const QByteArray damaged = "{\"REG-03\":\0\xFF";
    put("Memory.txt", damaged);
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QFile::setPermissions(path("Memory.txt"), open);
    host.messages.clear();
    startUp();
    const QString copy = newestCopy("Memory.txt", "bad");
    ASSERT_FALSE(copy.isEmpty()) << files().join(' ').toStdString();
    EXPECT_EQ(contents(copy), damaged);
    File_Actions::SaveAtQuit();
    EXPECT_EQ(QFileInfo(path(copy)).permissions(), QFileInfo(path("Settings.txt")).permissions());
    EXPECT_FALSE(QFileInfo(path(copy)).permissions() & QFile::WriteOther);
    ::umask(savedMask);
}

// What a write or a copy ended by a kill leaves behind carries the calculator's own mark and goes at the next
// start; every other file stays, whatever its name looks like: copies the user made, and what an older
// version of the calculator left, which cannot be told from them.
TEST_F(StartUpFiles, TheCleanUpRemovesOnlyTheCalculatorsOwnTemporaryFiles) {
    const QStringList leftovers = {".Settings.txt.t3k-save-aB3xQz", ".Memory.txt.t3k-save-Zq81kP",
                                   ".PaperData.txt.t3k-save-x7Yh2M",
                                   ".Memory.txt.bad.2026-12-27_08-05-13.t3k-save-Qw3rTy",
                                   ".PaperData.txt.bak.2026-12-27_08-05-13.t3k-save-999999"};
    const QStringList kept = TestSupport::kUserCopyNames +
                             QStringList{"Settings.txt.aB3xQz", "Memory.txt.Zq81kP", "qt_temp.Ab12Cd",
                                         "Memory.txt.bad", "PaperData.txt.bak", "Memory.txt.backup",
                                         ".Memory.txt.t3k-save-Ab12", "Memory.txt.t3k-save-Ab12Cd", "my.t3k",
                                         // Hidden files of the user's with the mark, and near misses.
                                         ".notes.t3k-save-before", ".Memory.txt.t3k-save-Ab12Cd\n",
                                         ".Memory.txt.t3k-save-Ab12C_", ".Memory.txt.t3k-save-Ab12Cde",
                                         ".Keys.txt.t3k-save-Ab12Cd", "..Memory.txt.t3k-save-Ab12Cd"};
    for (const QString& name : leftovers + kept)
        put(name, name.toUtf8());
    put("Memory.txt", R"({"REG-03":"r|7"})");
    startUp();
    QStringList expected = kept;
    expected << "Memory.txt";
    expected.sort();
    QStringList found = files();
    found.sort();
    EXPECT_EQ(found, expected);
    for (const QString& name : kept)
        EXPECT_EQ(contents(name), name.toUtf8()) << name.toStdString();
    EXPECT_EQ(Regs[3], Real(7));
    EXPECT_TRUE(host.messages.empty());
}

// A data folder that cannot be used is said once at start-up; the quit then leaves it alone without a box.
// Something in its place blocks it whoever runs the test (a folder without permissions does not stop root).
TEST_F(StartUpFiles, AnUnusableDataFolderIsReportedOnceAndLeftAlone) {
    struct Row {
        const char* name;
        QString occupied; // a file put where a folder should be
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"a file in place of the data folder", "OrvaneSoftware/Orvane-T3K", "it is not a folder"},
        {"a file in place of its parent", "OrvaneSoftware", "it could not be created"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(home.path()).removeRecursively();
        QDir().mkpath(QFileInfo(home.path() + "/" + row.occupied).path());
        {
            QFile f(home.path() + "/" + row.occupied);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        host.messages.clear();
        startUp();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find("could not be used: " + std::string(row.reason)), std::string::npos)
            << host.messages[0];
        EXPECT_FALSE(File_Actions::DataFolderUsable());
        EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
        EXPECT_EQ(host.messages.size(), 1u);
        QFile f(home.path() + "/" + row.occupied);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "mine");
    }
    QDir(home.path()).removeRecursively();
    startUp();
    EXPECT_TRUE(File_Actions::DataFolderUsable());
}

TEST_F(StartUpFiles, EmptyOrBlankFilesAreNoError) {
    put("Settings.txt", "");
    put("Memory.txt", "  \n");
    startUp();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
}

// A pipe in place of a file would hold the start-up for ever: it is refused with a message, never opened or
// copied, and the quit leaves it in place.
TEST_F(StartUpFiles, APipeInPlaceOfAFileIsRefusedAndLeftAlone) {
    for (const char* name : {"Settings.txt", "Memory.txt"}) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        host.messages.clear();
        ASSERT_EQ(::mkfifo(path(name).toLocal8Bit().constData(), 0600), 0);
        startUp();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(
            host.messages[0].find(std::string("'") + name + "' could not be read: it is not a regular file"),
            std::string::npos)
            << host.messages[0];
        EXPECT_FALSE(QFileInfo::exists(path(QString(name) + ".bad")));
        EXPECT_FALSE(File_Actions::SaveAtQuit().isEmpty()) << "the quit says it could not save over the pipe";
        EXPECT_EQ(QFileInfo(path(name)).isFile(), false);
        EXPECT_TRUE(QFileInfo::exists(path(name)));
    }
}

using SavingAtQuit = DataFolderTest;

// A folder in place of a file makes its write fail at the file system, whoever runs the test.
TEST_F(SavingAtQuit, AFailedWriteIsReportedAndTheNextWriteStillRuns) {
    struct Row {
        QStringList blocked;
        QStringList messages;
    };
    const std::vector<Row> rows = {
        {{"Settings.txt"}, {"Error Saving 'Settings' (it is not a regular file)"}},
        {{"Memory.txt"}, {"Error Saving 'Memory' (it is not a regular file)"}},
        {{"Settings.txt", "Memory.txt"},
         {"Error Saving 'Settings' (it is not a regular file)",
          "Error Saving 'Memory' (it is not a regular file)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blocked.join(' ').toStdString());
        QDir(folder()).removeRecursively();
        for (const QString& name : row.blocked)
            QDir().mkpath(path(name));
        Regs[1] = Real(3);
        EXPECT_EQ(File_Actions::SaveAtQuit(), row.messages);
        EXPECT_TRUE(host.messages.empty()) << "the caller reports, once every file was tried";
        for (const QString& name : {QString("Settings.txt"), QString("Memory.txt")})
            if (!row.blocked.contains(name)) {
                EXPECT_FALSE(contents(name).isEmpty()) << name.toStdString();
            }
        EXPECT_EQ(files().size(), 2);
    }
}

// A write the system stops (here: the file size limit) is reported with the system's reason, and the former
// file stays whole with no temporary file beside it.
TEST_F(SavingAtQuit, AFailedWriteGivesTheSystemsReason) {
    File_Actions::SaveAtQuit();
    const QByteArray memory = contents("Memory.txt");
    Matrix.write('A') = Mtx(100, 100, 1.0 / 3.0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const QStringList failures = File_Actions::SaveAtQuit();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(failures, QStringList{"Error Saving 'Memory' (File too large)"});
    EXPECT_EQ(contents("Memory.txt"), memory);
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
}

// A quit before a file's reading has run to its end (not reached yet, or ended by an error) leaves that file
// exactly as it is; the file that was read is written.
TEST_F(SavingAtQuit, AFileNotReadYetIsLeftAsItIs) {
    const QByteArray memory = R"({"REG-03":"r|7"})";
    put("Memory.txt", memory);
    File_Actions::FindDataFolder();
    File_Actions::ReadSettings();
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    EXPECT_EQ(contents("Memory.txt"), memory);
    EXPECT_EQ(contents("Settings.txt").size(), 509);

    File_Actions::ReadMemory();
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    EXPECT_TRUE(contents("Memory.txt").contains(R"("REG-03":"r|+7.0E+00|+0.0E+00")"));
}

TEST_F(SavingAtQuit, AReadOnlyFileIsAFailureAndStaysAsItWas) {
    put("Settings.txt", "{}");
    QFile::setPermissions(path("Settings.txt"), QFile::ReadOwner);
    EXPECT_EQ(File_Actions::SaveAtQuit(), QStringList{"Error Saving 'Settings' (the file is read-only)"});
    EXPECT_EQ(contents("Settings.txt"), "{}");
    EXPECT_EQ(contents("Memory.txt").size(), 3457);
}

TEST_F(SavingAtQuit, TheDataFolderIsCreatedAgainWhenItHasGone) {
    QDir(home.path()).removeRecursively();
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    EXPECT_EQ(contents("Memory.txt").size(), 3457);
}

TEST_F(SavingAtQuit, AFileThatCouldNotBeCopiedAsideIsNotOverwritten) {
    QDir().mkpath(path("Memory.txt"));
    startUp();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(
        host.messages[0].find("could not be copied (it is not a regular file) and will not be replaced"),
        std::string::npos)
        << host.messages[0];
    EXPECT_EQ(File_Actions::SaveAtQuit(),
              QStringList{"Error Saving 'Memory' (it could not be copied aside at the start)"});
    EXPECT_TRUE(QFileInfo(path("Memory.txt")).isDir());
}

} // namespace
