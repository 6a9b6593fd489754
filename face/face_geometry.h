#pragma once
// The face's fixed layout in design units (2400 by 1400: the bezel the top 440, the keyboard below) and the
// arithmetic that maps it to pixels. Plain data and functions, so the layout can be checked without widgets.

#include "ground/key_codes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace FaceGeometry {

/// A rectangle: left, top, width, height (design units or pixels).
struct DesignRect {
    int64_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DesignRect&) const = default;
};

inline constexpr int64_t kFaceW = 2400;
inline constexpr int64_t kFaceH = 1400;
inline constexpr int64_t kBezelH = 440;
inline constexpr int kKeyCount = Keys::kKeyCount;
/// The annunciators' design font size, a size in pixels at scale 1.
inline constexpr float kLabelFontSize = 46.0f;

inline constexpr DesignRect kBezelRect{0, 0, kFaceW, kBezelH};
inline constexpr DesignRect kDisplayRect{90, 120, 1160, 160};
inline constexpr DesignRect kKeyboardRect{0, kBezelH, kFaceW, kFaceH - kBezelH};

/// One annunciator: its control name, its text in the layout, its design rectangle.
struct Annunciator {
    std::string_view name;
    std::string_view text;
    DesignRect rect;
};

/// The seven annunciators in the order the layout places them (left to right along the bezel).
enum AnnunciatorId { User, F, G, Angle, Sequence, Cmpx, Prgm, kAnnunciatorCount };
inline constexpr std::array<Annunciator, kAnnunciatorCount> kAnnunciators{{
    {"lblUser", "USER", {90, 295, 160, 50}},
    {"lblF", "F", {280, 295, 70, 50}},
    {"lblG", "G", {380, 295, 70, 50}},
    {"lblAngle", "DEG", {500, 295, 180, 50}},
    {"lblSequence", "RCL DIM_", {680, 295, 240, 50}},
    {"lblCmpx", "C", {980, 295, 70, 50}},
    {"lblPrgm", "PRGM", {1090, 295, 160, 50}},
}};

/// The room the sequence prompt may take: from its design place's left and top, rightwards to the next
/// annunciator that shows (C, else PRGM; with neither, the end of the annunciators' row) and down to the
/// lower edge of the bezel's display window, where the underscores hang below the line.
DesignRect promptRoom(bool complexShown, bool programShown);

/// One calculator key: its key index (its place among the face's key controls), its key code and its
/// design rectangle in face units (so the y values include the bezel's 440).
struct KeyLayout {
    int index = 0;
    int code = 0;
    DesignRect rect;
};

/// The 39 keys by key index.
const std::array<KeyLayout, kKeyCount>& keyTable();

/// The scale the build-time copies of the keyboard pictures are made for: the window's first scale.
inline constexpr double kPrescaledScale = 0.3;

/// A design value in pixels: v times the scale in double precision, cut toward zero (never rounded).
int64_t scaled(int64_t v, double scale);
/// Each field of r scaled on its own.
DesignRect scaled(const DesignRect& r, double scale);
/// The annunciators' shown font size: the design size times the scale, to the nearest float (not cut).
float labelFontSize(double scale);

/// The digit count the display and the bezel are drawn for: nDigits held to 10..16, the range the bezel's
/// slices are made for (above 16 the filler slice would get a negative width).
int64_t displayDigits(int64_t nDigits);
/// The display canvas's design width for a digit count: the rendered picture's width plus a margin of 40
/// on each side.
int64_t displayDesignWidth(int64_t nDigits);

} // namespace FaceGeometry
