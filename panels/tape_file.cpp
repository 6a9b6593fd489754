#include "panels/tape_file.h"

#include "persist/format/json_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace Panels {

namespace {
constexpr char16_t kTab = u'\t';
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char16_t kEllipsis = u'\u2026';
constexpr qint64 kRowEndBytes = 3; // TAB, CR, LF

/// The UTF-8 length of one UTF-16 unit: a surrogate is half of a 4-byte character.
constexpr qint64 utf8BytesOf(char16_t u) {
    return u < 0x80 ? 1 : u < 0x800 ? 2 : (u >= 0xD800 && u <= 0xDFFF) ? 2 : 3;
}

/// One column's text as a row keeps it: control characters as blanks, "…" after it when `cut`. Its UTF-8
/// length is added to bytes as it is copied, so that no row is read twice to count it.
QString columnText(QStringView part, bool cut, qint64& bytes) {
    if (part.isEmpty() && !cut) return {};
    QString text(part.size() + (cut ? 1 : 0), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    for (const QChar c : part) {
        const char16_t u = isControlChar(c.unicode()) ? u' ' : c.unicode();
        bytes += utf8BytesOf(u);
        *to++ = u;
    }
    if (cut) {
        *to = kEllipsis;
        bytes += utf8BytesOf(kEllipsis);
    }
    return text;
}

/// The row of one line; `longer` when the line went on past what was decoded of it. dropped is set when
/// the row does not hold all of the line; bytes gets the row's share of the file.
TextRow rowOfLine(QStringView line, bool longer, bool& dropped, qint64& bytes) {
    bool cut = longer;
    if (line.size() > kTapeRowMaxChars) {
        qsizetype keep = kTapeRowMaxChars - 1;
        if (line[keep - 1].isHighSurrogate()) --keep; // never split a character in two
        line = line.left(keep);
        cut = true;
    }
    const qsizetype t1 = line.indexOf(kTab);
    const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(kTab, t1 + 1);
    const QStringView keys = t1 < 0 ? line : line.left(t1);
    const QStringView display =
        t1 < 0 ? QStringView() : (t2 < 0 ? line.mid(t1 + 1) : line.mid(t1 + 1, t2 - t1 - 1));
    // The cut shows at the end of the text it fell in; what follows a second TAB is dropped anyway.
    const bool ellipsis = cut && t2 < 0;
    dropped = cut || t2 >= 0;
    bytes = kRowEndBytes;
    return {columnText(keys, ellipsis && t1 < 0, bytes), columnText(display, ellipsis && t1 >= 0, bytes)};
}

/// The UTF-16 of bytes into units (kept from line to line, so that its room is made once) when the bytes
/// are well-formed UTF-8 throughout; false at the first that is not, and the line is then decoded by Qt's
/// decoder, whose replacement characters stay as they always were.
bool decodeUtf8(QByteArrayView bytes, std::u16string& units) {
    units.resize(size_t(bytes.size())); // never more units than bytes
    char16_t* to = units.data();
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = at + bytes.size();
    auto follows = [&](int n, uchar low, uchar high) {
        if (end - at <= n) return false;
        if (at[1] < low || at[1] > high) return false;
        for (int i = 2; i <= n; ++i)
            if ((at[i] & 0xC0) != 0x80) return false;
        return true;
    };
    while (at < end) {
        const uchar b = *at;
        if (b < 0x80) {
            *to++ = b;
            ++at;
        } else if (b >= 0xC2 && b <= 0xDF && follows(1, 0x80, 0xBF)) {
            *to++ = char16_t((b & 0x1F) << 6 | (at[1] & 0x3F));
            at += 2;
        } else if (b >= 0xE0 && b <= 0xEF && follows(2, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF)) {
            // (neither an overlong form nor a surrogate: those are not UTF-8)
            *to++ = char16_t((b & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
            at += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && follows(3, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF)) {
            const char32_t c = char32_t(b & 0x07) << 18 | char32_t(at[1] & 0x3F) << 12 |
                               char32_t(at[2] & 0x3F) << 6 | (at[3] & 0x3F);
            *to++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
            *to++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            at += 4;
        } else {
            return false;
        }
    }
    units.resize(size_t(to - units.data()));
    return true;
}

qint64 utf8Bytes(const QString& text) {
    qint64 n = 0;
    for (const QChar c : text)
        n += utf8BytesOf(c.unicode());
    return n;
}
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
/// The start of the line that ends at end: just after the line end before it, or begin. beyondAscii tells
/// whether any of the line's bytes is not ASCII.
const char* lineStart(const char* begin, const char* end, bool& beyondAscii) {
    unsigned high = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: a tape's lines are some tens of bytes.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - begin >= 16; end -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const unsigned ends =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        const unsigned highs = unsigned(_mm_movemask_epi8(v));
        if (ends != 0) {
            const int last = 31 - __builtin_clz(ends); // the line end nearest to end
            beyondAscii = (high | highs >> (last + 1)) != 0;
            return end - 16 + last + 1;
        }
        high |= highs;
    }
#endif
    for (; end > begin && end[-1] != '\r' && end[-1] != '\n'; --end)
        high |= static_cast<uchar>(end[-1]) & 0x80u;
    beyondAscii = high != 0;
    return end;
}

/// ASCII bytes widened to UTF-16 at to, each control character as a blank.
void widenAscii(QByteArrayView part, char16_t* to) {
    const char* from = part.data();
    const char* const end = from + part.size();
#ifdef __SSE2__
    // Sixteen characters at a time: ASCII bytes compare as signed, so a control character is one below a
    // blank or DEL.
    const __m128i blank = _mm_set1_epi8(' '), del = _mm_set1_epi8(0x7F), zero = _mm_setzero_si128();
    for (; end - from >= 16; from += 16, to += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i control = _mm_or_si128(_mm_cmplt_epi8(v, blank), _mm_cmpeq_epi8(v, del));
        v = _mm_or_si128(_mm_and_si128(control, blank), _mm_andnot_si128(control, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; from < end; ++from)
        *to++ = isControlChar(char16_t(*from)) ? u' ' : char16_t(*from);
}

QString asciiColumn(QByteArrayView part) {
    if (part.isEmpty()) return {};
    QString text(part.size(), Qt::Uninitialized);
    widenAscii(part, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

/// Both columns of a row of ASCII bytes, in one block of memory where each text ends in a null as a string's
/// does: one allocation a row instead of two, which was most of what reading a long tape cost. The two
/// strings hold the block as two copies of one string would, so that a change to either copies it first.
TextRow asciiRow(QByteArrayView keys, QByteArrayView display) {
    if (keys.isEmpty() || display.isEmpty()) return {asciiColumn(keys), asciiColumn(display)};
    auto [block, units] = QTypedArrayData<char16_t>::allocate(keys.size() + 1 + display.size() + 1);
    if (!block) throw std::bad_alloc();
    char16_t* const second = units + keys.size() + 1;
    widenAscii(keys, units);
    units[keys.size()] = u'\0';
    widenAscii(display, second);
    second[display.size()] = u'\0';
    block->ref(); // the second string's share
    return {QString(QString::DataPointer(block, units, keys.size())),
            QString(QString::DataPointer(block, second, display.size()))};
}

/// The row of a line of ASCII bytes no longer than a row keeps: the columns are widened as they are, each
/// control character as a blank, and the row's share of the file is its bytes.
TextRow rowOfAsciiLine(QByteArrayView line, bool& dropped, qint64& bytes) {
    auto tabFrom = [&](qsizetype from) -> qsizetype {
        const void* tab = std::memchr(line.data() + from, '\t', size_t(line.size() - from));
        return tab ? static_cast<const char*>(tab) - line.data() : -1;
    };
    const qsizetype t1 = tabFrom(0);
    const qsizetype t2 = t1 < 0 ? -1 : tabFrom(t1 + 1);
    const QByteArrayView keys = t1 < 0 ? line : line.first(t1);
    const QByteArrayView display =
        t1 < 0 ? QByteArrayView() : (t2 < 0 ? line.sliced(t1 + 1) : line.sliced(t1 + 1, t2 - t1 - 1));
    dropped = t2 >= 0;
    bytes = kRowEndBytes + keys.size() + display.size();
    return asciiRow(keys, display);
}

/// The row of any line: decoded here when it is UTF-8 throughout, else by Qt's decoder (lineNotUtf8 says
/// whether that found bytes that are not); only as much of a very long line is decoded as a row keeps.
TextRow rowOfBytes(QByteArrayView line, std::u16string& units, bool& lineNotUtf8, bool& dropped,
                   qint64& bytes) {
    constexpr qsizetype kMaxUtf8Bytes = 4; // of one character
    constexpr qsizetype decodedAtMost = kTapeRowMaxChars * kMaxUtf8Bytes;
    const bool longer = line.size() > decodedAtMost;
    if (longer) {
        qsizetype keep = decodedAtMost;
        while (keep > 0 && (static_cast<uchar>(line[keep]) & 0xC0) == 0x80) // not inside a character
            --keep;
        line = line.first(keep);
    }
    // A line of its own drops a leading byte-order mark, as Qt's decoder of one line would.
    const QByteArrayView unmarked = line.startsWith(kBom) ? line.sliced(sizeof(kBom) - 1) : line;
    QString replaced;
    QStringView text;
    if (decodeUtf8(unmarked, units)) {
        text = QStringView(units.data(), qsizetype(units.size()));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        replaced = utf8.decode(line);
        lineNotUtf8 = utf8.hasError();
        text = replaced;
    }
    return rowOfLine(text, longer, dropped, bytes);
}

} // namespace

TapeLoad parseTape(const QByteArray& bytes, const QuitLook& quitWaiting) {
    TapeLoad out;
    const QuitLook& quitLook = quitWaiting ? quitWaiting : JsonForm::quitWaiting;
    QByteArrayView data(bytes);
    if (data.startsWith(kBom)) data = data.sliced(sizeof(kBom) - 1);
    // From the newest line back, and only as much of a line as a row keeps: the tape keeps its newest rows,
    // so the lines before those are never decoded, and a file of millions of rows, or of one enormous line,
    // costs what is kept, never its whole text at once.
    constexpr int kRowsBetweenQuitLooks = 1 << 14;
    auto isLineEnd = [&](qsizetype at) { return data[at] == '\r' || data[at] == '\n'; };
    int cutRows = 0;
    bool notUtf8 = false;
    qint64 keptBytes = 0;
    std::u16string units; // one line's text, its room made once for all the lines
    // The end of the last line: a line end at the very end ends it, and starts no row of its own.
    qsizetype end = data.size();
    if (end > 0 && isLineEnd(end - 1)) end -= end >= 2 && data.sliced(end - 2, 2) == "\r\n" ? 2 : 1;
    for (bool first = data.isEmpty(); !first;) {
        bool beyondAscii = false;
        const qsizetype start = lineStart(data.data(), data.data() + end, beyondAscii) - data.data();
        first = start == 0;
        QByteArrayView line = data.sliced(start, end - start);
        bool dropped = false;
        qint64 rowBytes = 0;
        bool lineNotUtf8 = false;
        TextRow row;
        if (!beyondAscii && line.size() <= kTapeRowMaxChars)
            row = rowOfAsciiLine(line, dropped, rowBytes); // most rows: one byte a character, never cut
        else
            row = rowOfBytes(line, units, lineNotUtf8, dropped, rowBytes);
        // The newest rows within the tape's limits, as rowsBeyondLimits leaves them.
        if (qint64(out.rows.size()) + 1 > FileLimits::kTapeMaxRows ||
            keptBytes + rowBytes > FileLimits::kTapeMaxBytes) {
            out.rowsDropped = true;
            break;
        }
        notUtf8 = notUtf8 || lineNotUtf8;
        cutRows += dropped ? 1 : 0;
        keptBytes += rowBytes;
        out.rows.push_back(std::move(row));
        if (out.rows.size() % kRowsBetweenQuitLooks == 0 && quitLook()) {
            out.stopped = true;
            break;
        }
        // The line end before this line: CR LF, or a CR or an LF alone.
        end = start - 1;
        if (end > 0 && data[end] == '\n' && data[end - 1] == '\r') --end;
    }
    std::reverse(out.rows.begin(), out.rows.end());
    out.bytes = keptBytes;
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

TapeLoad loadTapeFile(const QString& path, const QuitLook& quitWaiting) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (!info.isFile()) return {{}, QStringLiteral("it is not a file")};
    if (info.size() > kTapeFileMaxBytes) return {{}, QStringLiteral("the file is too large")};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {{}, f.errorString()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() != info.size()) return {{}, f.errorString()};
    TapeLoad load = parseTape(bytes, quitWaiting);
    if (load.rowsDropped && load.error.isEmpty())
        load.error = QStringLiteral("it holds more than the tape keeps, %1 rows or %2 bytes; its newest rows "
                                    "are shown")
                         .arg(FileLimits::kTapeMaxRows)
                         .arg(FileLimits::kTapeMaxBytes);
    return load;
}

TapeOpening openTapeFile(const QString& path, const QuitLook& quitWaiting) {
    TapeOpening out;
    out.load = loadTapeFile(path, quitWaiting);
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
