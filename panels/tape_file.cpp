#include "panels/tape_file.h"

#include "persist/format/json_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace Panels {

namespace {
constexpr char16_t kTab = u'\t';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char16_t kEllipsis = u'\u2026';

/// The row of one line; `longer` when the line went on past what was decoded of it. dropped is set when
/// the row does not hold all of the line.
TextRow rowOfLine(QStringView line, bool longer, bool& dropped) {
    bool cut = longer;
    if (line.size() > kTapeRowMaxChars) {
        qsizetype keep = kTapeRowMaxChars - 1;
        if (line[keep - 1].isHighSurrogate()) --keep; // never split a character in two
        line = line.left(keep);
        cut = true;
    }
    const qsizetype t1 = line.indexOf(kTab);
    const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(kTab, t1 + 1);
    QString keys = (t1 < 0 ? line : line.left(t1)).toString();
    QString display =
        t1 < 0 ? QString() : (t2 < 0 ? line.mid(t1 + 1) : line.mid(t1 + 1, t2 - t1 - 1)).toString();
    // The cut shows at the end of the text it fell in; what follows a second TAB is dropped anyway.
    if (cut && t2 < 0) (t1 < 0 ? keys : display) += kEllipsis;
    dropped = cut || t2 >= 0;
    return {oneLineText(std::move(keys)), oneLineText(std::move(display))};
}

/// The UTF-8 length of a text, without building it.
qint64 utf8Bytes(const QString& text) {
    qint64 n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : c.isSurrogate() ? 2 : 3; // a surrogate pair is 4 bytes
    }
    return n;
}

constexpr qint64 kRowEndBytes = 3; // TAB, CR, LF
} // namespace

qint64 tapeRowBytes(const TextRow& row) {
    return utf8Bytes(row.c0) + utf8Bytes(row.c1) + kRowEndBytes;
}

size_t rowsBeyondLimits(const std::vector<TextRow>& rows, qint64& bytes, size_t newRows, qint64 adding,
                        int tenths) {
    const size_t maxRows = size_t(FileLimits::kTapeMaxRows / 10 * tenths);
    const qint64 maxBytes = FileLimits::kTapeMaxBytes / 10 * tenths;
    size_t drop = 0;
    while (drop < rows.size() && (rows.size() - drop + newRows > maxRows || bytes + adding > maxBytes))
        bytes -= tapeRowBytes(rows[drop++]);
    return drop;
}

namespace {
/// Keeps the newest rows within the tape's limits and counts the bytes of those kept; false when some had
/// to go.
bool keepNewest(TapeLoad& load) {
    load.bytes = 0;
    for (const TextRow& r : load.rows)
        load.bytes += tapeRowBytes(r);
    return !load.rowsDropped;
}
} // namespace

TapeLoad parseTape(const QByteArray& bytes) {
    TapeLoad out;
    QByteArrayView data(bytes);
    if (data.startsWith(kBom)) data = data.sliced(sizeof(kBom) - 1);
    // From the newest line back, and only as much of a line as a row keeps: the tape keeps its newest rows,
    // so the lines before those are never decoded, and a file of millions of rows, or of one enormous line,
    // costs what is kept, never its whole text at once.
    constexpr qsizetype kMaxUtf8Bytes = 4; // of one character
    constexpr int kRowsBetweenQuitLooks = 1 << 14;
    const qsizetype decodedAtMost = kTapeRowMaxChars * kMaxUtf8Bytes;
    auto isLineEnd = [&](qsizetype at) { return data[at] == '\r' || data[at] == '\n'; };
    int cutRows = 0;
    bool notUtf8 = false;
    qint64 keptBytes = 0;
    // The end of the last line: a line end at the very end ends it, and starts no row of its own.
    qsizetype end = data.size();
    if (end > 0 && isLineEnd(end - 1)) end -= end >= 2 && data.sliced(end - 2, 2) == "\r\n" ? 2 : 1;
    for (bool first = data.isEmpty(); !first;) {
        qsizetype start = end;
        while (start > 0 && !isLineEnd(start - 1))
            --start;
        first = start == 0;
        QByteArrayView line = data.sliced(start, end - start);
        const bool longer = line.size() > decodedAtMost;
        if (longer) {
            qsizetype keep = decodedAtMost;
            while (keep > 0 && (static_cast<uchar>(line[keep]) & 0xC0) == 0x80) // not inside a character
                --keep;
            line = line.first(keep);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        bool dropped = false;
        const QString text = utf8.decode(line);
        TextRow row = rowOfLine(text, longer, dropped);
        const qint64 rowBytes = tapeRowBytes(row);
        // The newest rows within the tape's limits, as rowsBeyondLimits leaves them.
        if (qint64(out.rows.size()) + 1 > FileLimits::kTapeMaxRows ||
            keptBytes + rowBytes > FileLimits::kTapeMaxBytes) {
            out.rowsDropped = true;
            break;
        }
        notUtf8 = notUtf8 || utf8.hasError();
        cutRows += dropped ? 1 : 0;
        keptBytes += rowBytes;
        out.rows.push_back(std::move(row));
        if (out.rows.size() % kRowsBetweenQuitLooks == 0 && JsonForm::quitWaiting()) {
            out.stopped = true;
            break;
        }
        // The line end before this line: CR LF, or a CR or an LF alone.
        end = start - 1;
        if (end > 0 && data[end] == '\n' && data[end - 1] == '\r') --end;
    }
    std::reverse(out.rows.begin(), out.rows.end());
    if (notUtf8)
        out.error = QStringLiteral("the file is not UTF-8 text");
    else if (cutRows > 0)
        out.error =
            (cutRows == 1 ? QStringLiteral("one of its rows was cut")
                          : QStringLiteral("%1 of its rows were cut").arg(cutRows)) +
            QStringLiteral(": a row keeps at most %1 characters and two columns").arg(kTapeRowMaxChars);
    return out;
}

QByteArray serializeTape(const std::vector<TextRow>& rows) {
    QString text;
    for (const auto& r : rows) {
        text += r.c0;
        text += kTab;
        text += r.c1;
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString tapeClipboardText(const std::vector<TextRow>& rows) {
    QString text;
    for (const auto& r : rows) {
        text += r.c0;
        text += kTab;
        text += r.c1;
        text += kLf;
    }
    return text;
}

TapeLoad loadTapeFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (!info.isFile()) return {{}, QStringLiteral("it is not a file")};
    if (info.size() > kTapeFileMaxBytes) return {{}, QStringLiteral("the file is too large")};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {{}, f.errorString()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() != info.size()) return {{}, f.errorString()};
    TapeLoad load = parseTape(bytes);
    if (!keepNewest(load) && load.error.isEmpty())
        load.error = QStringLiteral("it holds more than the tape keeps, %1 rows or %2 bytes; its newest rows "
                                    "are shown")
                         .arg(FileLimits::kTapeMaxRows)
                         .arg(FileLimits::kTapeMaxBytes);
    return load;
}

TapeOpening openTapeFile(const QString& path) {
    TapeOpening out;
    out.load = loadTapeFile(path);
    if (out.load.error.isEmpty() || out.load.stopped) return out;
    const StoredFile::KeptCopy kept = StoredFile::keepDatedCopy(path, QString::fromLatin1(kTapeBackupKind));
    out.keep = !kept.ok;
    out.copyName = kept.name;
    out.copyReason = kept.reason;
    return out;
}

StoredFile::WriteResult saveTapeFile(const QString& path, const std::vector<TextRow>& rows) {
    return StoredFile::write(path, serializeTape(rows));
}

} // namespace Panels
