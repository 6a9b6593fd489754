#include "assets/keyboard.h"

#include "assets/paint_kit.h"
#include "ground/key_codes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <random>

namespace AssetGen {

namespace {

// The key grid: ten columns 235 apart from x 50, four rows whose tops lie 230 apart from y 70; a key is
// 185 × 140 and ENTER covers two rows.
constexpr int gridLeft = 50;
constexpr int columnPitch = 235;
constexpr int rowTops[] = {70, 300, 530, 760};
constexpr int keyWidth = 185;
constexpr int keyHeight = 140;
constexpr int enterHeight = 370;

// The cap: its corner, the darker front strip that carries the g legend, and the primary legend's centre.
constexpr double capRadius = 18.0;
constexpr double capInset = 2.0;
constexpr int frontStripHeight = 44;
constexpr double primaryCentre = 50.0;
// f legends sit in the band above the cap, their baseline this far above its top.
constexpr double fBaselineGap = 14.0;
constexpr double bandLegendMargin = 8.0;
constexpr double fLegendSize = 36.0;
constexpr double gLegendSize = 33.0;
constexpr unsigned faceplateSeed = 0xFACEu;
// How far a legend that is not lit fades towards its cap when the other layer is lit.
constexpr double dimming = 0.62;

QRect keyRect(int row, int column, int height = keyHeight) {
    return {gridLeft + columnPitch * (column - 1), rowTops[row - 1], keyWidth, height};
}

enum class CapKind { Plain, FShift, GShift };

CapKind capKind(int code) {
    if (code == 42) return CapKind::FShift;
    if (code == 43) return CapKind::GShift;
    return CapKind::Plain;
}

void paintFaceplate(QPainter& p) {
    std::mt19937 engine(faceplateSeed);
    std::normal_distribution<double> grain(0.0, 1.1);
    for (int y = 0; y < keyboardHeight; ++y) {
        const double t = static_cast<double>(y) / (keyboardHeight - 1);
        QColor c = mix(Palette::faceTop, Palette::faceBottom, t);
        const int d = static_cast<int>(std::lround(grain(engine)));
        c.setRgb(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                 std::clamp(c.blue() + d, 0, 255));
        p.fillRect(QRect(0, y, keyboardWidth, 1), c);
    }
    // A soft shadow under the bezel's lower edge.
    QLinearGradient shade(0, 0, 0, 18);
    shade.setColorAt(0.0, QColor(0, 0, 0, 120));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, keyboardWidth, 18), shade);
}

QPainterPath roundedPath(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

struct CapColours {
    QColor top, bottom, front, highlight;
};

CapColours capColours(CapKind kind) {
    switch (kind) {
    case CapKind::FShift: return {{246, 190, 88}, {210, 142, 40}, {168, 110, 26}, {255, 232, 180}};
    case CapKind::GShift: return {{112, 186, 244}, {58, 136, 206}, {40, 104, 168}, {200, 232, 255}};
    case CapKind::Plain: break;
    }
    return {Palette::capTop, Palette::capBottom, Palette::capFront, Palette::capHighlight};
}

void paintCap(QPainter& p, const QRect& key, CapKind kind) {
    const CapColours colours = capColours(kind);
    const QRectF outer = QRectF(key).adjusted(capInset, capInset, -capInset, -capInset);
    // A soft drop shadow below the cap, outside its rectangle.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(0, 0, 0, 26 - 4 * i));
        p.drawPath(roundedPath(outer.adjusted(-i * 0.5, 3 + i, i * 0.5, 3 + i), capRadius + i));
    }
    p.setBrush(Palette::capEdge);
    p.drawPath(roundedPath(outer, capRadius));

    const QRectF body = outer.adjusted(2.5, 2.0, -2.5, -2.5);
    const double bodyRadius = capRadius - 2.0;
    QLinearGradient shade(0, body.top(), 0, body.bottom());
    shade.setColorAt(0.0, colours.top);
    shade.setColorAt(1.0, colours.bottom);
    p.setBrush(shade);
    p.drawPath(roundedPath(body, bodyRadius));

    // The front strip: the lower edge of the cap, turned slightly away from the light.
    p.save();
    p.setClipPath(roundedPath(body, bodyRadius));
    const QRectF front(body.left(), key.bottom() + 1 - frontStripHeight, body.width(), frontStripHeight);
    QLinearGradient frontShade(0, front.top(), 0, front.bottom());
    frontShade.setColorAt(0.0, colours.front);
    frontShade.setColorAt(1.0, mix(colours.front, QColor(0, 0, 0), 0.25));
    p.fillRect(front, frontShade);
    p.fillRect(QRectF(front.left(), front.top(), front.width(), 1.5),
               mix(colours.front, QColor(0, 0, 0), 0.45));
    p.fillRect(QRectF(front.left(), front.top() + 1.5, front.width(), 1.0),
               mix(colours.top, colours.highlight, 0.2));

    // The light top edge.
    QLinearGradient gloss(0, body.top(), 0, body.top() + 10);
    gloss.setColorAt(0.0, colours.highlight);
    gloss.setColorAt(1.0,
                     QColor(colours.highlight.red(), colours.highlight.green(), colours.highlight.blue(), 0));
    p.fillRect(QRectF(body.left(), body.top(), body.width(), 10), gloss);
    p.restore();
}

// Superscripts are set as a smaller, raised run of the plain character: the font's own superscript signs
// are too small to read on a key.
QChar plainOfSuperscript(QChar c) {
    switch (c.unicode()) {
    case 0x02E3: return 'x';
    case 0x00B2: return '2';
    case 0x00B9: return '1';
    case 0x207B: return QChar(0x2212);
    default: return {};
    }
}

// A legend's bar over a letter (the mean, x̄): its thickness and its gap above the letter, in font sizes.
constexpr QChar combiningMacron{0x0304};
constexpr double macronThickness = 0.14;
constexpr double macronGap = 0.15;
// The lit g legend's plate, and its room above and below a legend with a bar.
constexpr double plateHeight = 34.0;
constexpr double barPlateMargin = 8.0;

constexpr double superscriptScale = 0.62;
constexpr double superscriptRise = 0.48;

// A legend as an outline at the origin of its baseline, and its advance. Text is filled as an outline
// rather than drawn through the glyph cache, so that the same legend comes out pixel for pixel the same in
// every picture.
struct LegendShape {
    QPainterPath path;
    double advance = 0.0;
};

LegendShape legendShape(const QString& text, const QFont& font) {
    QFont small = font;
    small.setPixelSize(qRound(font.pixelSize() * superscriptScale));
    const double rise = QFontMetricsF(font).capHeight() * superscriptRise;
    LegendShape shape;
    QString run;
    bool runIsSuper = false;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        const QFont& f = runIsSuper ? small : font;
        shape.path.addText(QPointF(shape.advance, runIsSuper ? -rise : 0.0), f, run);
        shape.advance += QFontMetricsF(f).horizontalAdvance(run);
        run.clear();
    };
    for (QChar c : text) {
        if (c == combiningMacron) continue;
        const QChar plain = plainOfSuperscript(c);
        const bool isSuper = !plain.isNull();
        if (isSuper != runIsSuper) flush();
        runIsSuper = isSuper;
        run += isSuper ? plain : c;
    }
    flush();
    if (text.contains(combiningMacron)) {
        // The font's macron is a hairline that hugs the letter and fades when the keyboard is drawn small:
        // the bar is drawn instead, as thick as a stroke, with a gap above the letter that survives a
        // quarter-size face.
        const QRectF letter = shape.path.boundingRect();
        const double thickness = font.pixelSize() * macronThickness;
        const double gap = font.pixelSize() * macronGap;
        QPainterPath bar;
        bar.addRect(QRectF(letter.left(), letter.top() - gap - thickness, letter.width(), thickness));
        shape.path = shape.path.united(bar);
    }
    return shape;
}

QFont fitted(const QString& text, double size, bool bold, double maxWidth) {
    QFont font = sansFont(size, bold);
    while (legendShape(text, font).advance > maxWidth && size > 12.0) {
        size -= 1.0;
        font = sansFont(size, bold, true);
    }
    return font;
}

// Draws a legend with its ink centred on (cx, cy): centred on the ink, not the line box, so that symbols
// and words alike sit in the middle of their place.
void drawCentred(QPainter& p, const QString& text, const QFont& font, double cx, double cy, const QColor& c) {
    const LegendShape shape = legendShape(text, font);
    const QRectF ink = shape.path.boundingRect();
    // Words, numbers and the point stand on a baseline: their descenders and the point's low place do not
    // move them. A lone symbol (an arrow, an operator) is centred on its ink.
    const bool standsOnBaseline =
        text == "." || std::ranges::any_of(text, [](QChar ch) { return ch.isLetterOrNumber(); });
    const double top = standsOnBaseline ? std::min(ink.top(), -QFontMetricsF(font).capHeight()) : ink.top();
    const double bottom = standsOnBaseline ? 0.0 : ink.bottom();
    p.fillPath(shape.path.translated(cx - shape.advance / 2.0, cy - (top + bottom) / 2.0), c);
}

// Draws a legend centred on cx with its baseline at y.
void drawOnBaseline(QPainter& p, const QString& text, const QFont& font, double cx, double y,
                    const QColor& c) {
    const LegendShape shape = legendShape(text, font);
    p.fillPath(shape.path.translated(cx - shape.advance / 2.0, y), c);
}

double legendWidth(const QString& text, const QFont& font) {
    return legendShape(text, font).advance;
}

bool isDigit(const QString& s) {
    return s.size() == 1 && s[0].isDigit();
}
bool isOperator(const QString& s) {
    return s == "÷" || s == "×" || s == "−" || s == "+";
}

double primarySize(const QString& s) {
    if (isDigit(s)) return 68.0;
    if (isOperator(s)) return 76.0;
    if (s == "f" || s == "g") return 70.0;
    if (s == ".") return 84.0;
    if (s.size() == 1) return 58.0;
    return 48.0;
}

QColor primaryColour(CapKind kind) {
    return kind == CapKind::Plain ? Palette::legend : QColor(28, 24, 18);
}

void paintPrimary(QPainter& p, const QRect& key, const QString& legend, CapKind kind, bool dim) {
    const QColor colours = primaryColour(kind);
    const QColor c = dim ? mix(colours, capColours(kind).top, dimming) : colours;
    const QFont font = fitted(legend, primarySize(legend), true, key.width() - 24.0);
    drawCentred(p, legend, font, key.center().x() + 0.5, key.top() + primaryCentre, c);
}

void paintG(QPainter& p, const QRect& key, const QString& legend, bool lit, bool dim) {
    if (legend.isEmpty()) return;
    const double cy = key.bottom() + 1 - frontStripHeight / 2.0 - 1.0;
    const double cx = key.center().x() + 0.5;
    if (lit) {
        const QFont font = fitted(legend, gLegendSize, true, key.width() - 40.0);
        const double w = legendWidth(legend, font) + 26.0;
        // A plate of one height for all; a bar over a letter needs a taller one to hold it.
        const double h = legend.contains(combiningMacron)
                             ? legendShape(legend, font).path.boundingRect().height() + barPlateMargin
                             : plateHeight;
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::gAccent);
        p.drawPath(roundedPath(QRectF(cx - w / 2.0, cy - h / 2.0, w, h), h / 2.0));
        drawCentred(p, legend, font, cx, cy, QColor(10, 24, 40));
        return;
    }
    const QFont font = fitted(legend, gLegendSize, false, key.width() - 24.0);
    const QColor c = dim ? mix(Palette::gAccent, Palette::capFront, dimming) : Palette::gAccent;
    drawCentred(p, legend, font, cx, cy, c);
}

const QColor fLit{255, 222, 160};

void paintF(QPainter& p, const QRect& key, const QString& legend, bool lit) {
    if (legend.isEmpty()) return;
    const double baseline = key.top() - fBaselineGap;
    const double cx = key.center().x() + 0.5;
    const QFont font = fitted(legend, fLegendSize, lit, columnPitch - 2 * bandLegendMargin);
    if (lit) {
        const QFontMetricsF m(font);
        const double w = legendWidth(legend, font) + 22.0;
        const QRectF plate(cx - w / 2.0, baseline - m.ascent() - 3.0, w, m.ascent() + m.descent() + 6.0);
        p.setPen(QPen(QColor(236, 172, 62, 170), 1.5));
        p.setBrush(QColor(236, 172, 62, 60));
        p.drawPath(roundedPath(plate, 9.0));
    }
    drawOnBaseline(p, legend, font, cx, baseline, lit ? fLit : Palette::fAccent);
}

// One bracket over the four CLEAR keys: a line with the word CLEAR in its middle, turning down at both ends.
void paintClearBracket(QPainter& p, bool lit) {
    const QRect first = keyRect(3, 2);
    const QRect last = keyRect(3, 5);
    const double left = first.left() + 14.0;
    const double right = last.right() - 13.0;
    const double y = first.top() - 60.0;
    const double cx = (left + right) / 2.0;
    const QColor c = lit ? fLit : Palette::fAccent;
    const QFont font = sansFont(30.0, lit);
    const QFontMetricsF m(font);
    const double word = m.horizontalAdvance("CLEAR") + 24.0;
    p.setPen(QPen(c, lit ? 3.0 : 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath leftArm;
    leftArm.moveTo(left, y + 12.0);
    leftArm.lineTo(left, y);
    leftArm.lineTo(cx - word / 2.0, y);
    QPainterPath rightArm;
    rightArm.moveTo(cx + word / 2.0, y);
    rightArm.lineTo(right, y);
    rightArm.lineTo(right, y + 12.0);
    p.drawPath(leftArm);
    p.drawPath(rightArm);
    drawCentred(p, "CLEAR", font, cx, y, c);
}

} // namespace

const std::vector<KeyArt>& keyArt() {
    static const std::vector<KeyArt> keys = [] {
        struct Row {
            int row, column, code;
            const char *primary, *f, *g;
            bool userSwap;
        };
        const Row rows[] = {
            {1, 1, Keys::kA, "√x", "A", "x²", true},
            {1, 2, Keys::kB, "eˣ", "B", "LN", true},
            {1, 3, Keys::kC, "10ˣ", "C", "LOG", true},
            {1, 4, Keys::kD, "yˣ", "D", "%", true},
            {1, 5, Keys::kE, "1/x", "E", "Δ%", true},
            {1, 6, Keys::kChs, "CHS", "MATRIX", "ABS", false},
            {1, 7, 7, "7", "FIX", "DEG", false},
            {1, 8, 8, "8", "SCI", "RAD", false},
            {1, 9, 9, "9", "ENG", "GRAD", false},
            {1, 10, Keys::kDivide, "÷", "SOLVE", "x≤y", false},
            {2, 1, Keys::kSst, "SST", "LBL", "BST", false},
            {2, 2, Keys::kGto, "GTO", "HYP", "HYP⁻¹", false},
            {2, 3, Keys::kSin, "SIN", "DIM", "SIN⁻¹", false},
            {2, 4, Keys::kCos, "COS", "(i)", "COS⁻¹", false},
            {2, 5, Keys::kTan, "TAN", "I", "TAN⁻¹", false},
            {2, 6, Keys::kEex, "EEX", "RESULT", "π", false},
            {2, 7, 4, "4", "x⇄", "SF", false},
            {2, 8, 5, "5", "DSE", "CF", false},
            {2, 9, 6, "6", "ISG", "F?", false},
            {2, 10, Keys::kTimes, "×", "∫y,x", "x=0", false},
            {3, 1, Keys::kRunStop, "R/S", "PSE", "P/R", false},
            {3, 2, Keys::kGsb, "GSB", "Σ", "RTN", false},
            {3, 3, Keys::kRollDown, "R↓", "PRGM", "R↑", false},
            {3, 4, Keys::kSwap, "x⇄y", "REG", "RND", false},
            {3, 5, Keys::kBack, "←", "PREFIX", "CLx", false},
            {3, 6, Keys::kEnter, "ENTER", "RAN#", "LSTx", false},
            {3, 7, 1, "1", "→R", "→P", false},
            {3, 8, 2, "2", "→H.MS", "→H", false},
            {3, 9, 3, "3", "→RAD", "→DEG", false},
            {3, 10, Keys::kMinus, "−", "Re⇄Im", "TEST", false},
            {4, 1, Keys::kOn, "ON", "", "", false},
            {4, 2, Keys::kF, "f", "", "", false},
            {4, 3, Keys::kG, "g", "", "", false},
            {4, 4, Keys::kSto, "STO", "FRAC", "INT", false},
            {4, 5, Keys::kRcl, "RCL", "USER", "MEM", false},
            {4, 7, 0, "0", "x!", "x̄", false},
            {4, 8, Keys::kPoint, ".", "ŷ,r", "s", false},
            {4, 9, Keys::kSigmaPlus, "Σ+", "L.R.", "Σ−", false},
            {4, 10, Keys::kPlus, "+", "Py,x", "Cy,x", false},
        };
        std::vector<KeyArt> out;
        for (const Row& r : rows) {
            const int height = r.code == Keys::kEnter ? enterHeight : keyHeight;
            out.push_back({r.code, keyRect(r.row, r.column, height), QString::fromUtf8(r.primary),
                           QString::fromUtf8(r.f), QString::fromUtf8(r.g), r.userSwap});
        }
        return out;
    }();
    return keys;
}

QImage renderKeyboard(bool user, Highlight highlight) {
    QImage image = transparentImage(keyboardWidth, keyboardHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintFaceplate(p);
    const bool fLitUp = highlight == Highlight::F;
    const bool gLitUp = highlight == Highlight::G;
    for (const KeyArt& key : keyArt()) {
        const bool swapped = user && key.userSwap;
        const QString primary = swapped ? key.f : key.primary;
        const QString f = swapped ? key.primary : key.f;
        const CapKind kind = capKind(key.code);
        paintCap(p, key.rect, kind);
        // The pending shift key itself stays bright while the rest of its layer's caps fade.
        const bool pendingKey = (fLitUp && kind == CapKind::FShift) || (gLitUp && kind == CapKind::GShift);
        paintPrimary(p, key.rect, primary, kind, (fLitUp || gLitUp) && !pendingKey);
        paintG(p, key.rect, key.g, gLitUp, fLitUp);
        paintF(p, key.rect, f, fLitUp);
    }
    paintClearBracket(p, fLitUp);
    return image;
}

} // namespace AssetGen
