#pragma once
// The application's icon: the calculator seen from afar, its dark body, the lit display and a block of
// keys with the f and g shift keys in their colours. Each size is drawn for itself on whole pixels, so
// that the 16-pixel icon still reads as a calculator.

#include <QImage>

#include <array>
#include <vector>

namespace AssetGen {

/// The sizes the desktop asks for, in pixels square.
inline constexpr std::array<int, 9> iconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

/// The icon at `size` by `size` pixels, on a transparent ground. `digits` are the display's glyphs (the
/// face's own seven-segment pictures) that the display shows from the larger sizes on, left to right.
QImage renderAppIcon(int size, const std::vector<QImage>& digits);

/// The file name of the icon of that size in the generator's output folder: "icon-16.png" and so on.
QString appIconFile(int size);

} // namespace AssetGen
