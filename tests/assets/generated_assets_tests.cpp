// The generated pictures and sounds, read back from the assets folder the way the face reads them.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

QString assetPath(const QString& name) {
    return QString(T3K_ASSETS_DIR) + "/" + name;
}

const QImage& picture(const QString& name) {
    static std::map<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, QImage(assetPath(name)).convertToFormat(QImage::Format_ARGB32)).first;
    return it->second;
}

struct PictureRow {
    const char* file;
    int width, height;
};

constexpr PictureRow pictures[] = {
    {"d00.png", 80, 120},     {"d01.png", 80, 120},     {"d02.png", 80, 120},     {"d03.png", 80, 120},
    {"d04.png", 80, 120},     {"d05.png", 80, 120},     {"d06.png", 80, 120},     {"d07.png", 80, 120},
    {"d08.png", 80, 120},     {"d09.png", 80, 120},     {"dminus.png", 80, 120},  {"dpoint.png", 20, 36},
    {"dcoma.png", 20, 36},    {"cA.png", 80, 120},      {"cB.png", 80, 120},      {"cC.png", 80, 120},
    {"cD.png", 80, 120},      {"cE.png", 80, 120},      {"cP.png", 80, 120},      {"ciu.png", 80, 120},
    {"cnu.png", 80, 120},     {"cru.png", 80, 120},     {"cuu.png", 80, 120},     {"ccd.png", 80, 120},
    {"cod.png", 80, 120},     {"crd.png", 80, 120},     {"cBlank.png", 80, 120},  {"DspFrm.png", 2400, 440},
    {"KxNxN.png", 2400, 960}, {"KxUxN.png", 2400, 960}, {"KxNxF.png", 2400, 960}, {"KxUxF.png", 2400, 960},
    {"KxNxG.png", 2400, 960}, {"KxUxG.png", 2400, 960}, {"buBlack.png", 60, 60},  {"buGreen.png", 60, 60},
};

const char* const keyboards[] = {"KxNxN.png", "KxUxN.png", "KxNxF.png",
                                 "KxUxF.png", "KxNxG.png", "KxUxG.png"};

bool sameColumn(const QImage& image, int a, int b) {
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(a, y) != image.pixel(b, y)) return false;
    return true;
}

bool sameInside(const QImage& a, const QImage& b, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// The key rectangles in the keyboard pictures: ten columns 235 apart from x 50, rows at y 70, 300, 530 and
// 760, keys of 185 × 140, ENTER two rows high in row 3, column 6.
struct Key {
    int code;
    QRect rect;
};

std::vector<Key> keys() {
    constexpr std::array<std::array<int, 10>, 4> codes{{{11, 12, 13, 14, 15, 16, 7, 8, 9, 10},
                                                        {21, 22, 23, 24, 25, 26, 4, 5, 6, 20},
                                                        {31, 32, 33, 34, 35, 36, 1, 2, 3, 30},
                                                        {41, 42, 43, 44, 45, -1, 0, 48, 49, 40}}};
    std::vector<Key> out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column) {
            const int code = codes[row][column];
            if (code < 0) continue;
            out.push_back({code, QRect(50 + 235 * column, 70 + 230 * row, 185, code == 36 ? 370 : 140)});
        }
    return out;
}

bool insideAnyKey(int x, int y, const std::vector<Key>& all) {
    for (const Key& k : all)
        if (k.rect.contains(x, y)) return true;
    return false;
}

TEST(GeneratedPictures, EachIsAPngOfItsExactNameAndSizeWithAlphaAndInk) {
    for (const PictureRow& row : pictures) {
        SCOPED_TRACE(row.file);
        QImageReader reader(assetPath(row.file));
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        EXPECT_EQ(reader.format(), "png");
        EXPECT_EQ(reader.size(), QSize(row.width, row.height));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_EQ(inked, QString(row.file) != "cBlank.png") << "only the empty cell is wholly transparent";
    }
}

// The filter bytes that begin each row of a PNG's unpacked data (8-bit RGBA, not interlaced): empty when
// the file is not of that form or its data does not unpack to exactly its rows.
std::vector<uint8_t> rowFilters(const QByteArray& png) {
    constexpr int kSignature = 8, kBytesPerPixel = 4;
    QByteArray packed;
    quint32 width = 0, height = 0;
    for (qsizetype at = kSignature; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4), data = png.mid(at + 8, length);
        if (type == "IHDR") {
            if (data.size() != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) return {};
            width = qFromBigEndian<quint32>(data.constData());
            height = qFromBigEndian<quint32>(data.constData() + 4);
        }
        if (type == "IDAT") packed += data;
        at += length + 12;
    }
    const size_t stride = 1 + size_t(width) * kBytesPerPixel;
    std::vector<uint8_t> rows(stride * height + 1);
    uLongf size = uLongf(rows.size());
    if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                   uLong(packed.size())) != Z_OK ||
        size != stride * height)
        return {};
    std::vector<uint8_t> filters;
    for (size_t y = 0; y < height; ++y)
        filters.push_back(rows[y * stride]);
    return filters;
}

// Every row is filtered by Sub (1) or Up (2), which a reader undoes fastest: were the generator to fall
// back to Qt's own file, most rows would carry the slower Paeth filter (4).
TEST(GeneratedPictures, EveryRowIsFilteredBySubOrUpAlone) {
    for (const PictureRow& row : pictures) {
        SCOPED_TRACE(row.file);
        QFile file(assetPath(row.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<uint8_t> filters = rowFilters(file.readAll());
        ASSERT_EQ(filters.size(), size_t(row.height));
        for (size_t y = 0; y < filters.size(); ++y)
            ASSERT_TRUE(filters[y] == 1 || filters[y] == 2) << "row " << y << " filter " << int(filters[y]);
    }
}

TEST(GeneratedPictures, NoTwoDisplayGlyphsLookAlike) {
    std::vector<QString> glyphs;
    for (const PictureRow& row : pictures)
        if (row.width == 80) glyphs.push_back(row.file);
    ASSERT_EQ(glyphs.size(), 25u);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_NE(picture(glyphs[i]), picture(glyphs[j]))
                << glyphs[i].toStdString() << " and " << glyphs[j].toStdString();
    EXPECT_NE(picture("dpoint.png"), picture("dcoma.png"));
}

// The columns between the leftmost and the rightmost pixel with ink.
std::pair<int, int> inkColumns(const QImage& image) {
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(GeneratedPictures, TheIStandsInTheMiddleOfItsCellSoThatWordsReadEvenly) {
    // The full body of an 8 marks the middle of a cell; the I's stem stands there, clear of both sides.
    const auto [eightLeft, eightRight] = inkColumns(picture("d08.png"));
    const auto [iLeft, iRight] = inkColumns(picture("ciu.png"));
    EXPECT_NEAR((iLeft + iRight) / 2.0, (eightLeft + eightRight) / 2.0, 2.0);
    EXPECT_GT(iLeft, eightLeft + 15);
    EXPECT_LT(iRight, eightRight - 15);
    // So in "RUNNIN9" the gaps on both sides of the I are alike: cells lie 100 apart.
    const auto [nLeft, nRight] = inkColumns(picture("cnu.png"));
    const int gapBefore = (100 + iLeft) - nRight;
    const int gapAfter = (100 + nLeft) - iRight;
    EXPECT_NEAR(gapBefore, gapAfter, 4);
}

TEST(GeneratedPictures, TheBarOfXMeanStandsClearOfItsXAtEveryScale) {
    // The x̄ legend sits on the front strip of key 0 (row 4, column 7). Scaled down as the face shows it,
    // each row's strongest contrast across the legend, against the strip beside the legend in that row,
    // must rise twice from the strip's top down: once for the bar and once for the x, with a clear gap.
    // Unlit and faded (while f is pending) alike; lit, the legend is dark on a plate that holds it whole.
    const QRect key(50 + 235 * 6, 70 + 230 * 3, 185, 140);
    const double centre = key.center().x() + 0.5;
    constexpr int strip = 44;
    constexpr double besideLegend = 20.0;
    for (const char* file : {"KxNxN.png", "KxNxF.png"}) {
        for (double scale : {0.25, 0.3, 0.5, 1.0}) {
            SCOPED_TRACE(testing::Message() << file << " at " << scale);
            const QImage& whole = picture(file);
            const QImage shown = whole.scaled(qRound(whole.width() * scale), qRound(whole.height() * scale),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const int top = static_cast<int>((key.bottom() + 1 - strip) * scale);
            const int bottom = static_cast<int>((key.bottom() + 1) * scale);
            const int left = static_cast<int>((centre - 8.0) * scale);
            const int right = static_cast<int>(std::ceil((centre + 8.0) * scale));
            const int beside = static_cast<int>((centre + besideLegend) * scale);
            std::vector<int> contrast;
            for (int y = top; y < bottom; ++y) {
                int most = 0;
                for (int x = left; x <= right; ++x)
                    most = std::max(most, std::abs(qGray(shown.pixel(x, y)) - qGray(shown.pixel(beside, y))));
                contrast.push_back(most);
            }
            // Split into runs of ink at 40 % of the strongest row; the first is the bar, which must be about
            // as strong as the x, not a faint line.
            const int peak = *std::max_element(contrast.begin(), contrast.end());
            std::vector<int> runs;
            bool inRun = false;
            for (int c : contrast) {
                const bool ink = 10 * c >= 4 * peak;
                if (ink && !inRun) runs.push_back(0);
                if (ink) runs.back() = std::max(runs.back(), c);
                inRun = ink;
            }
            EXPECT_GE(peak, 40);
            ASSERT_EQ(runs.size(), 2u) << "the bar and the x";
            EXPECT_GE(10 * runs[0], 8 * peak) << "the bar is fainter than the x";
        }
    }
}

TEST(GeneratedPictures, BezelStretchesCleanlyAndShowsTheDisplayColourThroughItsWindow) {
    const QImage& bezel = picture("DspFrm.png");
    // The face stretches one column of these two strips sideways: any column must give the same picture.
    for (int x = 131; x < 150; ++x)
        EXPECT_TRUE(sameColumn(bezel, 130, x)) << "column " << x;
    for (int x = 1401; x < 1420; ++x)
        EXPECT_TRUE(sameColumn(bezel, 1400, x)) << "column " << x;
    // Where the display and the annunciators stand (from the display's left edge at 90 to its right edge,
    // read from source x 1260), the window lets the display colour through; above and below it the frame
    // is opaque.
    for (int x : {90, 110, 130, 140, 1220, 1240, 1265})
        for (int y = 130; y <= 345; y += 5) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", y " << y);
            EXPECT_EQ(qAlpha(bezel.pixel(x, y)), 0);
        }
    for (int x = 0; x < 2400; x += 10) {
        EXPECT_EQ(qAlpha(bezel.pixel(x, 40)), 255) << "x " << x;
        EXPECT_EQ(qAlpha(bezel.pixel(x, 400)), 255) << "x " << x;
    }
    for (int x = 1420; x < 2400; x += 10)
        EXPECT_EQ(qAlpha(bezel.pixel(x, 200)), 255) << "x " << x;
}

TEST(GeneratedPictures, ToolButtonFacesArePillsWithAStretchableMiddle) {
    for (const char* file : {"buBlack.png", "buGreen.png"}) {
        SCOPED_TRACE(file);
        const QImage& face = picture(file);
        for (int x = 21; x < 40; ++x)
            EXPECT_TRUE(sameColumn(face, 20, x)) << "column " << x;
        for (QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 59), QPoint(59, 59)})
            EXPECT_EQ(qAlpha(face.pixel(corner)), 0);
        EXPECT_EQ(qAlpha(face.pixel(30, 30)), 255);
    }
    EXPECT_NE(picture("buBlack.png").pixel(30, 30), picture("buGreen.png").pixel(30, 30));
}

TEST(GeneratedPictures, KeyCapEdgesAreTheSameInEveryKeyboard) {
    // The canvas and the keys may show different pictures side by side; their caps must meet without a seam.
    const QImage& reference = picture("KxNxN.png");
    for (const char* file : keyboards) {
        SCOPED_TRACE(file);
        const QImage& other = picture(file);
        for (const Key& k : keys()) {
            const QRect r = k.rect;
            const bool ringSame =
                sameInside(reference, other, QRect(r.left(), r.top(), r.width(), 3)) &&
                sameInside(reference, other, QRect(r.left(), r.bottom() - 2, r.width(), 3)) &&
                sameInside(reference, other, QRect(r.left(), r.top(), 3, r.height())) &&
                sameInside(reference, other, QRect(r.right() - 2, r.top(), 3, r.height()));
            EXPECT_TRUE(ringSame) << "key " << k.code;
        }
    }
}

TEST(GeneratedPictures, LitGLegendsLieOnTheCapsAndUserModeChangesOnlyKeysAToE) {
    // Only the keys ever show a g picture, so whatever it lights must lie inside the key rectangles.
    const std::vector<Key> all = keys();
    const std::pair<const char*, const char*> gPairs[] = {{"KxNxN.png", "KxNxG.png"},
                                                          {"KxUxN.png", "KxUxG.png"}};
    for (const auto& [plain, lit] : gPairs) {
        SCOPED_TRACE(lit);
        const QImage& a = picture(plain);
        const QImage& b = picture(lit);
        int outside = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!insideAnyKey(x, y, all) && a.pixel(x, y) != b.pixel(x, y)) ++outside;
        EXPECT_EQ(outside, 0);
        // Every cap shows the lit layer, but the pending g key itself, which stays as it is.
        for (const Key& k : all)
            EXPECT_EQ(sameInside(a, b, k.rect), k.code == 43) << "key " << k.code;
    }
    // USER mode swaps the primary and f legends of the five keys A to E and nothing else.
    const QImage& normal = picture("KxNxN.png");
    const QImage& user = picture("KxUxN.png");
    for (const Key& k : all) {
        const bool swapped = k.code >= 11 && k.code <= 15;
        EXPECT_EQ(sameInside(normal, user, k.rect), !swapped) << "key " << k.code;
        const QRect band(k.rect.left(), k.rect.top() - 70, k.rect.width(), 70);
        EXPECT_EQ(sameInside(normal, user, band), !swapped) << "band above key " << k.code;
    }
}

TEST(GeneratedPictures, EveryKeyCarriesALegendInsideItsCap) {
    // A legend shows as pixels far from the cap's own shade; an empty or displaced legend leaves the cap's
    // upper part plain.
    const QImage& image = picture("KxNxN.png");
    for (const Key& k : keys()) {
        SCOPED_TRACE(testing::Message() << "key " << k.code);
        const QRect upper(k.rect.left() + 12, k.rect.top() + 14, k.rect.width() - 24, 72);
        const QRgb shade = image.pixel(upper.left(), upper.center().y());
        int ink = 0;
        for (int y = upper.top(); y <= upper.bottom(); ++y)
            for (int x = upper.left(); x <= upper.right(); ++x)
                if (std::abs(qGray(image.pixel(x, y)) - qGray(shade)) > 90) ++ink;
        EXPECT_GT(ink, 60);
    }
}

struct WavHeader {
    QByteArray riff, wave, fmt, data;
    std::uint32_t riffSize, fmtSize, sampleRate, byteRate, dataSize;
    std::uint16_t format, channels, blockAlign, bits;
};

std::uint16_t le16(const QByteArray& b, int at) {
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}
std::uint32_t le32(const QByteArray& b, int at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

TEST(GeneratedPictures, TheIconAtEverySizeShowsTheDisplayAndTheShiftKeysOnAnOpaqueBody) {
    // Drawn for each size on whole pixels: even at 16 the display and the f and g keys are whole pixels of
    // their own colours, not a blur of the body's.
    // By hue, since the keys are shaded from 48 pixels on: the display's pale green, the f key's orange and
    // the g key's blue.
    const auto isLcd = [](QRgb p) { return qGreen(p) > 150 && qBlue(p) < qGreen(p) && qRed(p) < qGreen(p); };
    const auto isF = [](QRgb p) { return qRed(p) > 150 && qRed(p) - qBlue(p) > 90; };
    const auto isG = [](QRgb p) { return qBlue(p) > 150 && qBlue(p) - qRed(p) > 70; };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const QImage& icon = picture(QStringLiteral("icon-%1.png").arg(size));
        ASSERT_EQ(icon.size(), QSize(size, size));
        int lcdPixels = 0, fPixels = 0, gPixels = 0, opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb p = icon.pixel(x, y);
                if (qAlpha(p) < 255) continue;
                lcdPixels += isLcd(p);
                fPixels += isF(p);
                gPixels += isG(p);
                ++opaque;
            }
        const int area = size * size;
        EXPECT_GE(lcdPixels, area / 10) << "the display";
        EXPECT_GE(fPixels, area / 100) << "the f key";
        EXPECT_GE(gPixels, area / 100) << "the g key";
        EXPECT_GE(opaque, area * 3 / 4) << "the body";
        if (size >= 48) {
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded corners";
        }
    }
}

TEST(GeneratedSounds, EachIsA16BitPcmMonoWaveThatIsShortEnvelopedAndUnclipped) {
    for (const char* file : {"Click.wav", "ClickUp.wav", "Glass.wav", "RunStop.wav", "StaplerDown.wav",
                             "Swift.wav", "TypeReturn.wav", "Error.wav"}) {
        SCOPED_TRACE(file);
        QFile f(assetPath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_GE(b.size(), 44);
        EXPECT_EQ(b.mid(0, 4), "RIFF");
        EXPECT_EQ(le32(b, 4), static_cast<std::uint32_t>(b.size() - 8));
        EXPECT_EQ(b.mid(8, 4), "WAVE");
        EXPECT_EQ(b.mid(12, 4), "fmt ");
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1u) << "PCM";
        EXPECT_EQ(le16(b, 22), 1u) << "mono";
        EXPECT_EQ(le32(b, 24), 44100u);
        EXPECT_EQ(le32(b, 28), 88200u);
        EXPECT_EQ(le16(b, 32), 2u);
        EXPECT_EQ(le16(b, 34), 16u);
        EXPECT_EQ(b.mid(36, 4), "data");
        const std::uint32_t dataSize = le32(b, 40);
        ASSERT_EQ(dataSize, static_cast<std::uint32_t>(b.size() - 44));
        const int n = static_cast<int>(dataSize / 2);
        EXPECT_GE(n, 44100 / 200) << "at least 5 ms";
        EXPECT_LE(n, 44100) << "at most a second";
        int peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(le16(b, 44 + 2 * i)))));
        EXPECT_LT(peak, 32767) << "no clipping";
        EXPECT_GT(peak, 32767 / 10) << "audible";
        const auto sampleAt = [&](int i) {
            return std::abs(static_cast<int>(static_cast<std::int16_t>(le16(b, 44 + 2 * i))));
        };
        EXPECT_LT(sampleAt(0), 200) << "starts from silence";
        EXPECT_LT(sampleAt(n - 1), 200) << "ends in silence";
    }
}

} // namespace
