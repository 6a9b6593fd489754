#include "panels/tape_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Panels {

namespace {
constexpr char16_t kTab = u'\t';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char16_t kEllipsis = u'\u2026';

TextRow rowOfLine(QStringView line) {
    bool cut = false;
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
    const size_t drop = rowsBeyondLimits(load.rows, load.bytes, 0, 0);
    load.rows.erase(load.rows.begin(), load.rows.begin() + static_cast<std::ptrdiff_t>(drop));
    return drop == 0;
}
} // namespace

TapeLoad parseTape(const QByteArray& bytes) {
    TapeLoad out;
    QByteArrayView data(bytes);
    if (data.startsWith(kBom)) data = data.sliced(sizeof(kBom) - 1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError()) out.error = QStringLiteral("the file is not UTF-8 text");
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != kCr && all[end] != kLf)
            ++end;
        out.rows.push_back(rowOfLine(all.sliced(start, end - start)));
        if (end < all.size() && all[end] == kCr && end + 1 < all.size() && all[end + 1] == kLf) ++end;
        start = end + 1;
    }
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
    if (out.load.error.isEmpty()) return out;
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
