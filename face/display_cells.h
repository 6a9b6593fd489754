#pragma once
// Where each character of a display string lands in the rendered display picture, and how the bezel is
// composed from slices of its picture so that its window fits the number of digits. Plain arithmetic; the
// face draws what these return.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace DisplayCells {

inline constexpr int64_t kCellPitch = 100; // the pen advance of a glyph cell
inline constexpr int64_t kFirstPitch = 80; // a leading "-" or empty cell is narrower
inline constexpr int64_t kGlyphW = 80;
inline constexpr int64_t kGlyphH = 120;
inline constexpr int64_t kMarkW = 20; // a point or comma, drawn in the gap before the pen
inline constexpr int64_t kMarkH = 36;
inline constexpr int64_t kMarkY = 92;
inline constexpr int64_t kPictureH = 138;

/// One drawn piece of a display string: the picture's name and where its (0, 0, w, h) region goes.
struct Cell {
    std::string_view picture;
    int64_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Cell&) const = default;
};

/// The rendered picture's width for a digit count (held to 10..16): nDigits + 1 cells.
int64_t pictureWidth(int64_t nDigits);

/// The cells of a display string, in order: one per character (a UTF-8 sequence counts as one character).
/// Cells past the picture's right edge are returned too; drawing them outside the picture hides them.
std::vector<Cell> layout(std::string_view text);

/// One slice of the bezel picture: its source columns and where they are stretched to, all 440 high.
struct Slice {
    int64_t srcX = 0, srcW = 0, dstX = 0, dstW = 0;
    bool operator==(const Slice&) const = default;
};

/// The five slices that compose the 2400-wide bezel for a digit count (held to 10..16).
std::array<Slice, 5> bezelSlices(int64_t nDigits);

} // namespace DisplayCells
