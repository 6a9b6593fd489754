#include "face/face_geometry.h"

#include <algorithm>

namespace FaceGeometry {

namespace {

// The keys stand in a grid of 4 rows and 10 columns; ENTER fills column 6 of rows 3 and 4.
constexpr int64_t kKeyLeft = 50;
constexpr int64_t kKeyPitchX = 235;
constexpr std::array<int64_t, 4> kRowTop{510, 740, 970, 1200};
constexpr int64_t kKeyW = 185;
constexpr int64_t kKeyH = 140;
constexpr int64_t kEnterH = 370;
constexpr int kEnterCode = Keys::kEnter;

// The bezel picture's display window ends at y 364; the prompt's ink stays a little above that edge.
constexpr int64_t kPromptBottom = 360;

constexpr int64_t kMinDigits = 10;
constexpr int64_t kMaxDigits = 16;
constexpr int64_t kDigitPitch = 100;
constexpr int64_t kDisplayExtra = 160; // the first cell of 80 plus two margins of 40

// Where a key code sits: row and column (1..10). The digits carry their digit, the others are
// row * 10 + column (column 10 as 0).
struct GridPlace {
    int row, col;
};

GridPlace placeOf(int code) {
    switch (code) {
    case 0: return {4, 7};
    case Keys::kPoint: return {4, 8};
    case Keys::kSigmaPlus: return {4, 9};
    default: break;
    }
    if (code >= 1 && code <= 9) return {3 - (code - 1) / 3, 7 + (code - 1) % 3};
    return {code / 10, code % 10 == 0 ? 10 : code % 10};
}

std::array<KeyLayout, kKeyCount> buildKeyTable() {
    std::array<KeyLayout, kKeyCount> table{};
    for (int i = 0; i < kKeyCount; ++i) {
        const int code = Keys::kKeys[static_cast<size_t>(i)].code;
        const GridPlace p = placeOf(code);
        const int64_t h = code == kEnterCode ? kEnterH : kKeyH;
        table[static_cast<size_t>(i)] = {
            i,
            code,
            {kKeyLeft + kKeyPitchX * (p.col - 1), kRowTop[static_cast<size_t>(p.row - 1)], kKeyW, h}};
    }
    return table;
}

} // namespace

const std::array<KeyLayout, kKeyCount>& keyTable() {
    static const std::array<KeyLayout, kKeyCount> table = buildKeyTable();
    return table;
}

DesignRect promptRoom(bool complexShown, bool programShown) {
    const DesignRect& seq = kAnnunciators[Sequence].rect;
    const DesignRect& c = kAnnunciators[Cmpx].rect;
    const DesignRect& p = kAnnunciators[Prgm].rect;
    const int64_t right = complexShown ? c.x : programShown ? p.x : p.x + p.w;
    return {seq.x, seq.y, right - seq.x, kPromptBottom - seq.y};
}

int64_t scaled(int64_t v, double scale) {
    return static_cast<int64_t>(static_cast<double>(v) * scale);
}

DesignRect scaled(const DesignRect& r, double scale) {
    return {scaled(r.x, scale), scaled(r.y, scale), scaled(r.w, scale), scaled(r.h, scale)};
}

float labelFontSize(double scale) {
    return static_cast<float>(static_cast<double>(kLabelFontSize) * scale);
}

int64_t displayDigits(int64_t nDigits) {
    return std::clamp(nDigits, kMinDigits, kMaxDigits);
}

int64_t displayDesignWidth(int64_t nDigits) {
    return kDigitPitch * displayDigits(nDigits) + kDisplayExtra;
}

} // namespace FaceGeometry
