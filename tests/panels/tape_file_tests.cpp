#include "panels/tape_file.h"

#include "persist/files/stored_file.h"
#include "tests/support/recorder_host.h"
#include "tests/support/test_size.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <random>

namespace {

using Panels::TextRow;

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(TapeFile, ReaderSplitsLinesAndColumns) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<TextRow> rows;
    } cases[] = {
        {"empty file", "", {}},
        {"no tab", "abc\r\n", {{"abc", ""}}},
        {"only a tab", "\t\r\n", {{"", ""}}},
        {"LF alone", "1\t+1.0000\n2\t+2.0000\n", {{"1", "+1.0000"}, {"2", "+2.0000"}}},
        {"CR alone", "1\tx\r2\ty\r", {{"1", "x"}, {"2", "y"}}},
        {"empty line inside", "a\tb\r\n\r\nc\td\r\n", {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"no line end at the end", "a\tb", {{"a", "b"}}},
        {"byte-order mark dropped", "\xEF\xBB\xBFk\td\r\n", {{"k", "d"}}},
        {"UTF-8 text",
         "\xE2\x86\x91R\t\xE2\x80\xA2\r\n",
         {{QStringLiteral("\u2191R"), QStringLiteral("\u2022")}}},
        // An edited file's control characters would show as boxes and reach the clipboard.
        {"control characters become blanks",
         QByteArray("E\x1b"
                    "S\x07"
                    "C\tN\x00"
                    "U\x7f"
                    "L\r\n",
                    13),
         {{"E S C", "N U L"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Panels::TapeLoad load = Panels::parseTape(c.bytes);
        EXPECT_EQ(load.rows, c.rows);
        EXPECT_TRUE(load.error.isEmpty());
    }
}

TEST(TapeFile, BytesThatAreNotUtf8AreAnError) {
    const Panels::TapeLoad load = Panels::parseTape("ok\tyes\r\nbad\xFF\tno\r\n");
    EXPECT_FALSE(load.error.isEmpty());
    ASSERT_EQ(load.rows.size(), 2u);
    EXPECT_EQ(load.rows[0], (TextRow{"ok", "yes"}));
}

TEST(TapeFile, WriterAndReaderGiveBackTheRows) {
    const std::vector<TextRow> rows{{"[ENTER]", "+1.0000"}, {"", ""}, {"X = +5.0000", "L"}};
    const QByteArray bytes = Panels::serializeTape(rows);
    EXPECT_EQ(bytes, QByteArray("[ENTER]\t+1.0000\r\n\t\r\nX = +5.0000\tL\r\n"));
    EXPECT_EQ(Panels::parseTape(bytes).rows, rows);
    EXPECT_TRUE(Panels::serializeTape({}).isEmpty());
}

// The two texts of a row read from the file may share one block of memory: each still ends where it ends,
// for readers of its null-ended form too, and a change to one, or to one left alone when the other is gone,
// leaves the other as it was.
TEST(TapeFile, TheTextsOfARowReadStayApartThroughChanges) {
    const QByteArray line("[ f ][ LBL ] [ A ]\t+1.0000\r\n");
    const struct {
        const char* name;
        std::function<void(TextRow&)> change;
        TextRow expected;
    } cases[] = {
        {"nothing", [](TextRow&) {}, {"[ f ][ LBL ] [ A ]", "+1.0000"}},
        {"keys appended to", [](TextRow& r) { r.c0 += "[ B ]"; }, {"[ f ][ LBL ] [ A ][ B ]", "+1.0000"}},
        {"display prepended to", [](TextRow& r) { r.c1.prepend("X"); }, {"[ f ][ LBL ] [ A ]", "X+1.0000"}},
        {"keys written over", [](TextRow& r) { r.c0[0] = u'('; }, {"( f ][ LBL ] [ A ]", "+1.0000"}},
        {"keys gone, display prepended to",
         [](TextRow& r) {
             r.c0 = QString();
             r.c1.prepend(QString(30, u'y'));
         },
         {"", QString(30, u'y') + "+1.0000"}},
        {"display gone, keys appended to",
         [](TextRow& r) {
             r.c1 = QString();
             r.c0.append(QString(30, u'z'));
         },
         {"[ f ][ LBL ] [ A ]" + QString(30, u'z'), ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextRow> rows = Panels::parseTape(line + line).rows;
        ASSERT_EQ(rows.size(), 2u);
        c.change(rows[0]);
        EXPECT_EQ(rows[0], c.expected);
        EXPECT_EQ(rows[1], (TextRow{"[ f ][ LBL ] [ A ]", "+1.0000"})) << "the other row";
        for (const QString& text : {rows[0].c0, rows[0].c1, rows[1].c0, rows[1].c1})
            EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.utf16())), text)
                << "ends in a null where it ends";
    }
}

// Rows of every kind of character, as the tape holds them (each control character already a blank), come
// back from their file as they went, with the bytes the reading counts being the file's: ASCII rows and
// the rest are read by different paths.
TEST(TapeFile, RandomRowsComeBackFromTheirFile) {
    const char16_t* pieces[] = {u"a",      u"Z",      u"7",      u" ",      u"[ f ]",  u"\t",
                                u"\r",     u"\n",     u"\x01",   u"\x7f",   u"\u0085", u"\u00e9",
                                u"\u2191", u"\u2026", u"\ufeff", u"\ufffe", u"\uffff", u"\U0001F600"};
    std::mt19937 rng(36);
    auto text = [&] {
        QString t;
        for (int n = int(rng() % 12); n > 0; --n)
            t += QString::fromUtf16(pieces[rng() % std::size(pieces)]);
        return Panels::oneLineText(t);
    };
    for (int round = 0, rounds = TestSize::rounds(20000, 2000); round < rounds; ++round) {
        std::vector<TextRow> rows(rng() % 6);
        for (TextRow& r : rows)
            r = {text(), text()};
        const QByteArray bytes = Panels::serializeTape(rows);
        const Panels::TapeLoad load = Panels::parseTape(bytes);
        ASSERT_EQ(load.rows, rows) << bytes.toHex().toStdString();
        ASSERT_TRUE(load.error.isEmpty()) << bytes.toHex().toStdString();
        ASSERT_EQ(load.bytes, bytes.size()) << bytes.toHex().toStdString();
    }
}

// A line of any bytes reads as Qt's UTF-8 decoder reads it (a byte-order mark at its start dropped,
// replacement characters where it is not UTF-8), with control characters as blanks, and is an error
// exactly where the decoder finds one.
TEST(TapeFile, ALineOfAnyBytesReadsAsTheUtf8DecoderReadsIt) {
    const char* pieces[] = {"a",
                            "\x01",
                            "\x7f",
                            "\xC3\xA9",
                            "\xC2\x85",
                            "\xE2\x86\x91",
                            "\xEF\xBB\xBF",
                            "\xF0\x9F\x98\x80",
                            "\xC0\x80",
                            "\xE0\x80\x80",
                            "\xED\xA0\x80",
                            "\xF4\x90\x80\x80",
                            "\xF8\x88\x80\x80\x80",
                            "\x80",
                            "\xC3",
                            "\xE2\x86",
                            "\xF0\x9F\x98",
                            "\xFF"};
    std::mt19937 rng(8);
    for (int round = 0, rounds = TestSize::rounds(50000, 5000); round < rounds; ++round) {
        QByteArray line;
        for (int n = 1 + int(rng() % 10); n > 0; --n)
            line += pieces[rng() % std::size(pieces)];
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = Panels::oneLineText(utf8.decode(line));
        // After a first line, so that a mark at the start is the line's own, not the file's.
        const Panels::TapeLoad load = Panels::parseTape("first\r\n" + line);
        ASSERT_EQ(load.rows, (std::vector<TextRow>{{"first", {}}, {decoded, {}}}))
            << line.toHex().toStdString();
        ASSERT_EQ(load.error.isEmpty(), !utf8.hasError()) << line.toHex().toStdString();
    }
}

// Each row ends with the platform's line end, so a pasted tape is one row a line in any editor; a lone CR
// between rows shows the whole tape as one line in many of them.
TEST(TapeFile, ClipboardTextHasTabsBetweenColumnsAndEndsEveryRowWithALineFeed) {
    EXPECT_EQ(Panels::tapeClipboardText({}), QString());
    EXPECT_EQ(Panels::tapeClipboardText({{"a", "b"}}), QStringLiteral("a\tb\n"));
    EXPECT_EQ(Panels::tapeClipboardText({{"a", "b"}, {"", ""}, {"c", "d"}}),
              QStringLiteral("a\tb\n\t\nc\td\n"));
}

// A row far longer than any the calculator prints is cut where it is read, with a trace of the cut, so that
// it costs nothing at each repaint and at quit; shorter rows and the rows after it are kept whole. Each cut
// is an error of the reading, so that the file read is kept aside before the quit writes the cut tape.
TEST(TapeFile, OverlongRowsAreCutWhereTheyAreRead) {
    const qsizetype cap = Panels::kTapeRowMaxChars;
    const QByteArray huge(10 * 1024 * 1024, 'k');
    const QString ellipsis = QStringLiteral("\u2026");
    const struct {
        const char* name;
        QByteArray line;
        TextRow row;
        bool cut = true;
    } cases[] = {
        {"at the cap", QByteArray(cap, 'a'), {QString(cap, u'a'), {}}, false},
        {"keystroke text over it", huge, {QString(cap - 1, u'k') + ellipsis, {}}},
        {"display text over it", "key\t" + huge, {"key", QString(cap - 5, u'k') + ellipsis}},
        {"cut after a second TAB", "a\tb\t" + huge, {"a", "b"}},
        {"a short third column", "a\tb\tc", {"a", "b"}},
        {"a character is not split",
         QByteArray(cap - 2, 'x') + "\xF0\x9F\x98\x80" + "tail",
         {QString(cap - 2, u'x') + ellipsis, {}}},
        {"many-byte characters past the decoded part",
         QByteArray(cap * 5, '\xC3').replace("\xC3", "\xC3\xA9"),
         {QString(cap - 1, u'\u00E9') + ellipsis, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Panels::TapeLoad load = Panels::parseTape(c.line + "\r\nnext\trow\r\n");
        ASSERT_EQ(load.rows.size(), 2u);
        EXPECT_EQ(load.rows[0], c.row);
        EXPECT_LE(load.rows[0].c0.size() + load.rows[0].c1.size(), cap);
        EXPECT_EQ(load.rows[1], (TextRow{"next", "row"}));
        EXPECT_EQ(load.error.contains("was cut"), c.cut) << load.error.toStdString();
    }
}

// A tape of millions of rows reads only the newest rows the tape keeps, and a quit asked meanwhile stops
// the reading at its next look: the rows are then not all there, and the load says so.
TEST(TapeFile, OnlyTheNewestRowsAreReadAndAQuitStopsTheReading) {
    const qint64 rows = FileLimits::kTapeMaxRows + 1000;
    QByteArray bytes;
    for (qint64 i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    Panels::TapeLoad load = Panels::parseTape(bytes);
    ASSERT_EQ(qint64(load.rows.size()), FileLimits::kTapeMaxRows);
    EXPECT_TRUE(load.rowsDropped);
    EXPECT_EQ(load.rows.front().c0, QString::number(1000));
    EXPECT_EQ(load.rows.back().c0, QString::number(rows - 1));
    EXPECT_FALSE(load.stopped);

    TestSupport::RecorderHost quitting;
    quitting.quitCheck = [] { return true; };
    Ports::setHost(&quitting);
    load = Panels::parseTape(bytes);
    Ports::setHost(nullptr);
    EXPECT_TRUE(load.stopped);
    EXPECT_LT(qint64(load.rows.size()), FileLimits::kTapeMaxRows);
}

TEST(TapeFile, MissingFileIsAnEmptyTape) {
    QTemporaryDir dir;
    const Panels::TapeLoad load = Panels::loadTapeFile(dir.filePath("PaperData.txt"));
    EXPECT_TRUE(load.rows.empty());
    EXPECT_TRUE(load.error.isEmpty());
}

TEST(TapeFile, UnreadableFilesAreErrors) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("PaperData.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(Panels::loadTapeFile(folder).error.isEmpty());

    const QString huge = dir.filePath("huge.txt");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Panels::kTapeFileMaxBytes + 1)); // sparse: costs no disk
    }
    const Panels::TapeLoad load = Panels::loadTapeFile(huge);
    EXPECT_FALSE(load.error.isEmpty());
    EXPECT_TRUE(load.rows.empty());
}

// A write that fails half-way (here: the file size limit) must leave the former tape whole.
TEST(TapeFile, FailedWriteKeepsTheFormerFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("PaperData.txt");
    const QByteArray former("old\trow\r\n");
    writeAll(path, former);

    std::vector<TextRow> big(20000, TextRow{"[ENTER]", "+1,234.5678"});
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const StoredFile::WriteResult written = Panels::saveTapeFile(path, big);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.reason, "File too large");
    EXPECT_EQ(readAll(path), former);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PaperData.txt"});
}

// A damaged tape is copied aside at the opening, before anything could overwrite it; a clean or missing one
// is not, and a copy that cannot be made tells the caller to leave the file alone.
TEST(TapeFile, OpeningCopiesADamagedFileAsideAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("PaperData.txt");
    auto copies = [&] { return StoredFile::datedCopies(dir.path(), "PaperData.txt", "bak"); };

    Panels::TapeOpening opening = Panels::openTapeFile(path);
    EXPECT_TRUE(opening.load.error.isEmpty());
    EXPECT_FALSE(opening.keep);
    EXPECT_TRUE(copies().isEmpty());

    writeAll(path, "a\tb\r\n");
    opening = Panels::openTapeFile(path);
    EXPECT_EQ(opening.load.rows, (std::vector<TextRow>{{"a", "b"}}));
    EXPECT_TRUE(copies().isEmpty());

    writeAll(dir.filePath("PaperData.txt.bak"), "older backup");
    writeAll(path, "first\xFF");
    opening = Panels::openTapeFile(path);
    EXPECT_FALSE(opening.load.error.isEmpty());
    EXPECT_FALSE(opening.keep);
    ASSERT_EQ(copies(), QStringList{opening.copyName});
    EXPECT_EQ(readAll(dir.filePath(opening.copyName)), QByteArray("first\xFF"));
    EXPECT_EQ(readAll(dir.filePath("PaperData.txt.bak")), QByteArray("older backup"));
    EXPECT_EQ(readAll(path), QByteArray("first\xFF")) << "the tape itself stays until the quit replaces it";

    // A second damaged tape gets a copy of its own: the first stays.
    writeAll(path, "second\xFF");
    const QString first = opening.copyName;
    opening = Panels::openTapeFile(path);
    EXPECT_EQ(copies(), (QStringList{first, opening.copyName}));
    EXPECT_EQ(readAll(dir.filePath(first)), QByteArray("first\xFF"));
}

// A file of more rows than the tape keeps gives its newest rows, and says so (the opening then copies it
// aside whole).
TEST(TapeFile, AFileBeyondTheTapesLimitsGivesItsNewestRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("PaperData.txt");
    const QByteArray row(4000, 'x');
    QByteArray bytes;
    const int rows = int(FileLimits::kTapeMaxBytes / (row.size() + 3)) + 10;
    bytes.reserve(qsizetype(rows) * (row.size() + 8));
    for (int i = 0; i < rows; ++i)
        bytes += QByteArray::number(i) + row + "\t\r\n";
    writeAll(path, bytes);
    const Panels::TapeLoad load = Panels::loadTapeFile(path);
    EXPECT_NE(load.error.indexOf("more than the tape keeps"), -1) << load.error.toStdString();
    ASSERT_FALSE(load.rows.empty());
    EXPECT_EQ(load.rows.back().c0, QString::number(rows - 1) + QString(row));
    EXPECT_LE(Panels::serializeTape(load.rows).size(), FileLimits::kTapeMaxBytes);
    EXPECT_GT(Panels::serializeTape(load.rows).size(), FileLimits::kTapeMaxBytes - 2 * row.size());
}

} // namespace
