#include "persist/files/file_actions.h"

#include "ground/settings.h"
#include "ground/state.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"
#include "tests/persist/files/data_folder_fixture.h"

#include <QDir>
#include <QFileInfo>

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
    Matrix['A'] = Mtx(2, 2, 1.5);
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
        {"Memory.txt", "Settings.txt", "{\"TYPE\":\"" + QByteArray(64 << 20, 'x') + "\"}"},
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
        EXPECT_NE(host.messages[0].find(row.bad.toStdString() + ".bad"), std::string::npos);
        EXPECT_EQ(contents(row.bad + ".bad"), row.content);
        if (row.bad == "Settings.txt") {
            EXPECT_EQ(Settings_Vars::nDigits, 10);
            EXPECT_EQ(Regs[3], Real(7));
        } else {
            EXPECT_EQ(Settings_Vars::nDigits, 12);
            EXPECT_EQ(Regs[3], Real(0));
        }
        EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(contents(row.bad + ".bad"), row.content);
    }
}

// The quit writes only what the readers used: the user's original bytes of a file with ignored entries are
// kept aside first, as for a damaged file, and the warning names the entries and the copy.
TEST_F(StartUpFiles, IgnoredEntriesAreKeptAsideWithOneWarningAndTheRestLoads) {
    const QByteArray settings = R"({"NDIG":"12","VCLK":true,"DECS":7,"KEQU":"13=30//14=40"})";
    const QByteArray memory = R"({"REG-01":5,"RESULT":"Q","Mtx-A":"9999|9999@","REG-02":"r|4"})";
    put("Settings.txt", settings);
    put("Memory.txt", memory);
    startUp();
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "Some entries of 'Settings.txt' could not be used and were ignored: 'VCLK', "
                                 "'NDIG', 'KEQU'.\n\nIt was kept as 'Settings.txt.bad'.",
                                 "Some entries of 'Memory.txt' could not be used and were ignored: 'REG-01', "
                                 "'RESULT', 'Mtx-A'.\n\nIt was kept as 'Memory.txt.bad'."}));
    EXPECT_EQ(Settings_Vars::nDecs, 7);
    EXPECT_EQ(Settings_Vars::keyAsciiEquiv.pairs().size(), 1u);
    EXPECT_EQ(Regs[2], Real(4));
    EXPECT_TRUE(File_Actions::SaveAtQuit().isEmpty());
    EXPECT_EQ(contents("Settings.txt.bad"), settings);
    EXPECT_EQ(contents("Memory.txt.bad"), memory);
    EXPECT_NE(contents("Memory.txt"), memory);

    // Without a copy the quit would lose the ignored entries: it leaves that file alone and says so.
    QFile::remove(path("Memory.txt.bad"));
    ASSERT_TRUE(QDir().mkpath(path("Memory.txt.bad/occupied")));
    put("Memory.txt", memory);
    host.messages.clear();
    startUp();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("will not be replaced at quit"), std::string::npos) << host.messages[0];
    EXPECT_EQ(File_Actions::SaveAtQuit(), QStringList{"Error Saving 'Memory'"});
    EXPECT_EQ(contents("Memory.txt"), memory);
}

// What a write or a copy ended by a kill leaves behind goes at the next start; the user's files stay, and so
// do names that someone may have typed.
TEST_F(StartUpFiles, LeftoversOfInterruptedWritesAreRemoved) {
    const QStringList leftovers = {"Settings.txt.aB3xQz",      "Memory.txt.Zq81kP",
                                   "PaperData.txt.x7Yh2M",     "Memory.txt.bad.Qw3rTy",
                                   "PaperData.txt.bak.9zXcVb", "qt_temp.Ab12Cd"};
    const QStringList kept = {"Settings.txt.bad",  "PaperData.txt.bak", "Memory.txt.backup",
                              "Memory.txt.BACKUP", "Memory.txt.201226", "Memory.txt.Before",
                              "Memory.txt.aB3xQ",  "Notes.txt.aB3xQz",  "my.t3k"};
    for (const QString& name : leftovers + kept)
        put(name, "{}");
    put("Memory.txt", R"({"REG-03":"r|7"})");
    startUp();
    QStringList expected = kept;
    expected << "Memory.txt";
    expected.sort();
    QStringList found = files();
    found.sort();
    EXPECT_EQ(found, expected);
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
        {{"Settings.txt"}, {"Error Saving 'Settings'"}},
        {{"Memory.txt"}, {"Error Saving 'Memory'"}},
        {{"Settings.txt", "Memory.txt"}, {"Error Saving 'Settings'", "Error Saving 'Memory'"}},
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
    EXPECT_EQ(File_Actions::SaveAtQuit(), QStringList{"Error Saving 'Settings'"});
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
    EXPECT_NE(host.messages[0].find("will not be replaced"), std::string::npos);
    EXPECT_EQ(File_Actions::SaveAtQuit(), QStringList{"Error Saving 'Memory'"});
    EXPECT_TRUE(QFileInfo(path("Memory.txt")).isDir());
}

} // namespace
