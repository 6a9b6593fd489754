#include "persist/files/stored_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace StoredFile {

namespace {

constexpr qint64 kChunk = 64 * 1024;

std::function<void(qint64)>& writeHook() {
    static std::function<void(qint64)> hook;
    return hook;
}

// The six characters of a temporary file's name are drawn at random from letters and digits. A suffix of one
// kind alone ("backup", "BACKUP", "201226") or a capitalised word ("Before") is more likely a copy that
// someone named by hand, and stays; about one leftover in sixty looks like that and is left too.
bool isRandomSuffix(const QString& suffix) {
    static const QRegularExpression handMade(QStringLiteral("^(?:[a-z]+|[A-Z]+|[0-9]+|[A-Z][a-z]+)$"));
    return !handMade.match(suffix).hasMatch();
}

} // namespace

ReadResult read(const QString& path, qint64 cap) {
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists()) return r;
    // A pipe, a device or a socket would hold the reading up for ever, or never end it.
    if (!info.isDir() && !info.isFile()) {
        r.status = ReadResult::Unreadable;
        r.reason = QStringLiteral("it is not a regular file");
        return r;
    }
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

bool keepCopy(const QString& path, const QString& copyPath) {
    // Reading a pipe or a device to copy it would hold the start-up up, or never end.
    if (!QFileInfo(path).isFile()) return false;
    if (QFileInfo::exists(copyPath) && !QFile::remove(copyPath)) return false;
    return QFile::copy(path, copyPath);
}

bool keepBadCopy(const QString& path) {
    return keepCopy(path, path + QStringLiteral(".bad"));
}

void removeLeftovers(const QString& folder, const QStringList& names) {
    // An atomic write names its temporary file after its target; a copy names it "qt_temp".
    QStringList stems = names;
    stems << QStringLiteral("qt_temp");
    for (QString& stem : stems)
        stem = QRegularExpression::escape(stem);
    const QRegularExpression leftover(QStringLiteral("^(?:%1)\\.([A-Za-z0-9]{6})$").arg(stems.join('|')));
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = leftover.match(name);
        if (m.hasMatch() && isRandomSuffix(m.captured(1))) dir.remove(name);
    }
}

void setWriteHook(std::function<void(qint64)> hook) {
    writeHook() = std::move(hook);
}

} // namespace StoredFile
