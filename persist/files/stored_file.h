#pragma once
// Whole-file reads with a size cap and atomic writes: a write either replaces the file completely or leaves
// the old one as it was, with no temporary file left behind.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace StoredFile {

/// Settings.txt is a few hundred bytes; anything past this cap is no file of ours.
constexpr qint64 kSettingsCap = 1 << 20;
/// Memory.txt and memory files: a few kilobytes, megabytes with large matrices.
constexpr qint64 kMemoryCap = 64LL << 20;

struct ReadResult {
    enum Status { Missing, Read, Unreadable, TooLarge } status = Missing;
    QByteArray bytes;
    QString reason; // why it could not be read
};

/// The whole content of the file at path, refused when it is larger than cap bytes.
ReadResult read(const QString& path, qint64 cap);

struct WriteResult {
    bool ok = false;
    QString reason;
};

/// Replaces the file at path with bytes, atomically. A target that exists but may not be written is a
/// failure, as is any failure to create, write or commit; the old file then stays whole.
WriteResult write(const QString& path, const QByteArray& bytes);

/// Copies the file at path to copyPath, replacing an older copy. False when no copy could be made.
bool keepCopy(const QString& path, const QString& copyPath);
/// Copies the file at path to path + ".bad", replacing an older copy. False when no copy could be made.
bool keepBadCopy(const QString& path);

/// Removes from folder what a write or a copy ended by a kill left behind: the temporary files of the
/// atomic writes of the files named (name + "." + six random letters and digits) and of the copies. Any
/// other file stays, and so does a suffix that looks typed by hand (one kind of character, or a
/// capitalised word).
void removeLeftovers(const QString& folder, const QStringList& names);

/// For tests: called after each chunk of a write with the bytes written so far (it may stall the write).
void setWriteHook(std::function<void(qint64)> hook);

} // namespace StoredFile
