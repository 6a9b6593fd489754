#include "face/display_cells.h"

#include "face/face_geometry.h"

namespace DisplayCells {

namespace {

constexpr int64_t kFirstExtra = 80; // the picture holds a first cell of 80 besides the nDigits cells

// The glyph picture of a character; an empty view for "." and "," (marks) and for characters without one.
std::string_view glyphOf(std::string_view ch) {
    if (ch.size() != 1) return {};
    switch (ch[0]) {
    case '0': return "d00";
    case '1': return "d01";
    case '2': return "d02";
    case '3': return "d03";
    case '4': return "d04";
    case '5': return "d05";
    case '6': return "d06";
    case '7': return "d07";
    case '8': return "d08";
    case '9': return "d09";
    case 'A': return "cA";
    case 'B': return "cB";
    case 'C': return "cC";
    case 'D': return "cD";
    case 'E': return "cE";
    case 'I': return "ciu";
    case 'N': return "cnu";
    case 'P': return "cP";
    case 'R': return "cru";
    case 'U': return "cuu";
    case 'c': return "ccd";
    case 'o': return "cod";
    case 'r': return "crd";
    default: return {};
    }
}

// The length of the UTF-8 sequence that starts at text[i]: a lead byte and its continuation bytes.
size_t characterLength(std::string_view text, size_t i) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

int64_t pictureWidth(int64_t nDigits) {
    return kCellPitch * FaceGeometry::displayDigits(nDigits) + kFirstExtra;
}

std::vector<Cell> layout(std::string_view text) {
    std::vector<Cell> cells;
    int64_t pen = 0;
    bool first = true;
    for (size_t i = 0; i < text.size();) {
        const size_t len = characterLength(text, i);
        const std::string_view ch = text.substr(i, len);
        i += len;
        if (ch == "." || ch == ",") {
            cells.push_back({ch == "." ? "dpoint" : "dcoma", pen - kMarkW, kMarkY, kMarkW, kMarkH});
        } else if (const std::string_view glyph = glyphOf(ch); !glyph.empty()) {
            cells.push_back({glyph, pen, 0, kGlyphW, kGlyphH});
            pen += kCellPitch;
        } else {
            // "-" and every character without a glyph of its own: narrower in first place.
            cells.push_back({ch == "-" ? "dminus" : "cBlank", pen, 0, kGlyphW, kGlyphH});
            pen += first ? kFirstPitch : kCellPitch;
        }
        first = false;
    }
    return cells;
}

std::array<Slice, 5> bezelSlices(int64_t nDigits) {
    const int64_t window = pictureWidth(nDigits);
    constexpr int64_t kLeftW = 130, kEdgeSrc = 1220, kEdgeW = 130, kFillSrc = 1400, kColumnW = 20;
    constexpr int64_t kRightX = 1970, kRightW = 430;
    const int64_t edgeX = kLeftW + window;
    const int64_t fillX = edgeX + kEdgeW;
    return {{
        {0, kLeftW, 0, kLeftW},
        {kLeftW, kColumnW, kLeftW, window},
        {kEdgeSrc, kEdgeW, edgeX, kEdgeW},
        {kFillSrc, kColumnW, fillX, kRightX - fillX},
        {kRightX, kRightW, kRightX, kRightW},
    }};
}

} // namespace DisplayCells
