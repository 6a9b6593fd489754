#pragma once
// Whole-file reads with a size cap, atomic writes and byte-identical copies: a write either replaces the file
// completely or leaves the old one as it was. Its temporary file carries a mark that no person types, so
// that the start-up clean-up removes what a killed write left and nothing else.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace StoredFile {

struct ReadResult {
    enum Status { Missing, Read, Unreadable, TooLarge } status = Missing;
    QByteArray bytes;
    QString reason; // why it could not be read
};

/// The whole content of the file at path, refused when it is larger than cap bytes.
ReadResult read(const QString& path, qint64 cap);

struct WriteResult {
    bool ok = false;
    QString reason; // the system's reason for a failure
};

/// The name of a write's temporary file in the target's folder: hidden, the target's name, the mark and six
/// random letters and digits (".Memory.txt.t3k-save-Ab12Cd").
QString temporaryNameFor(const QString& fileName);
/// True for a name that temporaryNameFor gives for one of ownNames or for a dated copy of one.
bool isTemporaryName(const QString& fileName, const QStringList& ownNames);

/// Replaces the file at path with bytes, atomically: the bytes go to a temporary file beside the target,
/// are flushed to the disk, and the temporary file is renamed over the target. A target that exists keeps
/// its permissions; a new one gets those of any file the application creates. A target that exists but may
/// not be written is a failure, as is any failure to create, write or rename; the old file then stays whole
/// and no temporary file is left.
WriteResult write(const QString& path, const QByteArray& bytes);

/// Copies the file at path to copyPath, written as write() writes, so that the copy is byte-identical or not
/// made at all. Only a regular file is copied (a device, a pipe or a socket is not, nor a link to one).
WriteResult copy(const QString& path, const QString& copyPath);

/// A dated copy: "<name>.<kind>.<date>_<time>" beside the file, e.g. "Memory.txt.bad.2026-12-27_08-05-13".
struct KeptCopy {
    bool ok = false;
    QString name;   // the copy's file name
    QString reason; // why no copy was made
};
/// How many dated copies of one kind a file keeps; the oldest go once a new one is made.
constexpr int kKeptCopies = 5;
/// Copies the file at path to a new dated copy of kind ("bad", "bak"), marked as the calculator's with an
/// extended attribute, and then drops the oldest marked copies of that kind beyond kKeptCopies. A file made
/// by hand is never touched, whatever its name.
KeptCopy keepDatedCopy(const QString& path, const QString& kind);
/// The dated copies of kind of the file name in folder that the calculator made, oldest first: the name's
/// date and time must be real ones.
QStringList datedCopies(const QString& folder, const QString& fileName, const QString& kind);

/// Removes from folder what a write or a copy ended by a kill left behind: the temporary files of ownNames
/// and of their dated copies. No other file is touched.
void removeLeftovers(const QString& folder, const QStringList& ownNames);

/// For tests: called after each chunk of a write with the bytes written so far (it may stall the write).
void setWriteHook(std::function<void(qint64)> hook);

} // namespace StoredFile
