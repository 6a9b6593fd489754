#include "persist/files/stored_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace StoredFile {

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr int kRandomLength = 6;
constexpr int kNameAttempts = 100;
const QString kMark = QStringLiteral(".t3k-save-");
// The mark on each dated copy the calculator makes: only those are counted and dropped, never a file of the
// same name made by hand.
constexpr char kCopyAttribute[] = "user.orvane-t3k.copy";
const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
// A new file gets what the user's umask leaves of read and write for everyone, as any file created.
constexpr QFile::Permissions kNewFilePermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                   QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
constexpr mode_t kNewFileMode = 0666;

std::function<void(qint64)>& writeHook() {
    static std::function<void(qint64)> hook;
    return hook;
}

QString systemReason() {
    return qt_error_string(errno);
}

/// Writes the bytes that fill gives into a marked temporary file beside path and renames it over path.
WriteResult replace(const QString& path, const std::function<bool(QFile&, QString&)>& fill) {
    WriteResult r;
    const QFileInfo info(path);
    // A link is followed: the file it names is replaced, and the link stays.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    // A file without any write permission is read-only for everyone, root included.
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (targetInfo.exists()) {
        if (!targetInfo.isFile()) {
            r.reason = QStringLiteral("it is not a regular file");
            return r;
        }
        if (!targetInfo.isWritable() || !(targetInfo.permissions() & kAnyWrite)) {
            r.reason = QStringLiteral("the file is read-only");
            return r;
        }
    }
    const QDir dir = targetInfo.absoluteDir();
    // Where the file system allows it the bytes go to a file without a name, which a kill during the write
    // leaves nothing of; it gets its marked name only once it is whole, just before the rename.
    QFile temp;
    const int unnamed =
        ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (unnamed >= 0) {
        if (!temp.open(unnamed, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            ::close(unnamed);
    } else {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            temp.setFileName(dir.filePath(temporaryNameFor(targetInfo.fileName())));
            if (temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                          kNewFilePermissions))
                break;
            if (!temp.exists()) {
                r.reason = temp.errorString();
                return r;
            }
        }
    }
    if (!temp.isOpen()) {
        r.reason = QStringLiteral("no temporary file could be made");
        return r;
    }
    QString named = temp.fileName();
    auto fail = [&](QString reason) {
        temp.close();
        if (!named.isEmpty()) QFile::remove(named);
        r.reason = std::move(reason);
        return r;
    };
    // The file replaced keeps its permissions.
    struct stat st {};
    if (targetInfo.exists() && ::stat(QFile::encodeName(target).constData(), &st) == 0 &&
        ::fchmod(temp.handle(), st.st_mode & 07777) != 0)
        return fail(systemReason());
    QString reason;
    if (!fill(temp, reason)) return fail(reason);
    if (!temp.flush()) return fail(temp.errorString());
    // On the disk before the rename, so that a crash of the system cannot leave an empty file in its place.
    if (::fsync(temp.handle()) != 0) return fail(systemReason());
    if (named.isEmpty()) {
        const QByteArray fdPath = "/proc/self/fd/" + QByteArray::number(temp.handle());
        for (int attempt = 0; attempt < kNameAttempts && named.isEmpty(); ++attempt) {
            const QString name = dir.filePath(temporaryNameFor(targetInfo.fileName()));
            if (::linkat(AT_FDCWD, fdPath.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                named = name;
            else if (errno != EEXIST)
                return fail(systemReason());
        }
        if (named.isEmpty()) return fail(QStringLiteral("no temporary file could be made"));
    }
    temp.close();
    if (temp.error() != QFileDevice::NoError) return fail(temp.errorString());
    if (std::rename(QFile::encodeName(named).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(systemReason());
    r.ok = true;
    return r;
}

bool writeChunk(QFile& out, const char* data, qint64 n, qint64 done, QString& reason) {
    // A short write carries no error of its own: the next one says why the disk took no more.
    for (qint64 left = n; left > 0;) {
        const qint64 w = out.write(data + (n - left), left);
        if (w <= 0) {
            reason = out.error() != QFileDevice::NoError ? out.errorString() : systemReason();
            return false;
        }
        left -= w;
    }
    if (writeHook()) writeHook()(done + n);
    return true;
}

/// At most limit bytes of f. The room is the size the file reports (and one byte to see its end), so that a
/// small file never costs the cap's memory; a file that has grown since is read on until its end or the
/// limit, whichever comes first.
QByteArray readUpTo(QFile& f, qint64 reportedSize, qint64 limit) {
    QByteArray bytes;
    qint64 room = std::clamp<qint64>(reportedSize + 1, 1, limit);
    qint64 done = 0;
    for (;;) {
        bytes.resize(room);
        const qint64 n = f.read(bytes.data() + done, room - done);
        if (n <= 0) break;
        done += n;
        if (done < room) continue;
        if (room == limit) break;
        room = std::min(limit, std::max(2 * room, room + kChunk));
    }
    bytes.resize(done);
    return bytes;
}

/// The time stamp of a dated copy and its number within the same second (0 for the first).
struct Stamp {
    QString time;
    int number = 0;
    bool operator<(const Stamp& o) const { return time != o.time ? time < o.time : number < o.number; }
};

// Anchored at both ends of the name: "$" alone also matches before a last line break.
QRegularExpression datedPattern(const QString& fileName, const QString& kind) {
    return QRegularExpression(
        QStringLiteral("\\A%1\\.%2\\.(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:-([1-9]\\d{0,5}))?\\z")
            .arg(QRegularExpression::escape(fileName), QRegularExpression::escape(kind)));
}

bool markedAsCopy(const QString& path) {
    char value = 0;
    return ::lgetxattr(QFile::encodeName(path).constData(), kCopyAttribute, &value, 1) == 1 && value == '1';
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
    r.bytes = readUpTo(f, info.size(), cap + 1);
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

QString temporaryNameFor(const QString& fileName) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += QChar::fromLatin1(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return QLatin1Char('.') + fileName + kMark + suffix;
}

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether text, from `at` on, holds the characters of shape there: '9' for a digit, any other as itself.
bool matchesShape(QStringView text, qsizetype at, QStringView shape) {
    if (text.size() - at < shape.size()) return false;
    for (qsizetype i = 0; i < shape.size(); ++i)
        if (shape[i] == u'9' ? !isAsciiDigit(text[at + i]) : text[at + i] != shape[i]) return false;
    return true;
}

// What may lie between an own name and the mark: nothing, or a dated copy's kind and time stamp and, after
// the first copy of a second, its number (".bad.2026-12-27_08-05-13-2").
bool isCopyPart(QStringView part) {
    if (part.isEmpty()) return true;
    if (!part.startsWith(u".bad.") && !part.startsWith(u".bak.")) return false;
    constexpr qsizetype kKindLength = 5;
    const QStringView stamp = u"9999-99-99_99-99-99";
    if (!matchesShape(part, kKindLength, stamp)) return false;
    const QStringView number = part.sliced(kKindLength + stamp.size());
    if (number.isEmpty()) return true;
    return number.size() > 1 && number[0] == u'-' &&
           std::all_of(number.begin() + 1, number.end(), isAsciiDigit);
}

bool isAsciiLetterOrDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

bool isTemporaryName(const QString& fileName, const QStringList& ownNames) {
    // A dot, one of the own names, perhaps a dated copy's part, then the mark and exactly the characters
    // the writer uses, and nothing before or after. Matched by hand: the start-up asks this of every file
    // in the data folder, and a pattern would be compiled for each.
    const QStringView name(fileName);
    const qsizetype tail = kMark.size() + kRandomLength;
    if (name.size() < 1 + tail || !name.startsWith(u'.')) return false;
    const QStringView random = name.last(kRandomLength);
    if (!name.chopped(kRandomLength).endsWith(kMark) ||
        !std::all_of(random.begin(), random.end(), isAsciiLetterOrDigit))
        return false;
    const QStringView before = name.sliced(1, name.size() - 1 - tail);
    for (const QString& own : ownNames)
        if (before.startsWith(own) && isCopyPart(before.sliced(own.size()))) return true;
    return false;
}

WriteResult write(const QString& path, const QByteArray& bytes) {
    return replace(path, [&](QFile& out, QString& reason) {
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 n = std::min(kChunk, bytes.size() - done);
            if (!writeChunk(out, bytes.constData() + done, n, done, reason)) return false;
            done += n;
        }
        return true;
    });
}

namespace {

WriteResult copyFile(const QString& path, const QString& copyPath, bool markAsCopy) {
    WriteResult r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.reason = QStringLiteral("it does not exist");
        return r;
    }
    // A device or a pipe has no bytes of its own to keep, and reading one may never end.
    if (!info.isFile()) {
        r.reason = QStringLiteral("it is not a regular file");
        return r;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        r.reason = in.errorString();
        return r;
    }
    const qint64 size = info.size();
    return replace(copyPath, [&](QFile& out, QString& reason) {
        QByteArray chunk;
        qint64 done = 0;
        while (!(chunk = in.read(kChunk)).isEmpty()) {
            if (!writeChunk(out, chunk.constData(), chunk.size(), done, reason)) return false;
            done += chunk.size();
        }
        if (in.error() != QFileDevice::NoError) {
            reason = in.errorString();
            return false;
        }
        if (done != size || QFileInfo(path).size() != size) {
            reason = QStringLiteral("the file changed while it was copied");
            return false;
        }
        // Before the copy gets its name: a copy is either marked as the calculator's or not there. Where
        // the file system keeps no such marks the copy is made unmarked, and is then never dropped.
        if (markAsCopy) ::fsetxattr(out.handle(), kCopyAttribute, "1", 1, 0);
        return true;
    });
}

} // namespace

WriteResult copy(const QString& path, const QString& copyPath) {
    return copyFile(path, copyPath, false);
}

QStringList datedCopies(const QString& folder, const QString& fileName, const QString& kind) {
    const QRegularExpression pattern = datedPattern(fileName, kind);
    std::vector<std::pair<Stamp, QString>> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || !QDateTime::fromString(m.captured(1), kStampFormat).isValid()) continue;
        if (markedAsCopy(dir.filePath(name))) found.push_back({{m.captured(1), m.captured(2).toInt()}, name});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    for (const auto& f : found)
        names << f.second;
    return names;
}

KeptCopy keepDatedCopy(const QString& path, const QString& kind) {
    KeptCopy kept;
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    const QString base =
        info.fileName() + '.' + kind + '.' + QDateTime::currentDateTime().toString(kStampFormat);
    // Several copies within one second are numbered after the last one of that second, so that the names
    // keep their order even once older ones have been dropped.
    int last = 0;
    const QRegularExpression pattern = datedPattern(info.fileName(), kind);
    for (const QString& name : datedCopies(dir.path(), info.fileName(), kind)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (base.endsWith(m.captured(1)))
            last = std::max(last, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt());
    }
    kept.name = last == 0 ? base : base + '-' + QString::number(last + 1);
    for (int n = last + 2;
         QFileInfo::exists(dir.filePath(kept.name)) || QFileInfo(dir.filePath(kept.name)).isSymLink(); ++n)
        kept.name = base + '-' + QString::number(n);
    const WriteResult copied = copyFile(path, dir.filePath(kept.name), true);
    kept.ok = copied.ok;
    kept.reason = copied.reason;
    if (!kept.ok) return kept;
    QStringList copies = datedCopies(dir.path(), info.fileName(), kind);
    while (copies.size() > kKeptCopies)
        dir.remove(copies.takeFirst());
    return kept;
}

void removeLeftovers(const QString& folder, const QStringList& ownNames) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporaryName(name, ownNames)) dir.remove(name);
}

void setWriteHook(std::function<void(qint64)> hook) {
    writeHook() = std::move(hook);
}

} // namespace StoredFile
