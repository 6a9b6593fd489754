/*
 * Assembles one contact sheet from finished pictures, adding only text and flat colour of its own.
 * Each of the four sample faces is built at full size, with the bezel, display text and
 * annunciators on top and the keyboard below, and is then drawn on the sheet at half size. A strip
 * under the faces holds the tape buttons and a row of glyphs laid out by the same routine as the
 * displays. Pictures are looked up by file name; an absent name yields a null image, which paints
 * nothing and so shows up as a gap.
 */
#include "assets/preview.h"

#include "assets/bezel.h"
#include "assets/glyphs.h"
#include "assets/keyboard.h"
#include "assets/paint_kit.h"

#include <QPainter>

namespace AssetGen {

namespace {

constexpr int faceWidth = 2400;
constexpr int faceHeight = 1400;
constexpr double sheetScale = 0.5;
const QColor displayColour{174, 191, 150};

// Upper and lower case name different pictures: 'C' gives cC.png and 'c' gives ccd.png. A space,
// or a character with no case here, becomes the blank cell.
QString glyphFile(QChar c) {
    if (c.isDigit()) return QString("d0%1.png").arg(c);
    switch (c.unicode()) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'P': return QString("c%1.png").arg(c);
    case 'I': return "ciu.png";
    case 'N': return "cnu.png";
    case 'R': return "cru.png";
    case 'U': return "cuu.png";
    case 'c': return "ccd.png";
    case 'o': return "cod.png";
    case 'r': return "crd.png";
    case '-': return "dminus.png";
    default: return "cBlank.png";
    }
}

// The display text drawn cell by cell, as the face's renderer lays it out.
QImage displayPicture(const PreviewParts& parts, const QString& text, int digits) {
    // The extra 80 is the narrow first cell. With 10 digits the picture is 1080 wide, which "
    // RUNNIN9  " fills exactly: one blank of 80 and ten cells of 100.
    QImage pic = transparentImage(100 * digits + 80, 138);
    QPainter p(&pic);
    int pen = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '.' || c == ',') {
            // A mark has no cell of its own. It is drawn over the right end of the cell before it
            // and the pen stays put, so "1.2" takes two cells.
            p.drawImage(QPoint(pen - markWidth, 92),
                        parts.glyphs.value(c == '.' ? "dpoint.png" : "dcoma.png"));
            continue;
        }
        const QString file = glyphFile(c);
        p.drawImage(QPoint(pen, 0), parts.glyphs.value(file));
        const bool narrowFirst = i == 0 && (c == '-' || file == "cBlank.png");
        pen += narrowFirst ? 80 : 100;
    }
    return pic;
}

struct Annunciator {
    int x, width;
    const char* text;
};

// The order of painting matters: the display colour goes down first to show through wherever the
// bezel picture is transparent, and the digits and labels go on last so that the bezel cannot
// cover them.
void paintBezel(QPainter& p, const PreviewParts& parts, const QString& text, int digits,
                std::initializer_list<Annunciator> labels) {
    p.fillRect(QRect(0, 0, bezelWidth, bezelHeight), displayColour);
    const int n = digits;
    // Source and target spans of the bezel, left to right. The two 20-pixel spans are stretched
    // and the others keep their width, so the window grows with n while the last span stays at
    // 1970. For n = 10 the targets start at 0, 130, 1210, 1340 and 1970. At n = 16 the fourth span
    // is down to 30 pixels, so 16 is the largest count that fits.
    const struct {
        int sx, sw, dx, dw;
    } slices[] = {{0, 130, 0, 130},
                  {130, 20, 130, 100 * n + 80},
                  {1220, 130, 100 * n + 210, 130},
                  {1400, 20, 100 * n + 340, 1630 - 100 * n},
                  {1970, 430, 1970, 430}};
    for (const auto& s : slices)
        p.drawImage(QRect(s.dx, 0, s.dw, bezelHeight), parts.bezel, QRect(s.sx, 0, s.sw, bezelHeight));
    p.drawImage(QRect(90, 120, 100 * n + 160, 160), displayPicture(parts, text, digits));
    p.setFont(sansFont(46, true));
    p.setPen(QColor(1, 1, 1));
    for (const Annunciator& a : labels)
        p.drawText(QRect(a.x, 295, a.width, 50), Qt::AlignCenter, a.text);
}

// The keyboard canvas with the key controls on it, each cut from its own picture.
void paintKeyboard(QPainter& p, const QImage& canvas, const QImage& keys) {
    p.drawImage(QPoint(0, bezelHeight), canvas);
    // A key has the same rectangle in every keyboard picture, so lit keys can be laid on a plain
    // canvas, as the g face does.
    for (const KeyArt& key : keyArt())
        p.drawImage(key.rect.translated(0, bezelHeight), keys, key.rect);
}

QImage face(const PreviewParts& parts, const QString& text, int digits,
            std::initializer_list<Annunciator> labels, const QString& canvas, const QString& keys) {
    QImage image(faceWidth, faceHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBezel(p, parts, text, digits, labels);
    paintKeyboard(p, parts.keyboards.value(canvas), parts.keyboards.value(keys));
    return image;
}

} // namespace

QImage renderPreview(const PreviewParts& parts) {
    const QImage faces[] = {
        face(parts, "-1.234567890-12", 16, {{500, 180, "DEG"}}, "KxNxN.png", "KxNxN.png"),
        face(parts, "  RUNNIN9  ", 10, {{280, 70, "F"}, {500, 180, "RAD"}, {1090, 160, "PRGM"}}, "KxNxF.png",
             "KxNxF.png"),
        face(parts, "  Error  4", 10, {{380, 70, "G"}, {500, 180, "GRAD"}, {980, 70, "C"}}, "KxNxN.png",
             "KxNxG.png"),
        face(parts, "1,5 Pr Error", 12, {{90, 160, "USER"}, {500, 180, "DEG"}, {680, 240, "STO_"}},
             "KxUxN.png", "KxUxN.png"),
    };
    const int cellW = static_cast<int>(faceWidth * sheetScale);
    const int cellH = static_cast<int>(faceHeight * sheetScale);
    constexpr int gap = 20;
    constexpr int stripHeight = 120;
    QImage sheet(2 * cellW + 3 * gap, 2 * cellH + 3 * gap + stripHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(150, 150, 150));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        // Faces fill two columns row by row: i = 3 lands at x = 1240, y = 740.
        const int x = gap + (i % 2) * (cellW + gap);
        const int y = gap + (i / 2) * (cellH + gap);
        p.drawImage(QRect(x, y, cellW, cellH), faces[i]);
    }
    // The tape's four buttons at their real size of 50 × 30, three slices each, as the tool button draws
    // them.
    const int stripTop = 2 * cellH + 3 * gap;
    const char* titles[] = {"Print", "Trace", "Copy", "Clear"};
    p.setFont(sansFont(13, false));
    for (int i = 0; i < 4; ++i) {
        const QImage& face = i == 1 ? parts.buttonSelected : parts.buttonNormal;
        const int x = gap + 10 + 60 * i;
        const int w = 50;
        // The end slices shrink evenly from 20 × 60 to 10 × 30; only the middle one is stretched
        // sideways, from 20 to 30, so the corners keep their shape.
        p.drawImage(QRect(x, stripTop, 10, 30), face, QRect(0, 0, 20, 60));
        p.drawImage(QRect(x + w - 10, stripTop, 10, 30), face, QRect(40, 0, 20, 60));
        p.drawImage(QRect(x + 10, stripTop, w - 20, 30), face, QRect(20, 0, 20, 60));
        p.setPen(QColor(250, 250, 250));
        p.drawText(QRect(x, stripTop, w, 30), Qt::AlignCenter, titles[i]);
    }
    // Every glyph and both marks on the display colour, at the sheet's scale.
    const QString all = "0123456789-ABCDEIPNRUcor 8.8,";
    const QImage glyphRow = displayPicture(parts, all, all.size());
    const QRect glyphArea(gap + 300, stripTop - 10, static_cast<int>(glyphRow.width() * sheetScale) + 20,
                          static_cast<int>(glyphRow.height() * sheetScale) + 10);
    p.fillRect(glyphArea, displayColour);
    p.drawImage(QRect(glyphArea.left() + 10, glyphArea.top() + 5,
                      static_cast<int>(glyphRow.width() * sheetScale),
                      static_cast<int>(glyphRow.height() * sheetScale)),
                glyphRow);
    return sheet;
}

} // namespace AssetGen
