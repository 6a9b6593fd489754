#pragma once
// The memory viewer's texts that do not come from the engine, and its layout for a width.

#include <QRect>
#include <QString>

#include <array>
#include <string_view>

namespace Panels {

/// The key codes of a step code right-aligned in eight characters ("42|21|5" gives "42,21, 5", "44|5" gives
/// "    44 5", "36" gives "      36"); the empty text and a code of four or more fields give the empty text.
QString prgmDisplayText(std::string_view code);

/// The "[ I ]" row's value: sign, integer digits without grouping, the locale's decimal separator and five
/// decimals ("+0.00000", "-2.50000").
QString indexRowText(double re);

/// Every rectangle the viewer's layout sets, for a panel width.
struct ViewerGeometry {
    QRect bckPrg, bckReg, bckStkFin, stxPrgMem, lbPrg, stxStack, lbStk, stxIdx, tfIdx, beReg, lbReg;
    std::array<QRect, 5> beMatrix; // A to E
    std::array<QPoint, 10> flagTopLeft;
};

/// The layout for width w: two side panels of w × 290 / 850 (truncated), the middle takes the rest.
/// flagWidth is the flag boxes' width, which the layout keeps. Where the "Memory" selector would be narrower
/// than memoryCaptionWidth, the width its caption needs whole, the letter buttons give it theirs (down to
/// 20).
ViewerGeometry viewerLayout(int w, int flagWidth, int memoryCaptionWidth = 0);

} // namespace Panels
