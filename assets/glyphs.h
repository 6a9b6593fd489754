#pragma once
// The display's glyphs: slanted seven-segment characters on a transparent 80 × 120 cell, and the point and
// comma marks on a 20 × 36 cell.

#include <QImage>
#include <QString>

#include <vector>

namespace AssetGen {

/// Width and height of a glyph cell, and of a point or comma mark.
inline constexpr int glyphWidth = 80;
inline constexpr int glyphHeight = 120;
inline constexpr int markWidth = 20;
inline constexpr int markHeight = 36;

/// One display picture: its file name and the picture.
struct NamedImage {
    QString file;
    QImage image;
};

/// Every glyph and mark the display draws, the empty cell included, under their file names.
std::vector<NamedImage> renderGlyphs();

} // namespace AssetGen
