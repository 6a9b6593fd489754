#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kDone = "done\n";
// A start beside the owner's own start may come before the owner listens.
constexpr int kConnectTriesMs = 2000;
constexpr int kConnectPauseMs = 50;
// The owner answers from its event loop, which a long step (a file being read, a box) may hold up.
constexpr int kAnswerWithinMs = 3000;

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

QString SingleInstance::lockName() {
    return QStringLiteral(".Orvane-T3K.lock");
}

QString SingleInstance::serverName(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString name = QStringLiteral("orvane-t3k-") + QString::fromLatin1(hash.left(32));
    // The user's own runtime folder, where no other user can take the name; else Qt's temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(name);
    return name;
}

SingleInstance::Claim SingleInstance::claim(const QString& folder, std::function<void()> onRaise,
                                            std::function<bool()> stop) {
    QDir().mkpath(folder);
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(lockName()));
    // The lock is held for the whole run: only a dead owner makes it stale, never its age.
    lock_->setStaleLockTime(0);
    const QString name = serverName(folder);
    if (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) return Claim::Unguarded;
        return askOwnerToRaise(name, stop) ? Claim::Raised : Claim::Refused;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a run that was killed would keep the name taken; the lock says it is dead.
    QLocalServer::removeServer(name);
    if (server_->listen(name)) {
        QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                         [server = server_.get(), onRaise = std::move(onRaise)] {
                             while (QLocalSocket* s = server->nextPendingConnection()) {
                                 QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                                 QObject::connect(s, &QLocalSocket::readyRead, s, [s, onRaise] {
                                     if (!s->readAll().contains(kRaise)) return;
                                     if (onRaise) onRaise();
                                     s->write(kDone);
                                     s->flush();
                                 });
                             }
                         });
    }
    return Claim::Owner;
}

bool SingleInstance::askOwnerToRaise(const QString& name, const std::function<bool()>& stop) const {
    auto stopped = [&] { return stop && stop(); };
    QLocalSocket socket;
    for (int waited = 0;; waited += kConnectPauseMs) {
        socket.connectToServer(name);
        if (socket.waitForConnected(kConnectPauseMs)) break;
        if (waited >= kConnectTriesMs || stopped()) return false;
        socket.abort();
        QThread::msleep(kConnectPauseMs);
    }
    socket.write(kRaise);
    QByteArray answer;
    for (int waited = 0; waited < kAnswerWithinMs && !stopped(); waited += kConnectPauseMs) {
        if (socket.waitForReadyRead(kConnectPauseMs)) answer += socket.readAll();
        if (answer.contains(kDone)) return true;
        if (socket.state() != QLocalSocket::ConnectedState) return false;
    }
    return false;
}
