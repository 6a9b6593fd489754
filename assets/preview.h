#pragma once
// A sheet for checking the artwork by eye: the pictures put together as the face puts them together.

#include <QHash>
#include <QImage>
#include <QString>

namespace AssetGen {

/// The pictures the sheet is assembled from, by file name where there are several.
struct PreviewParts {
    QHash<QString, QImage> glyphs;
    QHash<QString, QImage> keyboards;
    QImage bezel;
    QImage buttonNormal;
    QImage buttonSelected;
};

/// Four faces (plain, f pending, g pending, USER mode) with sample displays, and the tool buttons.
QImage renderPreview(const PreviewParts& parts);

} // namespace AssetGen
