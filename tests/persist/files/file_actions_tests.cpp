#include "persist/files/file_actions.h"

#include "engine/settings.h"
#include "engine/state.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"
#include "tests/persist/files/data_folder_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace Calculator;
using PersistTest::DataFolderTest;

using StartUpFiles = DataFolderTest;

TEST_F(StartUpFiles, FirstQuitWritesTheFactoryFilesAndASecondRunTheSameBytes) {
    QDir(home.path()).removeRecursively();
    startUp();
    EXPECT_TRUE(QFileInfo(home.path() + "/OrvaneSoftware/Orvane-T3K").isDir());
    EXPECT_EQ(folder(), home.path() + "/OrvaneSoftware/Orvane-T3K");
    File_Actions::SaveAtQuit();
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
        File_Actions::SaveAtQuit();
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(contents(row.bad + ".bad"), row.content);
    }
}

TEST_F(StartUpFiles, IgnoredEntriesGiveOneWarningAndTheRestLoads) {
    put("Settings.txt", R"({"NDIG":"12","VCLK":true,"DECS":7,"KEQU":"13=30//14=40"})");
    put("Memory.txt", R"({"REG-01":5,"RESULT":"Q","Mtx-A":"9999|9999@","REG-02":"r|4"})");
    startUp();
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Some entries of 'Settings.txt' could not be used and were ignored.",
                                        "Some entries of 'Memory.txt' could not be used and were ignored."}));
    EXPECT_EQ(Settings_Vars::nDecs, 7);
    EXPECT_EQ(Settings_Vars::keyAsciiEquiv.pairs().size(), 1u);
    EXPECT_EQ(Regs[2], Real(4));
}

TEST_F(StartUpFiles, EmptyOrBlankFilesAreNoError) {
    put("Settings.txt", "");
    put("Memory.txt", "  \n");
    startUp();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(files(), (QStringList{"Memory.txt", "Settings.txt"}));
}

using SavingAtQuit = DataFolderTest;

// A folder in place of a file makes its write fail at the file system, whoever runs the test.
TEST_F(SavingAtQuit, AFailedWriteIsReportedAndTheNextWriteStillRuns) {
    struct Row {
        QStringList blocked;
        std::vector<std::string> messages;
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
        host.messages.clear();
        Regs[1] = Real(3);
        File_Actions::SaveAtQuit();
        EXPECT_EQ(host.messages, row.messages);
        for (const QString& name : {QString("Settings.txt"), QString("Memory.txt")})
            if (!row.blocked.contains(name)) EXPECT_FALSE(contents(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(files().size(), 2);
    }
}

TEST_F(SavingAtQuit, AReadOnlyFileIsAFailureAndStaysAsItWas) {
    put("Settings.txt", "{}");
    QFile::setPermissions(path("Settings.txt"), QFile::ReadOwner);
    File_Actions::SaveAtQuit();
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error Saving 'Settings'"}));
    EXPECT_EQ(contents("Settings.txt"), "{}");
    EXPECT_EQ(contents("Memory.txt").size(), 3457);
}

TEST_F(SavingAtQuit, TheDataFolderIsCreatedAgainWhenItHasGone) {
    QDir(home.path()).removeRecursively();
    File_Actions::SaveAtQuit();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(contents("Memory.txt").size(), 3457);
}

TEST_F(SavingAtQuit, AFileThatCouldNotBeCopiedAsideIsNotOverwritten) {
    QDir().mkpath(path("Memory.txt"));
    startUp();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("will not be replaced"), std::string::npos);
    host.messages.clear();
    File_Actions::SaveAtQuit();
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error Saving 'Memory'"}));
    EXPECT_TRUE(QFileInfo(path("Memory.txt")).isDir());
}

} // namespace
