#include "assets/glyphs.h"

#include "assets/paint_kit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace AssetGen {

namespace {

// The upright body of a glyph; the slant then leans it to the right.
constexpr double bodyLeft = 6.0;
constexpr double bodyRight = 65.0;
constexpr double bodyTop = 4.0;
constexpr double bodyBottom = 116.0;
constexpr double thickness = 15.0;
// Space between neighbouring segments, so that each reads as its own bar.
constexpr double segmentGap = 1.8;
// Lean of the characters: about six degrees, measured from the glyph's bottom line.
constexpr double slant = 0.105;

enum Segment : unsigned {
    SegA = 1u << 0, // top
    SegB = 1u << 1, // upper right
    SegC = 1u << 2, // lower right
    SegD = 1u << 3, // bottom
    SegE = 1u << 4, // lower left
    SegF = 1u << 5, // upper left
    SegG = 1u << 6, // middle
};

// Strokes beyond the seven segments, so that N and R are told apart from n, P and r, and the I's stem,
// which stands in the middle of its cell so that a word reads with even gaps ("RUNNIN9", not "RUNNI N9").
enum class Extra { None, NDiagonal, RLeg, MiddleStem };

struct GlyphShape {
    const char* file;
    unsigned segments;
    Extra extra;
};

constexpr GlyphShape glyphShapes[] = {
    {"d00.png", SegA | SegB | SegC | SegD | SegE | SegF, Extra::None},
    {"d01.png", SegB | SegC, Extra::None},
    {"d02.png", SegA | SegB | SegD | SegE | SegG, Extra::None},
    {"d03.png", SegA | SegB | SegC | SegD | SegG, Extra::None},
    {"d04.png", SegB | SegC | SegF | SegG, Extra::None},
    {"d05.png", SegA | SegC | SegD | SegF | SegG, Extra::None},
    {"d06.png", SegA | SegC | SegD | SegE | SegF | SegG, Extra::None},
    {"d07.png", SegA | SegB | SegC, Extra::None},
    {"d08.png", SegA | SegB | SegC | SegD | SegE | SegF | SegG, Extra::None},
    {"d09.png", SegA | SegB | SegC | SegD | SegF | SegG, Extra::None},
    {"dminus.png", SegG, Extra::None},
    {"cA.png", SegA | SegB | SegC | SegE | SegF | SegG, Extra::None},
    {"cB.png", SegC | SegD | SegE | SegF | SegG, Extra::None},
    {"cC.png", SegA | SegD | SegE | SegF, Extra::None},
    {"cD.png", SegB | SegC | SegD | SegE | SegG, Extra::None},
    {"cE.png", SegA | SegD | SegE | SegF | SegG, Extra::None},
    {"cP.png", SegA | SegB | SegE | SegF | SegG, Extra::None},
    {"ciu.png", 0u, Extra::MiddleStem},
    {"cnu.png", SegB | SegC | SegE | SegF, Extra::NDiagonal},
    {"cru.png", SegA | SegB | SegE | SegF | SegG, Extra::RLeg},
    {"cuu.png", SegB | SegC | SegD | SegE | SegF, Extra::None},
    {"ccd.png", SegD | SegE | SegG, Extra::None},
    {"cod.png", SegC | SegD | SegE | SegG, Extra::None},
    {"crd.png", SegE | SegG, Extra::None},
    {"cBlank.png", 0u, Extra::None},
};

QTransform leaning() {
    return QTransform(1.0, 0.0, -slant, 1.0, slant * bodyBottom, 0.0);
}

QPainterPath horizontalBar(double x1, double x2, double y) {
    const double h = thickness / 2.0;
    const double a = x1 + segmentGap;
    const double b = x2 - segmentGap;
    QPainterPath p;
    p.moveTo(a, y);
    p.lineTo(a + h, y - h);
    p.lineTo(b - h, y - h);
    p.lineTo(b, y);
    p.lineTo(b - h, y + h);
    p.lineTo(a + h, y + h);
    p.closeSubpath();
    return p;
}

QPainterPath verticalBar(double x, double y1, double y2) {
    const double h = thickness / 2.0;
    const double a = y1 + segmentGap;
    const double b = y2 - segmentGap;
    QPainterPath p;
    p.moveTo(x, a);
    p.lineTo(x + h, a + h);
    p.lineTo(x + h, b - h);
    p.lineTo(x, b);
    p.lineTo(x - h, b - h);
    p.lineTo(x - h, a + h);
    p.closeSubpath();
    return p;
}

QPainterPath segmentsPath(unsigned segments, Extra extra) {
    const double h = thickness / 2.0;
    const double left = bodyLeft + h;
    const double right = bodyRight - h;
    const double top = bodyTop + h;
    const double bottom = bodyBottom - h;
    const double middle = (top + bottom) / 2.0;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (segments & SegA) path.addPath(horizontalBar(left, right, top));
    if (segments & SegB) path.addPath(verticalBar(right, top, middle));
    if (segments & SegC) path.addPath(verticalBar(right, middle, bottom));
    if (segments & SegD) path.addPath(horizontalBar(left, right, bottom));
    if (segments & SegE) path.addPath(verticalBar(left, middle, bottom));
    if (segments & SegF) path.addPath(verticalBar(left, top, middle));
    if (segments & SegG) path.addPath(horizontalBar(left, right, middle));
    if (extra == Extra::MiddleStem) {
        const double centre = (left + right) / 2.0;
        path.addPath(verticalBar(centre, top, middle));
        path.addPath(verticalBar(centre, middle, bottom));
    }

    const auto stroke = [&](QPointF from, QPointF to) {
        QPainterPath line;
        line.moveTo(from);
        line.lineTo(to);
        QPainterPathStroker stroker;
        stroker.setWidth(thickness * 0.85);
        stroker.setCapStyle(Qt::FlatCap);
        // Kept inside the body, so that the flat ends of a slanting stroke do not reach past the bars.
        QPainterPath body;
        body.addRect(QRectF(left, top, right - left, bottom - top));
        path.addPath(stroker.createStroke(line).intersected(body));
    };
    // Diagonals run between the inner edges of the verticals so that they meet them cleanly.
    const double innerLeft = left + h;
    const double innerRight = right - h;
    if (extra == Extra::NDiagonal) stroke({innerLeft, top + h + 2.0}, {innerRight, bottom - h - 2.0});
    if (extra == Extra::RLeg)
        stroke({(innerLeft + innerRight) / 2.0 - 2.0, middle + h}, {innerRight + 1.0, bottom});
    return path;
}

QImage renderGlyph(const GlyphShape& shape) {
    QImage image = transparentImage(glyphWidth, glyphHeight);
    if (shape.segments == 0u && shape.extra == Extra::None) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(leaning());
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::segment);
    p.drawPath(segmentsPath(shape.segments, shape.extra).simplified());
    return image;
}

// A mark sits in the 20-pixel gap after a cell; the renderer puts the mark cell at glyph y 92, so local
// y 24 is the glyph's bottom line.
constexpr double markBaseline = bodyBottom - 92.0;
constexpr double dotSize = 13.0;

QImage renderMark(bool comma) {
    QImage image = transparentImage(markWidth, markHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::segment);
    const double dotLeft = 4.0;
    const double dotTop = markBaseline - dotSize + 1.0;
    const QTransform lean(1.0, 0.0, -slant, 1.0, slant * markBaseline, 0.0);
    QPainterPath dot;
    dot.addRoundedRect(QRectF(dotLeft, dotTop, dotSize, dotSize), 2.0, 2.0);
    if (comma) {
        QPainterPath tail;
        tail.moveTo(dotLeft + dotSize, dotTop + dotSize * 0.5);
        tail.lineTo(dotLeft + dotSize - 0.5, markHeight - 5.0);
        tail.lineTo(dotLeft - 2.0, markHeight - 1.0);
        tail.lineTo(dotLeft + 2.0, dotTop + dotSize);
        tail.closeSubpath();
        dot.addPath(tail);
    }
    dot.setFillRule(Qt::WindingFill);
    p.drawPath(lean.map(dot).simplified());
    return image;
}

} // namespace

std::vector<NamedImage> renderGlyphs() {
    std::vector<NamedImage> out;
    for (const GlyphShape& shape : glyphShapes)
        out.push_back({shape.file, renderGlyph(shape)});
    out.push_back({"dpoint.png", renderMark(false)});
    out.push_back({"dcoma.png", renderMark(true)});
    return out;
}

} // namespace AssetGen
