#pragma once
// What every picture of the generator shares: the fonts, the palette and the one way a file is written.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace AssetGen {

/// Registers the bundled system fonts by path; false when the regular or the bold face cannot be read.
bool loadFonts();

/// The sans-serif face at a pixel size; bold or condensed on request.
QFont sansFont(double pixelSize, bool bold, bool condensed = false);

/// A new picture of the given size, fully transparent, with an alpha channel.
QImage transparentImage(int width, int height);

/// Writes bytes to dir/name in one step (nothing half-written is left behind); false on failure.
bool writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

/// Writes a picture as PNG to dir/name in one step; false on failure.
bool writePng(const QString& dir, const QString& name, const QImage& image);

/// A colour mixed from a towards b by t (0 gives a, 1 gives b), alpha included.
QColor mix(const QColor& a, const QColor& b, double t);

/// The accents of the two shift layers and the legend colours, shared by the keys and the bezel.
namespace Palette {
inline const QColor faceTop{40, 41, 46};
inline const QColor faceBottom{25, 26, 29};
inline const QColor capTop{74, 76, 83};
inline const QColor capBottom{47, 49, 54};
inline const QColor capFront{36, 37, 41};
inline const QColor capEdge{14, 14, 16};
inline const QColor capHighlight{150, 153, 160};
inline const QColor legend{245, 245, 240};
inline const QColor fAccent{236, 172, 62};
inline const QColor gAccent{110, 186, 246};
inline const QColor segment{25, 30, 25, 235};
} // namespace Palette

} // namespace AssetGen
