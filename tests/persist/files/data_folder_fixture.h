#pragma once
// Tests of the file layer run against a data folder of their own: XDG_DATA_HOME points into a fresh
// temporary folder, the engine is reset and a recorder stands in for the message boxes.

#include "dispatch/calculator_reset.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "persist/files/file_actions.h"
#include "persist/files/file_chooser.h"
#include "persist/files/stored_file.h"
#include "tests/support/recorder_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

/// File lists read as names in test failures.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(", ").toStdString() << '}';
}

namespace PersistTest {

/// A file chooser that answers with fixed paths; an empty answer is a cancelled dialog.
class FakeChooser : public File_Actions::FileChooser {
  public:
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString suggested;
    QString filter;
    std::optional<QString> openPath(const Ftypes::FileType& type) override {
        filter = type.filter;
        return openAnswer;
    }
    std::optional<QString> savePath(const Ftypes::FileType& type, const QString& name) override {
        filter = type.filter;
        suggested = name;
        return saveAnswer;
    }
};

class DataFolderTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    TestSupport::RecorderHost host;
    FakeChooser chooser;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Ports::setHost(&host);
        File_Actions::setFileChooser(&chooser);
        // Reading the still empty folder also forgets what an earlier test's start-up decided to keep.
        File_Actions::FindDataFolder();
        File_Actions::ReadSettings();
        File_Actions::ReadMemory();
    }
    void TearDown() override {
        File_Actions::setFileChooser(nullptr);
        Ports::setHost(nullptr);
    }

    QString folder() const { return QString::fromStdString(Gui_Vars::AppFolder); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    /// Every name in the data folder, hidden ones included.
    QStringList files() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot);
    }
    /// The newest dated copy of kind ("bad", "bak") of the file name, or an empty name.
    QString newestCopy(const QString& name, const QString& kind) const {
        const QStringList copies = StoredFile::datedCopies(folder(), name, kind);
        return copies.isEmpty() ? QString() : copies.back();
    }

    /// The application's start-up file steps, after the factory settings and the cleared memory.
    void startUp() {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        File_Actions::FindDataFolder();
        File_Actions::ReadSettings();
        File_Actions::ReadMemory();
    }
};

} // namespace PersistTest
