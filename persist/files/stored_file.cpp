#include "persist/files/stored_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace StoredFile {

namespace {

constexpr qint64 kChunk = 64 * 1024;

std::function<void(qint64)>& writeHook() {
    static std::function<void(qint64)> hook;
    return hook;
}

} // namespace

ReadResult read(const QString& path, qint64 cap) {
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists()) return r;
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        r.status = ReadResult::Unreadable;
        r.reason = info.isDir() ? QStringLiteral("it is a folder") : f.errorString();
        return r;
    }
    // Read one byte past the cap rather than trust the size, which a special file may not report.
    r.bytes = f.read(cap + 1);
    if (f.error() != QFileDevice::NoError) {
        r.status = ReadResult::Unreadable;
        r.reason = f.errorString();
        r.bytes.clear();
    } else if (r.bytes.size() > cap) {
        r.status = ReadResult::TooLarge;
        r.reason = QStringLiteral("it is larger than %1 bytes").arg(cap);
        r.bytes.clear();
    } else {
        r.status = ReadResult::Read;
    }
    return r;
}

WriteResult write(const QString& path, const QByteArray& bytes) {
    WriteResult r;
    const QFileInfo info(path);
    // A file without any write permission is read-only for everyone, root included.
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && !info.isDir() && (!info.isWritable() || !(info.permissions() & kAnyWrite))) {
        r.reason = QStringLiteral("the file is read-only");
        return r;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        r.reason = f.errorString();
        return r;
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = std::min(kChunk, bytes.size() - done);
        if (f.write(bytes.constData() + done, n) != n) {
            r.reason = f.errorString();
            f.cancelWriting();
            return r;
        }
        done += n;
        if (writeHook()) writeHook()(done);
    }
    if (!f.commit()) {
        r.reason = f.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

bool keepBadCopy(const QString& path) {
    const QString copy = path + QStringLiteral(".bad");
    if (QFileInfo::exists(copy) && !QFile::remove(copy)) return false;
    return QFile::copy(path, copy);
}

void setWriteHook(std::function<void(qint64)> hook) {
    writeHook() = std::move(hook);
}

} // namespace StoredFile
