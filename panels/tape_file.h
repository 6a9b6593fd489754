#pragma once
// The tape file: one line per tape row, keystroke text, TAB, display text, CR LF, in UTF-8; its reader, its
// writer and the tape's clipboard text.

#include "panels/cell_list.h"
#include "panels/one_line_text.h"
#include "persist/files/file_actions.h"
#include "persist/files/stored_file.h"
#include "persist/format/file_limits.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace Panels {

// The data folder's own names for the tape file and its dated copies.
using File_Actions::kTapeBackupKind;
using File_Actions::kTapeFileName;
/// The message of a tape file that could not be written.
inline constexpr char kTapeSaveError[] = "Error Saving Paper Tape content";
/// A tape file larger than this is not loaded: twice the most that the tape ever writes.
inline constexpr qint64 kTapeFileMaxBytes = FileLimits::kTapeFileCap;
/// A row read from the file keeps at most this many characters.
inline constexpr qsizetype kTapeRowMaxChars = FileLimits::kTapeRowMaxChars;

/// The bytes one row takes in the tape file.
qint64 tapeRowBytes(const TextRow& row);
/// How many of the oldest rows must go so that the rest, with newRows new rows of `adding` bytes after them,
/// keeps within tenths tenths of the tape's limits (FileLimits::kTapeMaxRows rows, FileLimits::kTapeMaxBytes
/// bytes). bytes is the file size of rows, and it is kept up to date as the rows go.
size_t rowsBeyondLimits(const std::vector<TextRow>& rows, qint64& bytes, size_t newRows, qint64 adding,
                        int tenths = 10);

/// The result of reading the tape file.
struct TapeLoad {
    std::vector<TextRow> rows;
    QString error;            // empty when the file read cleanly (or does not exist)
    qint64 bytes = 0;         // the rows' share of the file, counted as they are read
    bool rowsDropped = false; // the file holds older rows than the tape keeps, which were not read
    bool stopped = false;     // a quit was asked for while the rows were read: they are not all there
};

/// Asked every few thousand rows whether a quit waits: the reading stops when it answers true. The
/// default asks the host (JsonForm::quitWaiting); a reading on a thread of its own is given a look that
/// is safe to ask there.
using QuitLook = std::function<bool()>;

/// The rows of a tape file's bytes: a line ends at CR LF, LF or CR; the keystroke text runs to the first
/// TAB, the display text to the second; a leading byte-order mark is dropped. Bytes that are not UTF-8 set
/// the error and read as replacement characters. A line longer than kTapeRowMaxChars is cut there and ends
/// in "…", and what follows a second TAB is dropped: either sets the error, with the count of such rows;
/// control characters become blanks, as in a printed row. Only the newest rows within the tape's limits are
/// read (rowsDropped says whether older ones were passed over), and a quit asked for meanwhile stops the
/// reading (stopped).
TapeLoad parseTape(const QByteArray& bytes, const QuitLook& quitWaiting = {});
/// The file's bytes for the rows: keystroke text, TAB, display text, CR LF for each row.
QByteArray serializeTape(const std::vector<TextRow>& rows);
/// The rows as clipboard text: TAB between the columns, each row ended by "\n", so that a pasted tape is one
/// row a line in any editor.
QString tapeClipboardText(const std::vector<TextRow>& rows);

/// Reads the tape file whole. A missing file gives no rows and no error; a file too large, unreadable or
/// not UTF-8 gives the error (and the rows that could be decoded, when it was read). A file of more rows
/// than the tape keeps gives its newest rows, and the error says so.
TapeLoad loadTapeFile(const QString& path, const QuitLook& quitWaiting = {});
/// The tape file as the opening reads it: a file that could not be read whole is copied at once to a dated
/// copy beside it ("PaperData.txt.bak.<date>_<time>", the newest five kept), so that neither the quit's new
/// tape nor a kill before it can lose the part that was not shown. keep is set when that copy failed: the
/// file must then stay as it is.
struct TapeOpening {
    TapeLoad load;
    bool keep = false;
    QString copyName;   // the copy made
    QString copyReason; // why none could be made
};
TapeOpening openTapeFile(const QString& path, const QuitLook& quitWaiting = {});
/// Writes the rows atomically: on any failure the former file stays whole and the reason is returned.
StoredFile::WriteResult saveTapeFile(const QString& path, const std::vector<TextRow>& rows);

} // namespace Panels
