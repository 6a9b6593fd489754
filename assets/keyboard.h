#pragma once
// The six keyboard pictures: one faceplate with 39 key caps, drawn in normal and USER mode, each plain, with
// the f legends lit or with the g legends lit.

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace AssetGen {

/// Size of a keyboard picture: one pixel per design unit of the keyboard area.
inline constexpr int keyboardWidth = 2400;
inline constexpr int keyboardHeight = 960;

/// Which legends a keyboard picture lights up.
enum class Highlight { None, F, G };

/// One key: its rectangle in the picture and its three legends (primary on the cap, f above it, g on the
/// cap's lower edge); the USER-mode pictures swap the primary and f legends where userSwap is set.
struct KeyArt {
    int code;
    QRect rect;
    QString primary;
    QString f;
    QString g;
    bool userSwap;
};

/// The 39 keys with their rectangles and legends.
const std::vector<KeyArt>& keyArt();

/// One keyboard picture.
QImage renderKeyboard(bool user, Highlight highlight);

} // namespace AssetGen
