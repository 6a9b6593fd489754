#include "assets/paint_kit.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QSaveFile>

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

bool writePng(const QString& dir, const QString& name, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) return false;
    return writeFile(dir, name, bytes);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace AssetGen
