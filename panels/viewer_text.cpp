#include "panels/viewer_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace Panels {

namespace {
// The panel's fixed vertical design: every height and top stays whatever the width.
constexpr int kPanelHeight = 300;
constexpr int kMargin = 10;
constexpr int kHeadingHeight = 20;
constexpr int kPrgListHeight = 270, kStkListHeight = 125, kRegListTop = 30, kRegListHeight = 260;
constexpr int kIdxTop = 150, kIdxHeight = 25, kIdxLabelWidth = 40;
constexpr int kFlagTop = 180, kFlagStep = 20, kFlagGapLeft = 20, kFlagGapRight = 25;
constexpr int kSelectorTop = 5, kSelectorHeight = 20, kLetterWidth = 30;
constexpr int kLetterButtons = 5;
constexpr int kMinLetterWidth = 20; // still shows a letter caption whole
constexpr double kSideDesignWidth = 290.0, kPanelDesignWidth = 850.0;
constexpr int kIndexDecimals = 5;

QString pad1(const QString& f) {
    return f.size() == 1 ? QStringLiteral(" ") + f : f;
}
} // namespace

QString prgmDisplayText(std::string_view code) {
    if (code.empty()) return {};
    const QStringList f = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())).split(u'|');
    switch (f.size()) {
    case 3: return f[0] + u',' + pad1(f[1]) + u',' + pad1(f[2]);
    case 2:
        return QStringLiteral("   ") + (f[1].size() == 1 ? QStringLiteral(" ") : QString()) + f[0] + u' ' +
               f[1];
    case 1: return QStringLiteral("      ") + pad1(f[0]);
    default: return {};
    }
}

QString indexRowText(double re) {
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool negative = re < 0;
    return (negative ? u'-' : u'+') + loc.toString(negative ? -re : re, 'f', kIndexDecimals);
}

ViewerGeometry viewerLayout(int w, int flagWidth, int memoryCaptionWidth) {
    ViewerGeometry g;
    // Multiplied first, then divided, in double precision, and truncated: both side panels get the same
    // width and the middle one whatever the truncation leaves.
    const int p = static_cast<int>(static_cast<double>(w) * kSideDesignWidth / kPanelDesignWidth);
    const int s = w - 2 * p;
    const int r = w - p;
    const int c = p + static_cast<int>(static_cast<double>(s) / 2.0);
    g.bckPrg = {0, 0, p, kPanelHeight};
    g.bckReg = {r, 0, p, kPanelHeight};
    g.bckStkFin = {p, 0, s, kPanelHeight};
    g.stxPrgMem = {kMargin, 0, p - 2 * kMargin, kHeadingHeight};
    g.lbPrg = {kMargin, kHeadingHeight, p - 2 * kMargin, kPrgListHeight};
    g.stxStack = {p + kMargin, 0, s - 2 * kMargin, kHeadingHeight};
    g.lbStk = {p + kMargin, kHeadingHeight, s - 2 * kMargin, kStkListHeight};
    g.stxIdx = {p + kMargin, kIdxTop, kIdxLabelWidth, kIdxHeight};
    g.tfIdx = {p + kMargin + kIdxLabelWidth, kIdxTop, s - 2 * kMargin - kIdxLabelWidth, kIdxHeight};
    for (int i = 0; i < 5; ++i) {
        const int top = kFlagTop + kFlagStep * i;
        g.flagTopLeft[static_cast<size_t>(i)] = {c - kFlagGapLeft - flagWidth, top};
        g.flagTopLeft[static_cast<size_t>(i + 5)] = {c + kFlagGapRight, top};
    }
    // The stretching "Memory" button takes what the five letter buttons leave. Where that would cut its
    // caption (the narrowest windows), the letter buttons give up width, down to what a letter needs.
    const int row = p - 2 * kMargin;
    int letterWidth = kLetterWidth;
    if (row - kLetterButtons * letterWidth < memoryCaptionWidth)
        letterWidth = std::max(kMinLetterWidth, (row - memoryCaptionWidth) / kLetterButtons);
    // Narrower than the main window ever makes the panel, the stretching button would turn negative.
    const int selectorWidth = std::max(0, row - kLetterButtons * letterWidth);
    g.beReg = {r + kMargin, kSelectorTop, selectorWidth, kSelectorHeight};
    int left = g.beReg.left() + selectorWidth;
    for (auto& b : g.beMatrix) {
        b = {left, kSelectorTop, letterWidth, kSelectorHeight};
        left += letterWidth;
    }
    g.lbReg = {r + kMargin, kRegListTop, p - 2 * kMargin, kRegListHeight};
    return g;
}

} // namespace Panels
