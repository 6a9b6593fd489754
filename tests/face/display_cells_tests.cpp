/*
 * Checks the geometry of the display: how a text becomes a row of picture cells, how wide the
 * picture is for a digit count, and how five bezel slices are laid around it. The expected numbers
 * share one grid, with cells 80 wide and usually a gap of 20 after them that a point or comma can
 * fill.
 */
#include "face/display_cells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace DisplayCells {
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to stand in the
// namespace of Cell and Slice.
void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.picture << "@(" << c.x << "," << c.y << ")";
}
void PrintTo(const Slice& s, std::ostream* os) {
    *os << "{" << s.srcX << "+" << s.srcW << " -> " << s.dstX << "+" << s.dstW << "}";
}
} // namespace DisplayCells

namespace {

using DisplayCells::Cell;
using DisplayCells::Slice;

Cell glyph(std::string_view name, int64_t x) {
    return {name, x, 0, 80, 120};
}
// A mark starts at y 92 and is 36 high, so it reaches 128, which is 8 below the bottom of a glyph.
Cell mark(std::string_view name, int64_t x) {
    return {name, x, 92, 20, 36};
}

TEST(DisplayCells, StringsBecomeGlyphCellsAndMarks) {
    struct Row {
        std::string_view text;
        std::vector<Cell> cells;
    };
    // A minus or blank in first place has no gap after it: in -1.5 the 1 starts at 80, the point
    // fills 160 to 180 and the 5 starts at 180. A later minus moves on by the full 100. The
    // bullet's literal is split because a 1 right after \xA2 would be read as part of the hex
    // escape.
    const std::vector<Row> rows{
        {"-1.5", {glyph("dminus", 0), glyph("d01", 80), mark("dpoint", 160), glyph("d05", 180)}},
        {"1,5", {glyph("d01", 0), mark("dcoma", 80), glyph("d05", 100)}},
        {"-1.234567890-12",
         {glyph("dminus", 0), glyph("d01", 80), mark("dpoint", 160), glyph("d02", 180), glyph("d03", 280),
          glyph("d04", 380), glyph("d05", 480), glyph("d06", 580), glyph("d07", 680), glyph("d08", 780),
          glyph("d09", 880), glyph("d00", 980), glyph("dminus", 1080), glyph("d01", 1180),
          glyph("d02", 1280)}},
        {"  RUNNIN9  ",
         {glyph("cBlank", 0), glyph("cBlank", 80), glyph("cru", 180), glyph("cuu", 280), glyph("cnu", 380),
          glyph("cnu", 480), glyph("ciu", 580), glyph("cnu", 680), glyph("d09", 780), glyph("cBlank", 880),
          glyph("cBlank", 980)}},
        // Exact case: small c, o, r have glyphs; O, e, + and any symbol are empty cells.
        {"cCoOrReE+",
         {glyph("ccd", 0), glyph("cC", 100), glyph("cod", 200), glyph("cBlank", 300), glyph("crd", 400),
          glyph("cru", 500), glyph("cBlank", 600), glyph("cE", 700), glyph("cBlank", 800)}},
        {"ABCDEPIUN",
         {glyph("cA", 0), glyph("cB", 100), glyph("cC", 200), glyph("cD", 300), glyph("cE", 400),
          glyph("cP", 500), glyph("ciu", 600), glyph("cuu", 700), glyph("cnu", 800)}},
        // A leading mark lies wholly left of the picture; a character of several bytes is one cell.
        {".5", {mark("dpoint", -20), glyph("d05", 0)}},
        {"\xE2\x80\xA2"
         "1",
         {glyph("cBlank", 0), glyph("d01", 80)}},
        {"", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(DisplayCells::layout(r.text), r.cells);
    }
}

TEST(DisplayCells, ElevenCellsFitTheTenDigitPicture) {
    // Eleven cells need 10 * 100 + 80 = 1080, as the last one has no gap.
    EXPECT_EQ(DisplayCells::pictureWidth(10), 1080);
    const std::vector<Cell> digits = DisplayCells::layout("123456789012");
    EXPECT_EQ(digits[10].x + digits[10].w, 1080); // the eleventh ends at the edge
    EXPECT_EQ(digits[11].x, 1100);                // the twelfth is past it
    const std::vector<Cell> negative = DisplayCells::layout("-12345678901");
    // A leading minus pulls the rest 20 to the left, so the eleventh cell ends at 980 + 80 = 1060
    // and the twelfth starts exactly on the edge, still outside.
    EXPECT_EQ(negative[10].x + negative[10].w, 1060);
    EXPECT_EQ(negative[11].x, 1080);
}

TEST(DisplayCells, BezelSlicesAbutAndFitTheDigitCount) {
    struct Row {
        int64_t nDigits;
        std::array<Slice, 5> slices;
    };
    const std::array<Slice, 5> ten{{{0, 130, 0, 130},
                                    {130, 20, 130, 1080},
                                    {1220, 130, 1210, 130},
                                    {1400, 20, 1340, 630},
                                    {1970, 430, 1970, 430}}};
    // Six more digits widen the second slice by 600 and the fourth gives up the same 600, from 630
    // to 30, so the last stays at 1970. A seventeenth digit would leave the fourth 30 - 100 = -70.
    const std::array<Slice, 5> sixteen{{{0, 130, 0, 130},
                                        {130, 20, 130, 1680},
                                        {1220, 130, 1810, 130},
                                        {1400, 20, 1940, 30},
                                        {1970, 430, 1970, 430}}};
    // Outside 10..16 the bezel is drawn for the nearest count, so no slice gets a negative width.
    const std::vector<Row> rows{{10, ten}, {16, sixteen}, {17, sixteen}, {99, sixteen}, {0, ten}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nDigits);
        const std::array<Slice, 5> s = DisplayCells::bezelSlices(r.nDigits);
        EXPECT_EQ(s, r.slices);
        for (size_t i = 1; i < s.size(); ++i)
            EXPECT_EQ(s[i - 1].dstX + s[i - 1].dstW, s[i].dstX);
    }
}

} // namespace
