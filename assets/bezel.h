#pragma once
// The bezel around the display: an opaque brushed frame with a recessed, transparent display window.

#include <QImage>

namespace AssetGen {

/// Size of the bezel picture, one pixel per design unit.
inline constexpr int bezelWidth = 2400;
inline constexpr int bezelHeight = 440;

/// The bezel picture. The face stretches its columns 130..150 and 1400..1420 sideways, so both are drawn
/// the same in every column; the window's left end lies in 0..130 and its right end in 1220..1350.
QImage renderBezel();

} // namespace AssetGen
