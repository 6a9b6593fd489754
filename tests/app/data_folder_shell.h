#pragma once
// The running shell with every layer wired on a data folder of its own (XDG_DATA_HOME in a fresh temporary
// folder), and the real application started on the same folder.

#include "app/layer_wiring.h"
#include "persist/files/file_actions.h"
#include "tests/app/shell_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace ShellTest {

class DataFolderShell : public Shell {
  protected:
    QTemporaryDir home;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        Shell::SetUp();
        LayerWiring::wire();
    }
    void TearDown() override {
        Shell::TearDown();
        // A test may have left the folder unusable: the next one starts from a usable one.
        QDir(home.path()).removeRecursively();
        File_Actions::FindDataFolder();
    }
    QString folder() const { return home.path() + "/OrvaneSoftware/Orvane-T3K"; }
    QString path(const QString& name) const { return folder() + "/" + name; }
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    /// Starts the real application, offscreen, on this data folder.
    void startApplication(QProcess& proc) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc.setProcessEnvironment(env);
        proc.start(QCoreApplication::applicationDirPath() + "/orvane-t3k", {});
    }
};

} // namespace ShellTest
