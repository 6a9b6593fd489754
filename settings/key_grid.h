#pragma once
// Where each calculator key stands on the keyboard: four rows of ten columns, each cell the key index of the
// key there (ENTER, key index 30, stands in the bottom row's sixth column; the row above has no key of its
// own there, ENTER reaches up into it).

#include "face/face_geometry.h"

#include <array>
#include <optional>

namespace KeyGrid {

inline constexpr int kRows = 4;
inline constexpr int kColumns = 10;
inline constexpr int kKeys = FaceGeometry::kKeyCount;
inline constexpr int kNoKey = -1;
inline constexpr int kEnter = 30;

inline constexpr std::array<std::array<int, kColumns>, kRows> kCells{{
    {11, 12, 13, 14, 15, 16, 7, 8, 9, 10},
    {18, 19, 20, 21, 22, 23, 4, 5, 6, 17},
    {25, 26, 27, 28, 29, kNoKey, 1, 2, 3, 24},
    {32, 33, 34, 35, 36, kEnter, 0, 37, 38, 31},
}};

struct Cell {
    int row;    // 0..3
    int column; // 0..9
};

/// The row and column of a key index 0..38, or nothing for any other index.
constexpr std::optional<Cell> cellOf(int keyIndex) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (kCells[r][c] == keyIndex && keyIndex != kNoKey) return Cell{r, c};
    return std::nullopt;
}

} // namespace KeyGrid
