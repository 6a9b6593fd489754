// Memory files through the open and save dialogs: File_Actions::FileSave, FileLoad and MemoryLoad.

#include "dispatch/calculator_reset.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "persist/files/file_actions.h"
#include "persist/format/file_limits.h"
#include "persist/format/memory_file.h"
#include "tests/persist/files/data_folder_fixture.h"
#include "tests/support/hostile_files.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

using namespace Calculator;
using File_Actions::SaveOutcome;
using MemoryFileDialogs = PersistTest::DataFolderTest;

// The user chose not to save: no box, no tape row, no word spoken, nothing pending and no file.
TEST_F(MemoryFileDialogs, CancelledSaveSaysNothingAndWritesNothing) {
    Global_Variables::bPrint = true;
    Settings_Vars::bSpeak = true;
    const auto outcome =
        File_Actions::FileSave(Ftypes::MemType(), "Memory.T3K", MemoryFile::Build(MemoryFile::Parts{}));
    EXPECT_EQ(outcome, SaveOutcome::Cancelled);
    EXPECT_EQ(chooser.suggested, "Memory.T3K");
    EXPECT_TRUE(host.errorBoxes.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(host.spoken.empty());
    EXPECT_FALSE(Global_Variables::bError);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(MemoryFileDialogs, SavingOverAFileLeavesOnlyTheNewContent) {
    put("Old.t3k", QByteArray(5000, 'x'));
    chooser.saveAnswer = path("Old.t3k");
    EXPECT_EQ(File_Actions::FileSave(Ftypes::MemType(), "Memory.T3K", JsonForm::Json::object()),
              SaveOutcome::Written);
    EXPECT_EQ(contents("Old.t3k"), "{}");
    EXPECT_EQ(files(), QStringList{"Old.t3k"});
}

TEST_F(MemoryFileDialogs, AFailedWriteIsReportedAndKeepsTheOldFile) {
    chooser.saveAnswer = path("missing-folder/Memory.T3K");
    EXPECT_EQ(File_Actions::FileSave(Ftypes::MemType(), "Memory.T3K", JsonForm::Json::object()),
              SaveOutcome::Failed);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("Can't save the file 'Memory.T3K'"), std::string::npos);

    put("Kept.t3k", "{\"ID\":\"T3K\"}");
    QFile::setPermissions(path("Kept.t3k"), QFile::ReadOwner);
    chooser.saveAnswer = path("Kept.t3k");
    EXPECT_EQ(File_Actions::FileSave(Ftypes::MemType(), "Memory.T3K", JsonForm::Json::object()),
              SaveOutcome::Failed);
    EXPECT_EQ(contents("Kept.t3k"), "{\"ID\":\"T3K\"}");
}

TEST_F(MemoryFileDialogs, SavedFileLoadsBackThroughTheOpenDialog) {
    Stk[kX] = Real(6);
    PrgLst[2] = "20";
    Matrix.write('B') = Mtx(1, 2, 4);
    chooser.saveAnswer = path("Memory.T3K");
    ASSERT_EQ(File_Actions::FileSave(Ftypes::MemType(), "Memory.T3K", MemoryFile::Build(MemoryFile::Parts{})),
              SaveOutcome::Written);
    EXPECT_TRUE(contents("Memory.T3K").startsWith(R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","STK":{)"));

    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    chooser.openAnswer = path("Memory.T3K");
    File_Actions::MemoryLoad();
    EXPECT_TRUE(chooser.filter.contains("*.t3k") && chooser.filter.contains("*.T3K"));
    EXPECT_EQ(Stk[kX], Real(6));
    EXPECT_EQ(PrgLst[2], "20");
    EXPECT_EQ(Matrix['B'], Mtx(1, 2, 4));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(MemoryFileDialogs, CancelledOpenChangesNothingAndSaysNothing) {
    Stk[kX] = Real(1);
    File_Actions::MemoryLoad();
    EXPECT_EQ(Stk[kX], Real(1));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errorBoxes.empty());
}

// Whatever is wrong with the file, the memory stays as it was and one message says what.
TEST_F(MemoryFileDialogs, AFileThatCannotBeUsedChangesNothingWithOneMessage) {
    struct Row {
        QByteArray content;
        std::string says;
    };
    const std::vector<Row> rows = {
        {"", "the file is empty"},
        {"  \r\n", "the file is empty"},
        {"not json", "not valid JSON"},
        {"[{\"STK\":{}}]", "not a JSON object"},
        {R"({"STK":{"Stk1":"r|5"},"REG":7})", "'REG' is not an object"},
        {"{\"TYPE\":\"" + QByteArray(FileLimits::kStateFileCap, 'x') + "\"}", "larger than"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.says);
        host.messages.clear();
        Stk[kX] = Real(1);
        put("Bad.t3k", row.content);
        chooser.openAnswer = path("Bad.t3k");
        File_Actions::MemoryLoad();
        EXPECT_EQ(Stk[kX], Real(1));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(row.says), std::string::npos) << host.messages[0];
    }
    chooser.openAnswer = path("None.t3k");
    host.messages.clear();
    File_Actions::MemoryLoad();
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(MemoryFileDialogs, AFileWithALineEndAfterItLoads) {
    put("Line.t3k", "{\"STK\":{\"Stk1\":\"r|5\"}}\r\n");
    chooser.openAnswer = path("Line.t3k");
    File_Actions::MemoryLoad();
    EXPECT_EQ(Stk[kX], Real(5));
    EXPECT_TRUE(host.messages.empty());
}

} // namespace

namespace {

// The platform's own dialogs, answered from inside their event loop: the folder each one opened in is
// noted, then a path is chosen (or the dialog cancelled).
class RealDialogs : public ::testing::Test {
  protected:
    QTemporaryDir home, started, chosenA, chosenB;
    QByteArray oldHome = qgetenv("HOME");
    QString oldCurrent = QDir::currentPath();

    void SetUp() override {
        ASSERT_TRUE(home.isValid() && started.isValid() && chosenA.isValid() && chosenB.isValid());
        qputenv("HOME", home.path().toUtf8());
        QDir::setCurrent(started.path()); // the folder the program was started from
        File_Actions::setFileChooser(nullptr);
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        QDir::setCurrent(oldCurrent);
    }
    /// Answers the next dialog with `choice` (nothing: cancel); seen() then tells the folder it opened in.
    void answerNext(std::optional<QString> choice) {
        auto seen = std::make_shared<QString>();
        auto title = std::make_shared<QString>();
        auto* poll = new QTimer;
        poll->setInterval(20);
        // The answer waits one tick after the dialog is first seen: a dialog shown processes events before
        // its own loop runs, and an answer given then would close it with no loop left to end.
        auto sightings = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, seen, title, choice, sightings] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || ++*sightings < 2) return;
            poll->stop();
            poll->deleteLater();
            *seen = QDir(d->directory()).canonicalPath();
            *title = d->windowTitle();
            if (!choice) return d->reject();
            // Typed into the name field, as a user types a path: selectFile() leaves a focused field as
            // it is, and the dialog would then have nothing to accept.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(*choice);
            else
                d->selectFile(*choice);
            static_cast<QDialog*>(d)->accept(); // the dialog's own accept, as its Open or Save button
        });
        poll->start();
        lastSeen_ = seen;
        lastTitle_ = title;
    }
    QString seen() const { return lastSeen_ ? *lastSeen_ : QString(); }
    /// The title of the dialog answered last.
    QString seenTitle() const { return lastTitle_ ? *lastTitle_ : QString(); }
    static QString canonical(const QTemporaryDir& d) { return QDir(d.path()).canonicalPath(); }

  private:
    std::shared_ptr<QString> lastSeen_;
    std::shared_ptr<QString> lastTitle_;
};

TEST_F(RealDialogs, OpenInTheFolderLastUsedOrElseTheHomeFolder) {
    File_Actions::FileChooser& dialogs = File_Actions::fileChooser();
    const QString a = QDir(chosenA.path()).filePath("a.t3k");
    QFile(a).open(QIODevice::WriteOnly);

    answerNext(std::nullopt);
    EXPECT_EQ(dialogs.openPath(Ftypes::MemType()), std::nullopt);
    EXPECT_EQ(seen(), canonical(home)) << "not the folder the program was started from";
    answerNext(std::nullopt);
    EXPECT_EQ(dialogs.savePath(Ftypes::MemType(), "Memory.T3K"), std::nullopt);
    EXPECT_EQ(seen(), canonical(home)) << "a cancel chooses no folder";

    answerNext(a);
    EXPECT_EQ(QFileInfo(dialogs.openPath(Ftypes::MemType()).value_or("")).canonicalFilePath(),
              QFileInfo(a).canonicalFilePath());
    EXPECT_EQ(seen(), canonical(home));

    const QString b = QDir(chosenB.path()).filePath("b.t3k");
    answerNext(b);
    EXPECT_TRUE(dialogs.savePath(Ftypes::MemType(), "Memory.T3K").has_value());
    EXPECT_EQ(seen(), canonical(chosenA)) << "the save dialog opens where the last file was opened";

    answerNext(std::nullopt);
    dialogs.openPath(Ftypes::MemType());
    EXPECT_EQ(seen(), canonical(chosenB)) << "the open dialog opens where the last file was saved";
}

// The program listing's dialogs say what they are for; the memory file's keep the platform's own titles.
TEST_F(RealDialogs, ProgramDialogsHaveTheirOwnTitles) {
    File_Actions::FileChooser& dialogs = File_Actions::fileChooser();
    answerNext(std::nullopt);
    dialogs.openPath(Ftypes::ProgramType());
    EXPECT_EQ(seenTitle(), "Import Program");
    answerNext(std::nullopt);
    dialogs.savePath(Ftypes::ProgramType(), "Program.txt");
    EXPECT_EQ(seenTitle(), "Export Program");
    for (const bool save : {false, true}) {
        answerNext(std::nullopt);
        if (save)
            dialogs.savePath(Ftypes::MemType(), "Memory.T3K");
        else
            dialogs.openPath(Ftypes::MemType());
        EXPECT_NE(seenTitle(), save ? "Export Program" : "Import Program");
        EXPECT_FALSE(seenTitle().contains("Program")) << seenTitle().toStdString();
    }
}

// File > Open of a file of 150,000 members a memory file does not have: it loads (how the readers' work
// grows with such a text is the core's test, their speed the benchmark's), and the one warning names the
// first few of them and counts the rest. A pipe chosen in the dialog is refused.
TEST_F(MemoryFileDialogs, ManyUnknownMembersLoadAtOnceAndTheWarningNamesThem) {
    constexpr int kUnknown = 150000;
    put("Many.t3k",
        QByteArray::fromStdString(HostileFiles::unknownMembers(kUnknown, R"("REG":{"R5":"r|7"})")));
    chooser.openAnswer = path("Many.t3k");
    File_Actions::MemoryLoad();
    EXPECT_EQ(Regs[5], Real(7));
    EXPECT_EQ(host.messages, std::vector<std::string>{"Some entries of the memory file could not be used and "
                                                      "were ignored: 'Z0', 'Z1', 'Z2', 'Z3', 'Z4' and 149995 "
                                                      "more."});

    host.messages.clear();
    ASSERT_EQ(::mkfifo(path("Pipe.t3k").toLocal8Bit().constData(), 0600), 0);
    chooser.openAnswer = path("Pipe.t3k");
    File_Actions::MemoryLoad();
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Can't open the file 'Pipe.t3k': it is not a regular file."});
}

} // namespace
