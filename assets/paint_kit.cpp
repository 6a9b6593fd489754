#include "assets/paint_kit.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QSaveFile>

#include <png.h>
#include <zlib.h>

#include <vector>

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

// libpng reports a fault by a long jump back to its setjmp: the PNG's objects are freed by the frame that
// holds the setjmp, and no C++ object lives in the frames the jump passes over.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void appendBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// The image (8-bit RGBA, in that byte order) as a PNG whose rows are filtered by Sub or Up alone: a reader
// undoes those filters several times faster than the Paeth filter that Qt's writer picks for most rows, and
// the face's largest pictures are decoded at every start. The resolution is kept, as Qt's writer keeps it.
bool encodePng(QImage& rgba, QByteArray& out) {
    std::vector<png_bytep> rows(size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[size_t(y)] = rgba.scanLine(y);
    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &out, appendBytes, nullptr);
    png_set_IHDR(w.png, w.info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (rgba.dotsPerMeterX() > 0 && rgba.dotsPerMeterY() > 0)
        png_set_pHYs(w.png, w.info, png_uint_32(rgba.dotsPerMeterX()), png_uint_32(rgba.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    // zlib's smallest form, packed once at the build; libpng's own choice for filtered rows (Z_FILTERED)
    // makes these pictures larger.
    png_set_compression_level(w.png, Z_BEST_COMPRESSION);
    png_set_compression_strategy(w.png, Z_DEFAULT_STRATEGY);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

bool writePng(const QString& dir, const QString& name, const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage rgba = argb.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    // Qt's own file when libpng fails or its file does not read back to the very same pixels.
    if (!encodePng(rgba, bytes) ||
        QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32) != argb) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!argb.save(&buffer, "PNG")) return false;
    }
    return writeFile(dir, name, bytes);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace AssetGen
