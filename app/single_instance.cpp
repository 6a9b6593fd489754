#include "app/single_instance.h"

#include "app/signal_quit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kDone = "done\n";
const QByteArray kQuitting = "quitting\n";
// The owner answers from a thread of its own, at once as a rule; a loaded machine may hold it up.
constexpr int kAnswerWithinMs = 2000;
// While waiting for an owner to give the folder up: how often the lock is tried, and the owner asked.
constexpr int kPollMs = 50;
constexpr int kAskEveryMs = 250;
// The quit's save of the largest files the limits allow takes seconds; a slow disk, many times that.
constexpr int kLongestSaveMs = 30000;
// A wait shorter than this goes unremarked.
constexpr int kSayWaitingAfterMs = 1000;
// Two starts taking over the same stale lock take turns; one held up longer than this goes on without.
constexpr int kTakeOverTurnMs = 2000;
// Each round takes the lock or removes one stale file; a folder that keeps making new ones is given up.
constexpr int kClaimRounds = 8;

/// What a lock file was when it was judged: it is removed only while it is still the same file.
struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    uid_t uid = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const Identity& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && mode == o.mode && uid == o.uid &&
               size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
               ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Identity identify(const QString& path) {
    Identity id;
    struct stat st {};
    // The name itself: a link is judged as the link, never as what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return id;
    id = {true, st.st_dev, st.st_ino, st.st_mode, st.st_uid, st.st_size, st.st_mtim, st.st_ctim};
    return id;
}

bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

/// Whether a process holds the system lock that every owner keeps on its lock file for its whole run.
/// The system's table of locks is read, so that a file this user may not open is judged as well.
bool heldByLiveProcess(const QString& path, const Identity& id) {
    if (!id.exists || !S_ISREG(id.mode)) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        // Without the table, the process the file names stands for its holder.
        qint64 pid = 0;
        QString host, app;
        return QLockFile(path).getLockInfo(&pid, &host, &app) && processAlive(pid);
    }
    const QByteArray where = QByteArray::number(major(id.dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(minor(id.dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(static_cast<qulonglong>(id.ino));
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF": a lock held on the file; a line of one waiting for
    // it ("1: -> FLOCK ...") holds nothing. A lock stays in the table only while a process keeps it open.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f[1] != "->" && f[5] == where) return true;
    }
    return false;
}

enum class Removal { Removed, Changed, Stuck };

/// Removes the stale lock file at path, only while it is still the file judged and nobody holds it. Starts
/// taking over at the same moment take turns on the folder, so that none removes the lock another one has
/// just made.
Removal removeStale(const QString& folder, const QString& path, const Identity& judged, QString& reason) {
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        QElapsedTimer turn;
        turn.start();
        while (::flock(dir, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK &&
               turn.elapsed() < kTakeOverTurnMs)
            QThread::msleep(5);
    }
    struct CloseDir {
        int fd;
        ~CloseDir() {
            if (fd >= 0) ::close(fd);
        }
    } closeDir{dir};
    const Identity now = identify(path);
    if (!(now == judged) || heldByLiveProcess(path, now)) return Removal::Changed;
    const QByteArray name = QFile::encodeName(path);
    if ((S_ISDIR(now.mode) ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0)
        return Removal::Removed;
    if (errno == ENOENT) return Removal::Changed;
    reason = S_ISDIR(now.mode) && (errno == ENOTEMPTY || errno == EEXIST)
                 ? QStringLiteral("it is a folder with files in it")
                 : qt_error_string(errno);
    return Removal::Stuck;
}

QString stuckText(const QString& path, const QString& reason) {
    return QStringLiteral(
               "The lock file '%1' is left over from a run that has ended, and it could not be "
               "removed: %2.\n\nPlease remove that file (it may belong to another user, after a run "
               "with administrator rights); until then each start says this. The calculator "
               "starts, and keeps other starts on this data folder away with a lock of its own.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The folder's local socket is a plain Unix stream socket, without Qt Network and the libraries behind it:
// a named one stands in the temporary folder, as a local server would put it, so that runs of any version
// find each other.
QByteArray socketPath(const QString& name) {
    return QFile::encodeName(QFileInfo(name).isAbsolute() ? name : QDir::tempPath() + '/' + name);
}

bool addressOf(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

void sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += n;
    }
}

/// The local socket of the owner, on a thread of its own: it answers while the owner's event loop is held up
/// by a long step (a file being read or saved) and says so once the owner is quitting.
class Listener : public QThread {
  public:
    Listener(QString name, std::function<void()> onRaise)
        : name_(std::move(name)), onRaise_(std::move(onRaise)) {
        // The name the system shows for the thread (ps -L, a debugger), which stays for the whole run.
        setObjectName(QStringLiteral("t3k-listener"));
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    }
    ~Listener() override {
        if (wake_[1] >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(wake_[1], "q", 1);
        }
        wait();
        for (int fd : wake_)
            if (fd >= 0) ::close(fd);
    }

    bool startListening() {
        start();
        ready_.acquire();
        return listening_;
    }
    void announceQuit() { quitting_ = true; }

  protected:
    void run() override {
        const QByteArray path = socketPath(name_);
        sockaddr_un address;
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket file left by a run that was killed would keep the name taken; the lock says it is dead.
        ::unlink(path.constData());
        listening_ = wake_[0] >= 0 && server >= 0 && addressOf(path, address) &&
                     ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::chmod(path.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(server, SOMAXCONN) == 0;
        ready_.release();
        if (listening_) serve(server);
        if (server >= 0) ::close(server);
        if (listening_) ::unlink(path.constData());
    }

  private:
    struct Client {
        int fd;
        QByteArray heard;
    };

    // Until the wake pipe speaks: each connection's "raise" is answered once it has come whole.
    void serve(int server) {
        std::vector<Client> clients;
        for (;;) {
            std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {server, POLLIN, 0}};
            for (const Client& c : clients)
                watched.push_back({c.fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (watched[0].revents) break;
            for (size_t i = clients.size(); i-- > 0;) {
                if (!watched[i + 2].revents) continue;
                Client& c = clients[i];
                char buffer[256];
                const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
                if (n > 0) c.heard.append(buffer, n);
                if (n > 0 && c.heard.contains(kRaise)) {
                    c.heard.clear();
                    answer(c.fd);
                } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                    ::close(c.fd);
                    clients.erase(clients.begin() + qsizetype(i));
                } else if (c.heard.size() >= kRaise.size()) {
                    // A client that talks on without the word is heard no further back than the word's
                    // start that may lie in its last bytes.
                    c.heard.remove(0, c.heard.size() - (kRaise.size() - 1));
                }
            }
            if (watched[1].revents & POLLIN) {
                const int fd = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd >= 0) clients.push_back({fd, {}});
            }
        }
        for (const Client& c : clients)
            ::close(c.fd);
    }

    void answer(int fd) {
        // A quit signal not served yet counts as the quit itself: an owner stopped with a SIGTERM pending
        // and then let go runs this thread and its event loop at once, and a "done" said before the event
        // loop has begun the quit would end the later start, which finds nothing to bring to the front.
        if (quitting_ || SignalQuit::pending()) {
            sendAll(fd, kQuitting);
            return;
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [raise = onRaise_] {
                    if (raise) raise();
                },
                Qt::QueuedConnection);
        sendAll(fd, kDone);
    }

    const QString name_;
    const std::function<void()> onRaise_;
    QSemaphore ready_;
    int wake_[2] = {-1, -1};
    bool listening_ = false;
    std::atomic<bool> quitting_ = false;
};

// The listener of this process's claim, told when the quit begins.
QPointer<QThread> currentListener;

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    // No later start hears "done" from an owner that is going; then the folder is given up.
    server_.reset();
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

QString SingleInstance::runtimeLockPath(const QString& folder) {
    const QString name = serverName(folder);
    const QString lock = QFileInfo(name).fileName() + QStringLiteral(".lock");
    return QFileInfo(name).isAbsolute() ? QFileInfo(name).dir().filePath(lock) : QDir::temp().filePath(lock);
}

void SingleInstance::announceQuit() {
    if (auto* listener = static_cast<Listener*>(currentListener.data())) listener->announceQuit();
}

SingleInstance::Answer SingleInstance::askOwner(const QString& name, int answerMs) {
    sockaddr_un address;
    if (!addressOf(socketPath(name), address)) return Answer::Absent;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Answer::Absent;
    struct CloseSocket {
        int fd;
        ~CloseSocket() { ::close(fd); }
    } closeSocket{fd};
    QElapsedTimer waited;
    waited.start();
    // A full queue of connections (an owner held up, many starts at once) is tried again until the time is
    // up.
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EAGAIN || waited.elapsed() >= answerMs) return Answer::Absent;
        QThread::msleep(5);
    }
    sendAll(fd, kRaise);
    QByteArray answer;
    while (waited.elapsed() < answerMs) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, int(std::min<qint64>(kPollMs, answerMs - waited.elapsed()))) > 0) {
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) answer.append(buffer, n);
            if (answer.contains(kDone)) return Answer::Raised;
            if (answer.contains(kQuitting)) return Answer::Quitting;
            // An owner killed while it was asked.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return Answer::Absent;
        }
    }
    return Answer::Silent;
}

bool SingleInstance::listen(const QString& name, std::function<void()> onRaise) {
    auto listener = std::make_unique<Listener>(name, std::move(onRaise));
    const bool listening = listener->startListening();
    currentListener = listener.get();
    server_ = std::move(listener);
    return listening;
}

SingleInstance::Claim SingleInstance::claim(const QString& folder, std::function<void()> onRaise,
                                            Events events) {
    auto stopped = [&] { return events.stop && events.stop(); };
    QDir().mkpath(folder);
    QString lockPath = QDir(folder).filePath(lockName());
    lock_ = std::make_unique<QLockFile>(lockPath);
    // The lock is held for the whole run: only a dead owner makes it stale, never its age.
    lock_->setStaleLockTime(0);
    const QString name = serverName(folder);
    auto owner = [&] {
        listen(name, std::move(onRaise));
        return Claim::Owner;
    };
    bool stuck = false;
    for (int round = 0; round < kClaimRounds; ++round) {
        if (lock_->tryLock(0)) return owner();
        if (lock_->error() != QLockFile::LockFailedError) return Claim::Unguarded;
        const Answer answer = askOwner(name, kAnswerWithinMs);
        if (answer == Answer::Raised) return Claim::Raised;
        const Identity judged = identify(lockPath);
        if (heldByLiveProcess(lockPath, judged)) {
            // An owner quitting, or one alive that cannot answer (still starting, or stopped): the folder is
            // its until it lets go, or until it is gone.
            QElapsedTimer waited;
            waited.start();
            bool said = false;
            auto endWait = [&](Claim c) {
                if (said && events.waiting) events.waiting(false);
                return c;
            };
            for (qint64 asked = 0; waited.elapsed() < kLongestSaveMs; QThread::msleep(kPollMs)) {
                if (stopped()) return endWait(Claim::Refused);
                if (lock_->tryLock(0)) return endWait(owner());
                const Identity now = identify(lockPath);
                if (now.exists && !heldByLiveProcess(lockPath, now))
                    break; // gone without giving the folder up
                if (waited.elapsed() - asked >= kAskEveryMs) {
                    asked = waited.elapsed();
                    if (askOwner(name, kAskEveryMs) == Answer::Raised) return endWait(Claim::Raised);
                }
                if (!said && waited.elapsed() >= kSayWaitingAfterMs) {
                    said = true;
                    if (events.waiting) events.waiting(true);
                }
                QCoreApplication::processEvents();
            }
            endWait(Claim::Refused);
            if (waited.elapsed() >= kLongestSaveMs) return Claim::Refused;
            continue;
        }
        if (!judged.exists) continue;
        QString reason;
        switch (removeStale(folder, lockPath, judged, reason)) {
        case Removal::Removed:
        case Removal::Changed: break;
        case Removal::Stuck:
            if (stuck) return Claim::Refused;
            stuck = true;
            if (events.stuckLock) events.stuckLock(stuckText(lockPath, reason));
            // The folder is guarded from the user's runtime folder instead, where every start on it looks
            // once it finds the same file in the way.
            lockPath = runtimeLockPath(folder);
            lock_ = std::make_unique<QLockFile>(lockPath);
            lock_->setStaleLockTime(0);
            break;
        }
    }
    return Claim::Refused;
}
