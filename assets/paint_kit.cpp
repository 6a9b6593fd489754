#include "assets/paint_kit.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

#include <cstdlib>

namespace AssetGen {

namespace {

const char* const fontDir = "/usr/share/fonts/truetype/dejavu/";
const char* const fallbackFamily = "DejaVu Sans";

QString regularFamily = fallbackFamily;
QString condensedFamily = "DejaVu Sans Condensed";

QString familyOf(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(QString(fontDir) + file);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

bool loadFonts() {
    const QString regular = familyOf("DejaVuSans.ttf");
    const QString bold = familyOf("DejaVuSans-Bold.ttf");
    const QString condensed = familyOf("DejaVuSansCondensed.ttf");
    familyOf("DejaVuSansCondensed-Bold.ttf");
    if (!regular.isEmpty()) regularFamily = regular;
    if (!condensed.isEmpty()) condensedFamily = condensed;
    return !regular.isEmpty() && !bold.isEmpty();
}

QFont sansFont(double pixelSize, bool bold, bool condensed) {
    QFont font(condensed ? condensedFamily : regularFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    QSaveFile file(dir + "/" + name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

constexpr int kPngSignature = 8;
constexpr int kBytesPerPixel = 4;
enum PngFilter : char { Sub = 1, Up = 2 };

// How well a filtered row compresses, by the usual measure: the sum of its bytes read as signed.
long rowCost(const QByteArray& row) {
    long cost = 0;
    for (char c : row)
        cost += std::abs(static_cast<int>(static_cast<signed char>(c)));
    return cost;
}

// The image's rows as a PNG's filtered data: each row by the Sub or the Up filter, whichever compresses
// better.
QByteArray filteredRows(const QImage& rgba) {
    const qsizetype stride = qsizetype(rgba.width()) * kBytesPerPixel;
    QByteArray out;
    out.reserve((stride + 1) * rgba.height());
    QByteArray sub(stride, '\0'), up(stride, '\0');
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* row = rgba.constScanLine(y);
        const auto* above = y > 0 ? rgba.constScanLine(y - 1) : nullptr;
        for (qsizetype i = 0; i < stride; ++i) {
            sub[i] = char(row[i] - (i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0));
            up[i] = char(row[i] - (above ? above[i] : 0));
        }
        const bool bySub = rowCost(sub) <= rowCost(up);
        out.append(bySub ? PngFilter::Sub : PngFilter::Up);
        out.append(bySub ? sub : up);
    }
    return out;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + crc;
}

// Qt's PNG of the image with its pixel data filtered again by Sub and Up alone: a reader undoes those
// filters several times faster than the Paeth filter that Qt's writer picks for most rows, and the face's
// largest pictures are decoded at every start. Every other chunk stays as Qt wrote it; whatever is not the
// plain 8-bit RGBA form, or does not read back to the same pixels, is left as Qt wrote it.
QByteArray refiltered(const QByteArray& png, const QImage& argb) {
    const QByteArray ihdr = png.mid(kPngSignature + 8, 13);
    if (png.size() < kPngSignature + 25 || png.mid(kPngSignature + 4, 4) != "IHDR" ||
        qFromBigEndian<quint32>(ihdr.constData()) != quint32(argb.width()) ||
        qFromBigEndian<quint32>(ihdr.constData() + 4) != quint32(argb.height()) || ihdr[8] != 8 ||
        ihdr[9] != 6 || ihdr[12] != 0)
        return png;
    const QByteArray rows = filteredRows(argb.convertToFormat(QImage::Format_RGBA8888));
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return png;
    packed.truncate(qsizetype(packedSize));
    QByteArray out = png.left(kPngSignature);
    bool dataWritten = false;
    for (qsizetype at = kPngSignature; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type != "IDAT")
            out += png.mid(at, length + 12);
        else if (!dataWritten)
            out += pngChunk("IDAT", packed);
        dataWritten = dataWritten || type == "IDAT";
        at += length + 12;
    }
    return QImage::fromData(out, "PNG") == QImage::fromData(png, "PNG") ? out : png;
}

} // namespace

bool writePng(const QString& dir, const QString& name, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (!argb.save(&buffer, "PNG")) return false;
    return writeFile(dir, name, refiltered(bytes, argb));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace AssetGen
