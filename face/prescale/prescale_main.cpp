// Makes the copies of the keyboard pictures that the face reads at its first scale on a screen of pixel
// ratio 1, from the full pictures in the folder named on the command line and by the face's own scaling
// and layout, so that they have the very pixels the face would make from the full pictures at its first
// paint: the keyboard scaled whole ("KxNxN-720x288.png"), every key cut from the full picture and scaled
// on its own, as a key control does, laid where the keys are shown ("KxNxN-keys-720x288.png"), and the
// bezel composed for the first digit count and scaled ("DspFrm-10-720x132.png").

#include "assets/paint_kit.h"
#include "face/bezel_picture.h"
#include "face/face_geometry.h"
#include "face/smooth_scale.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

namespace FG = FaceGeometry;

// The digit count of a first start.
constexpr int64_t kFirstDigits = 10;

constexpr const char* kKeyboards[] = {"KxNxN", "KxUxN", "KxNxF", "KxUxF", "KxNxG", "KxUxG"};

QRect shown(const FG::DesignRect& r) {
    const FG::DesignRect p = FG::scaled(r, FG::kPrescaledScale);
    return QRect(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h));
}

// A picture as the face reads it from its file: decoded, then premultiplied pixel by pixel.
QImage asRead(const QString& path) {
    QImage image = QImageReader(path).read();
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

// The keys of `full`, each scaled on its own to its shown size and laid at its shown place on the
// keyboard; a null picture if two keys would overlap.
QImage keys(const QImage& full) {
    const QRect canvas = shown(FG::kKeyboardRect);
    QImage out(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    std::vector<QRect> placed;
    for (const FG::KeyLayout& k : FG::keyTable()) {
        const QRect at = shown(k.rect).translated(-canvas.topLeft());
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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: t3k_prescale <pictures folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QSize size = shown(FG::kKeyboardRect).size();
    const QString sized = QStringLiteral("%1%2-%3x%4.png");
    bool ok = true;
    for (const char* name : kKeyboards) {
        const QImage full = asRead(dir.filePath(QString::fromLatin1(name) + ".png"));
        const QImage keyCuts = full.isNull() ? QImage() : keys(full);
        const auto save = [&](const QString& part, const QImage& image) {
            const QString file =
                sized.arg(QString::fromLatin1(name), part).arg(size.width()).arg(size.height());
            if (image.isNull() || !AssetGen::writePng(dir.path(), file, image)) {
                std::fprintf(stderr, "t3k_prescale: cannot make %s\n", qPrintable(file));
                ok = false;
            }
        };
        save("", full.isNull() ? QImage() : SmoothScale::scaled(full, size));
        save("-keys", keyCuts);
    }
    const QImage frame = asRead(dir.filePath(QStringLiteral("DspFrm.png")));
    const QSize bezel = shown(FG::kBezelRect).size();
    const QString bezelFile =
        sized.arg(QStringLiteral("DspFrm"), QStringLiteral("-%1").arg(FG::displayDigits(kFirstDigits)))
            .arg(bezel.width())
            .arg(bezel.height());
    if (frame.isNull() ||
        !AssetGen::writePng(
            dir.path(), bezelFile,
            SmoothScale::scaled(BezelPicture::composed(frame, FG::displayDigits(kFirstDigits)), bezel))) {
        std::fprintf(stderr, "t3k_prescale: cannot make %s\n", qPrintable(bezelFile));
        ok = false;
    }
    return ok ? 0 : 1;
}
