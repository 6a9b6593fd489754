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

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// One keyboard picture to write: its file name and the two arguments renderKeyboard takes for it.
struct Keyboard {
    const char* file;
    bool user;
    AssetGen::Highlight highlight;
};

// Both states of the user switch times the three highlights, 2 × 3 = 6 pictures. A file name has
// to agree with the flags beside it, since nothing checks one against the other.
constexpr Keyboard keyboards[] = {
    {"KxNxN.png", false, AssetGen::Highlight::None}, {"KxUxN.png", true, AssetGen::Highlight::None},
    {"KxNxF.png", false, AssetGen::Highlight::F},    {"KxUxF.png", true, AssetGen::Highlight::F},
    {"KxNxG.png", false, AssetGen::Highlight::G},    {"KxUxG.png", true, AssetGen::Highlight::G},
};

} // namespace

// Returns 2 when the folder argument is missing, 1 when the fonts, the folder or any write fails,
// and 0 otherwise.
int main(int argc, char** argv) {
    // Must exist before any font is loaded or text painted. It also takes Qt's own options out of
    // the arguments, so the count below sees only the rest.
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
    // Creates missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "t3k_assetgen: cannot create %s\n", qPrintable(dir));
        return 1;
    }

    bool ok = true;
    // A failed write clears ok but does not stop the run, so one pass reports every picture that
    // could not be written.
    const auto png = [&](const QString& name, const QImage& image) {
        if (AssetGen::writePng(dir, name, image)) return;
        std::fprintf(stderr, "t3k_assetgen: cannot write %s\n", qPrintable(name));
        ok = false;
    };
    AssetGen::PreviewParts parts;
    // Runs before the icons, which take their digits from parts.glyphs.
    for (const AssetGen::NamedImage& glyph : AssetGen::renderGlyphs()) {
        png(glyph.file, glyph.image);
        parts.glyphs.insert(glyph.file, glyph.image);
    }
    // Only sizes from 48 up draw the digits, reading 123; 16 to 32 leave them out.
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
        // Split into folder and name for writePng; a relative path is resolved against the current
        // directory, not the output folder.
        const QFileInfo preview(args[2]);
        if (!AssetGen::writePng(preview.absolutePath(), preview.fileName(), AssetGen::renderPreview(parts))) {
            std::fprintf(stderr, "t3k_assetgen: cannot write the preview\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
