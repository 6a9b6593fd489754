// Draws every picture and synthesises every sound the face loads, into the folder named on the command
// line; with a second argument it also writes a preview sheet of the pictures assembled as the face shows
// them.

#include "assets/app_icon.h"
#include "assets/bezel.h"
#include "assets/glyphs.h"
#include "assets/keyboard.h"
#include "assets/paint_kit.h"
#include "assets/preview.h"
#include "assets/sounds.h"
#include "assets/tool_buttons.h"
#include "face/face_geometry.h"
#include "face/smooth_scale.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Keyboard {
    const char* file;
    bool user;
    AssetGen::Highlight highlight;
};

constexpr Keyboard keyboards[] = {
    {"KxNxN.png", false, AssetGen::Highlight::None}, {"KxUxN.png", true, AssetGen::Highlight::None},
    {"KxNxF.png", false, AssetGen::Highlight::F},    {"KxUxF.png", true, AssetGen::Highlight::F},
    {"KxNxG.png", false, AssetGen::Highlight::G},    {"KxUxG.png", true, AssetGen::Highlight::G},
};

QRect shownAtPrescaledScale(const FaceGeometry::DesignRect& r) {
    const FaceGeometry::DesignRect p = FaceGeometry::scaled(r, FaceGeometry::kPrescaledScale);
    return QRect(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h));
}

// Every key cut from the full keyboard and scaled on its own, as a key control does, laid where the keys
// are shown on the keyboard at the prescaled scale; a null picture if two keys would overlap.
QImage keysAtPrescaledScale(const QImage& full) {
    namespace FG = FaceGeometry;
    const QRect canvas = shownAtPrescaledScale(FG::kKeyboardRect);
    QImage out(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    std::vector<QRect> placed;
    for (const FG::KeyLayout& k : FG::keyTable()) {
        const QRect at = shownAtPrescaledScale(k.rect).translated(-canvas.topLeft());
        for (const QRect& other : placed)
            if (other.intersects(at)) return {};
        placed.push_back(at);
        const QRect source(static_cast<int>(k.rect.x), static_cast<int>(k.rect.y - FG::kBezelH),
                           static_cast<int>(k.rect.w), static_cast<int>(k.rect.h));
        const QImage cut = SmoothScale::scaled(full.copy(source), at.size());
        for (int y = 0; y < cut.height(); ++y)
            std::memcpy(out.scanLine(at.y() + y) + static_cast<size_t>(at.x()) * 4, cut.constScanLine(y),
                        static_cast<size_t>(cut.width()) * 4);
    }
    return out;
}

// A picture as the face reads it from its file: decoded, then premultiplied pixel by pixel.
QImage asRead(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&buffer).read();
    if (image.format() == QImage::Format_ARGB32) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qPremultiply(line[x]);
        }
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: t3k_assetgen <output folder> [<preview.png>]\n");
        return 2;
    }
    if (!AssetGen::loadFonts()) {
        std::fprintf(stderr, "t3k_assetgen: the DejaVu Sans fonts (fonts-dejavu-core) are missing\n");
        return 1;
    }
    const QString dir = args[1];
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "t3k_assetgen: cannot create %s\n", qPrintable(dir));
        return 1;
    }

    bool ok = true;
    const auto png = [&](const QString& name, const QImage& image) {
        if (AssetGen::writePng(dir, name, image)) return;
        std::fprintf(stderr, "t3k_assetgen: cannot write %s\n", qPrintable(name));
        ok = false;
    };
    AssetGen::PreviewParts parts;
    for (const AssetGen::NamedImage& glyph : AssetGen::renderGlyphs()) {
        png(glyph.file, glyph.image);
        parts.glyphs.insert(glyph.file, glyph.image);
    }
    for (int size : AssetGen::iconSizes)
        png(AssetGen::appIconFile(size),
            AssetGen::renderAppIcon(size, {parts.glyphs.value("d01.png"), parts.glyphs.value("d02.png"),
                                           parts.glyphs.value("d03.png")}));
    parts.bezel = AssetGen::renderBezel();
    png("DspFrm.png", parts.bezel);
    for (const Keyboard& k : keyboards) {
        const QImage image = AssetGen::renderKeyboard(k.user, k.highlight);
        png(k.file, image);
        parts.keyboards.insert(k.file, image);
        // Scaled from the file just written, by the code the face scales with: the same pixels the face
        // would make at its first paint, without reading the full picture for it.
        QFile written(QDir(dir).filePath(k.file));
        if (!written.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        const QImage full = asRead(written.readAll());
        const QSize shown = shownAtPrescaledScale(FaceGeometry::kKeyboardRect).size();
        // Named as the face asks for them: "KxNxN-720x288.png", "KxNxN-keys-720x288.png".
        const auto sizedFile = [&](const QString& part) {
            return QStringLiteral("%1%2-%3x%4.png")
                .arg(QString(k.file).chopped(4), part)
                .arg(shown.width())
                .arg(shown.height());
        };
        png(sizedFile(""), SmoothScale::scaled(full, shown));
        const QImage keys = keysAtPrescaledScale(full);
        if (keys.isNull()) {
            std::fprintf(stderr, "t3k_assetgen: the keys overlap at the prescaled scale\n");
            ok = false;
            continue;
        }
        png(sizedFile("-keys"), keys);
    }
    parts.buttonNormal = AssetGen::renderToolButton(QColor(58, 60, 66), QColor(12, 12, 14));
    parts.buttonSelected = AssetGen::renderToolButton(QColor(44, 160, 76), QColor(14, 86, 34));
    png("buBlack.png", parts.buttonNormal);
    png("buGreen.png", parts.buttonSelected);
    for (const AssetGen::Sound& sound : AssetGen::synthesiseSounds()) {
        if (AssetGen::writeFile(dir, sound.file, AssetGen::wavFile(sound.samples))) continue;
        std::fprintf(stderr, "t3k_assetgen: cannot write %s\n", qPrintable(sound.file));
        ok = false;
    }
    if (args.size() >= 3) {
        const QFileInfo preview(args[2]);
        if (!AssetGen::writePng(preview.absolutePath(), preview.fileName(), AssetGen::renderPreview(parts))) {
            std::fprintf(stderr, "t3k_assetgen: cannot write the preview\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
