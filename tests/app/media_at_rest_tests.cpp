// The real application at rest, offscreen: neither the program nor its application module links Qt
// Multimedia or Qt TextToSpeech, and the running process has not loaded them (nor the module that holds
// them, nor the audio libraries behind them) while no sound has been played and no text spoken.

#include "app/single_instance.h"
#include "face/media_module.h"
#include "tests/app/data_folder_shell.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What no process at rest may hold: the libraries are named as the loader maps them.
const QStringList kLoadedOnFirstUse = {
    "libQt6Multimedia", "libQt6TextToSpeech",         "libpulse",
    "libsndfile",       MediaModule::soundFileName(), MediaModule::speechFileName()};

QStringList mappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0) files << QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
    }
    files.removeDuplicates();
    return files;
}

QStringList loadedOnFirstUse(const QStringList& files) {
    QStringList found;
    for (const QString& f : files)
        for (const QString& name : kLoadedOnFirstUse)
            if (f.startsWith(name)) found << f;
    return found;
}

class MediaAtRest : public ShellTest::DataFolderShell {};

TEST_F(MediaAtRest, TheRunningProgramLoadsNoSoundOrSpeechLibraryBeforeItsFirstSound) {
    QProcess proc;
    startApplication(proc);
    ASSERT_TRUE(proc.waitForStarted(10000));
    // Owner of its data folder: the application module and everything it links are in, and the face is on
    // its way (the click sound is on, as it is by default, but no key is pressed).
    QElapsedTimer waited;
    waited.start();
    QStringList files;
    while (waited.elapsed() < 10000) {
        files = mappedFiles(proc.processId());
        if (QFileInfo::exists(path(SingleInstance::lockName())) && files.contains("liborvane-t3k-app.so"))
            break;
        QTest::qWait(20);
    }
    ASSERT_TRUE(files.contains("liborvane-t3k-app.so")) << files.join(' ').toStdString();
    ASSERT_FALSE(files.filter(QRegularExpression("^libQt6Widgets\\.so")).isEmpty());
    // Through the opening and the first frames, and at rest after them.
    for (int look = 0; look < 10; ++look) {
        EXPECT_EQ(loadedOnFirstUse(mappedFiles(proc.processId())), QStringList());
        QTest::qWait(100);
    }
    EXPECT_EQ(proc.state(), QProcess::Running);
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(5000));
    EXPECT_EQ(proc.exitCode(), 0);
}

} // namespace
