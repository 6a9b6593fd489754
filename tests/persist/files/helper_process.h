#pragma once
// Starts the helper process on the test's data folder and waits for the line it prints when it is ready.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace PersistTest {

constexpr int kHelperTimeoutMs = 20000;

/// Starts persist_helper in `mode` with XDG_DATA_HOME set to dataHome; true once it has printed `ready`.
inline bool startHelper(QProcess& process, const QString& mode, const QString& dataHome,
                        const QByteArray& ready) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(PERSIST_HELPER, {mode});
    if (!process.waitForStarted(kHelperTimeoutMs)) return false;
    QByteArray out;
    while (!out.contains(ready)) {
        if (!process.waitForReadyRead(kHelperTimeoutMs)) return false;
        out += process.readAllStandardOutput();
    }
    return true;
}

} // namespace PersistTest
