#include "panels/memory_container.h"

#include "panels/elided_field.h"
#include "panels/filled_rect.h"
#include "panels/one_line_text.h"
#include "panels/viewer_text.h"
#include "panels/viewer_ui.h"

#include "dispatch/undo_history.h"
#include "engine/display.h"
#include "engine/format.h"
#include "engine/listing.h"
#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/state.h"

#include <QFontDatabase>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

namespace Panels {

namespace GV = Global_Variables;
namespace C = Calculator;

namespace {
constexpr int kRowHeight = 25;
constexpr int kFlagWidth = 60, kFlagHeight = 25;
constexpr int kFlagOverflow = 9, kFlagComplex = 8;
constexpr int kXRow = 3;
const QColor kDesignGrey(150, 150, 150);
const QColor kSelectedRow(0, 0, 200);
const QColor kResultCaption(255, 0, 0);
const QColor kPressedEdge(150, 150, 150);
const QColor kLabelWhite(255, 255, 255);
const QColor kIdxText(1, 1, 1);
const QColor kIdxDesignBackground(169, 177, 112);
const QString kPlaceholder = QStringLiteral("+8,888,888,888,888.000");
const char* const kStackLabels[] = {"T", "Z", "Y", "X", "Lst"};
const QString kXLifted = QStringLiteral("X\u2191");
const QString kLogicLabel = QStringLiteral("Logic Mode \u2192");
const std::string kAlgStep = "42|26";
// The widest texts the register list's label column and the program list's code column must hold whole:
// the last cell of a 10 by 10 matrix, the index register, and the longest step codes.
const QString kWidestLabels[] = {QStringLiteral("10,10"), QStringLiteral("[ I ]")};
const QString kWidestCodes = QStringLiteral("000- 42,21,11");
constexpr int kRegLabelDesignWidth = 30;

QFont sansFont() {
    QFont f(QStringLiteral("Helvetica Neue"));
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QLabel* whiteLabel(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kLabelWhite);
    l->setPalette(pal);
    return l;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

void setBaseColour(QWidget* w, QPalette::ColorRole role, QColor c) {
    QPalette pal = w->palette();
    if (pal.color(role) == c) return;
    pal.setColor(role, c);
    w->setPalette(pal);
}

// The width at which a button shows its caption whole: the caption and the margins its style keeps around
// the label.
int wholeCaptionWidth(const QPushButton* b) {
    constexpr int kProbeWidth = 200;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.rect = QRect(0, 0, kProbeWidth, b->height());
    const QRect label = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    return b->fontMetrics().horizontalAdvance(b->text()) + kProbeWidth - label.width();
}

} // namespace

MemoryContainer::MemoryContainer(QWidget* parent)
    : QWidget(parent), stkModel_(new TextTableModel(this)), regModel_(new TextTableModel(this)),
      prgModel_(new TextTableModel(this)) {
    setObjectName(QStringLiteral("MemoryContainer"));
    resize(kDesignWidth, kDesignHeight);
    setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    createControls();
}

namespace {
QPointer<MemoryContainer>& theViewer() {
    static QPointer<MemoryContainer> viewer;
    return viewer;
}
std::function<void()>& whenCreated() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

MemoryContainer* MemoryContainer::getInstance() {
    QPointer<MemoryContainer>& viewer = theViewer();
    if (!viewer) {
        viewer = new MemoryContainer;
        if (whenCreated()) whenCreated()();
    }
    return viewer;
}

MemoryContainer* MemoryContainer::existing() {
    return theViewer();
}

void MemoryContainer::setWhenCreated(std::function<void()> hook) {
    whenCreated() = std::move(hook);
}

CellLook MemoryContainer::selectableLook(int row, int selected) const {
    if (row == selected) return {kSelectedRow, Qt::white, {}, false, true};
    return {toQColor(Gui_Vars::colorDsp), Qt::black, {}, false, true};
}

// Every control is a child of the panel itself, at panel coordinates; creation order is front-to-back
// order, so each rectangle lies behind the controls of its area.
void MemoryContainer::createControls() {
    bckReg_ = new FilledRect(kDesignGrey, this);
    bckReg_->setGeometry(560, 0, 290, 300);
    const char* const captions[] = {"Memory", "A", "B", "C", "D", "E"};
    const QRect selectorRects[] = {{570, 5, 120, 20}, {690, 5, 30, 20}, {720, 5, 30, 20},
                                   {750, 5, 30, 20},  {780, 5, 30, 20}, {810, 5, 30, 20}};
    for (int i = 5; i >= 0; --i) { // E first, "Memory" last
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setGeometry(selectorRects[i]);
        b->setCheckable(true);
        b->setFont(sansFont());
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { selectView(i); });
        selector_[static_cast<size_t>(i)] = b;
    }
    selector_[0]->setChecked(true);

    bckStkFin_ = new FilledRect(kDesignGrey, this);
    bckStkFin_->setGeometry(290, 0, 270, 300);
    for (int i = 0; i < C::kFlagCount; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Flag %1").arg(i), this);
        box->setGeometry(i < 5 ? 320 : 440, 180 + 20 * (i % 5), kFlagWidth, kFlagHeight);
        box->setFont(sansFont());
        box->setFocusPolicy(Qt::NoFocus);
        // Light captions: the platform's dark text would not read on the panel's dark grey.
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, kLabelWhite);
        box->setPalette(pal);
        connect(box, &QCheckBox::toggled, this, [this, i] { cbFlag_Action(i); });
        cbFlag_[static_cast<size_t>(i)] = box;
    }
    stxIdx_ = whiteLabel(QStringLiteral("  RI ="), Qt::AlignLeft, this);
    stxIdx_->setGeometry(300, 150, 40, 25);
    tfIdx_ = new ElidedField(this);
    tfIdx_->setGeometry(340, 150, 210, 25);
    tfIdx_->setReadOnly(true);
    tfIdx_->setAlignment(Qt::AlignCenter);
    tfIdx_->setFocusPolicy(Qt::NoFocus);
    tfIdx_->setContextMenuPolicy(Qt::NoContextMenu);
    tfIdx_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    tfIdx_->setWholeText(kPlaceholder);
    setBaseColour(tfIdx_, QPalette::Text, kIdxText);
    setBaseColour(tfIdx_, QPalette::Base, kIdxDesignBackground);

    bckPrg_ = new FilledRect(kDesignGrey, this);
    bckPrg_->setGeometry(0, 0, 290, 300);

    auto makeList = [this](TextTableModel* model, QRect r, int firstColumn, CellDelegate::LookFn look) {
        auto* list = new CellList(model, kRowHeight, this);
        list->setGeometry(r);
        list->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setShowGrid(true);
        list->setGridStyle(Qt::SolidLine);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFirstColumnWidth(firstColumn);
        list->setItemDelegate(new CellDelegate(std::move(look), list));
        return list;
    };
    lbReg_ = makeList(regModel_, {570, 30, 270, 260}, 30,
                      [this](int row, int, bool) { return selectableLook(row, regSel_); });
    int labelWidth = kRegLabelDesignWidth;
    for (const QString& label : kWidestLabels)
        labelWidth = std::max(labelWidth, CellList::columnWidthFor(lbReg_->font(), label));
    lbReg_->setFirstColumnWidth(labelWidth);
    lbReg_->setCellClick(
        [this](int row, int column, Qt::MouseButton button) { lbReg_CellClick(row, column, button); });
    regModel_->setAlignment(0, Qt::AlignHCenter);
    regModel_->setAlignment(1, Qt::AlignHCenter);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The mark is the current line as the last refresh saw it, so a row repainted for any other reason
    // shows the same mark as the rows around it.
    lbPrg_ = makeList(prgModel_, {10, 20, 270, 270}, 100, [this, fixed](int row, int column, bool) {
        const bool current = row == prgModel_->markedRow();
        CellLook look{current ? kSelectedRow : toQColor(Gui_Vars::colorDsp),
                      current ? Qt::white : Qt::black,
                      {},
                      false,
                      true};
        if (column == 1) look.font = fixed;
        return look;
    });
    // The codes keep what their longest form needs; the listing takes the rest and elides.
    lbPrg_->setLastColumnWidth(CellList::columnWidthFor(fixed, kWidestCodes));
    lbPrg_->setCellClick(
        [this](int row, int column, Qt::MouseButton button) { lbPrg_CellClick(row, column, button); });
    prgModel_->setAlignment(0, Qt::AlignHCenter);
    prgModel_->setAlignment(1, Qt::AlignLeft);

    stxPrgMem_ = whiteLabel(QStringLiteral("Program Memory"), Qt::AlignHCenter, this);
    stxPrgMem_->setGeometry(10, 0, 270, 20);
    stxStack_ = whiteLabel(QStringLiteral("Stack Registers"), Qt::AlignHCenter, this);
    stxStack_->setGeometry(300, 0, 250, 20);

    lbStk_ = makeList(stkModel_, {300, 20, 250, 125}, 40,
                      [this](int row, int, bool) { return selectableLook(row, stkSel_); });
    lbStk_->setCellClick(
        [this](int row, int column, Qt::MouseButton button) { lbStk_CellClick(row, column, button); });
    lbStk_->setWheelLocked(true);
    std::vector<TextRow> stackRows;
    for (const char* label : kStackLabels)
        stackRows.push_back({QString::fromLatin1(label), kPlaceholder});
    stkModel_->setRows(std::move(stackRows));
    stkModel_->setBoldRow(kXRow);
    stkModel_->setAlignment(0, Qt::AlignHCenter);
    stkModel_->setAlignment(1, Qt::AlignRight);
}

void MemoryContainer::Event_Open() {
    for (FilledRect* r : {bckPrg_, bckStkFin_, bckReg_})
        r->setFill(toQColor(Gui_Vars::colorBkgnd));
    emit viewMemChecked(true);
    std::vector<TextRow> prgRows;
    prgRows.reserve(C::kPrgLines);
    for (int i = 0; i < C::kPrgLines; ++i)
        prgRows.push_back({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), {}});
    prgModel_->setRows(std::move(prgRows));
    prgShown_.assign(C::kPrgLines, std::nullopt);
    selector_[0]->setChecked(true);
    for (size_t i = 1; i < selector_.size(); ++i)
        selector_[i]->setChecked(false);
    std::vector<TextRow> regRows;
    for (int j = 0; j < C::kRegCount; ++j)
        regRows.push_back({QString::number(j), {}});
    regModel_->setRows(std::move(regRows));
    opened_ = true;
    UpdValues();
}

void MemoryContainer::Event_Close() {
    emit viewMemChecked(false);
}

void MemoryContainer::Event_Paint() {
    showDisplayColour();
    for (CellList* l : {lbPrg_, lbReg_, lbStk_})
        l->viewport()->update();
}

// The lists' own background shows below their last row (a short matrix, an empty one): it takes the display
// colour, as the cells do.
void MemoryContainer::showDisplayColour() {
    const QColor dsp = toQColor(Gui_Vars::colorDsp);
    setBaseColour(tfIdx_, QPalette::Base, dsp);
    for (CellList* l : {lbPrg_, lbReg_, lbStk_})
        setBaseColour(l, QPalette::Base, dsp);
    showPressedView();
}

// A viewer hidden while keys were pressed would show a stale state until the next key.
void MemoryContainer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (opened_ && !GV::bOFF) UpdValues();
    // While the viewer was hidden its lists had no real size to scroll in.
    keepCurrentLineInView();
}

void MemoryContainer::cbFlag_Action(int index) {
    const bool ticked = cbFlag_[static_cast<size_t>(index)]->isChecked();
    auto& flag = C::bFlag[static_cast<size_t>(index)];
    if (flag == ticked) return;
    UndoHistory::Action action((ticked ? "SF " : "CF ") + std::to_string(index));
    flag = ticked;
    if (index == kFlagComplex || index == kFlagOverflow) viewerUi().updateDisplay();
}

void MemoryContainer::selectView(int view) {
    for (size_t i = 0; i < selector_.size(); ++i)
        selector_[i]->setChecked(static_cast<int>(i) == view);
    UpdValues();
}

QString MemoryContainer::PrgmDisplay(int line) const {
    if (line < 0 || line >= C::kPrgLines) line = 0;
    return prgmDisplayText(C::PrgLst[static_cast<size_t>(line)]);
}

void MemoryContainer::UpdValues() {
    // Showing a value of 1E100 or more is no overflow: the flag-9 box shows the flag as the calculator
    // left it, and clearing the flag stops the blink.
    const Global_Methods::ViewFormatting viewing;
    fillStack();
    showDisplayColour();
    for (int i = 0; i < C::kFlagCount; ++i)
        cbFlag_[static_cast<size_t>(i)]->setChecked(C::bFlag[static_cast<size_t>(i)]);
    fillProgram();
    fillRegisters();
    colourMatrixButtons();
}

void MemoryContainer::fillStack() {
    for (int row = 0; row < kStackRows; ++row)
        stkModel_->setText(row, 1, qs(Global_Methods::DspReg(C::Stk[static_cast<size_t>(C::kT - row)])));
    stkModel_->setText(kXRow, 0, C::bLift ? kXLifted : QStringLiteral("X"));
    stkModel_->commit();
    tfIdx_->setWholeText(qs(Global_Methods::DspReg(C::IdxReg)));
}

void MemoryContainer::fillProgram() {
    if (prgModel_->rowCount() != C::kPrgLines) return;
    prgModel_->setText(0, 1, C::PrgLst[0] == kAlgStep ? QStringLiteral("ALG") : QStringLiteral("RPN"));
    prgModel_->setText(0, 0, kLogicLabel);
    bool programChanged = false;
    for (int i = 1; i < C::kPrgLines; ++i) {
        const std::string& code = C::PrgLst[static_cast<size_t>(i)];
        auto& shown = prgShown_[static_cast<size_t>(i)];
        if (shown && *shown == code) continue;
        programChanged = true;
        QString number = QStringLiteral("%1-").arg(i, 3, 10, QLatin1Char('0'));
        if (code.empty()) {
            prgModel_->setText(i, 0, {});
        } else {
            // A line from an edited memory file may hold control characters: it still draws on one line.
            prgModel_->setText(i, 0, oneLineText(qs(C::PrgToKeySeq(code))));
            number += oneLineText(prgmDisplayText(code));
        }
        prgModel_->setText(i, 1, number);
        shown = code;
    }
    prgModel_->commit();
    // A current line outside program memory (a run that went past the last line) has no row to mark.
    const bool inMemory = C::prgLine >= 0 && C::prgLine < C::kPrgLines;
    const int current = inMemory ? static_cast<int>(C::prgLine) : -1;
    const bool moved = current != prgModel_->markedRow();
    prgModel_->setMarkedRow(current);
    // Follow the current line when it moves or the program changes (entry, SST, BST, GTO, a run's stop, a
    // load); otherwise the list stays where the user scrolled it.
    if (moved || programChanged) keepCurrentLineInView();
}

void MemoryContainer::keepCurrentLineInView() {
    lbPrg_->keepRowInView(prgModel_->markedRow());
}

void MemoryContainer::fillRegisters() {
    std::vector<TextRow> rows;
    const int view = shownView();
    if (view == 0) {
        rows.reserve(C::kRegCount + 1);
        for (int i = 0; i < C::kRegCount; ++i)
            rows.push_back({QString::number(i),
                            qs(Global_Methods::DspReg(std::as_const(C::Regs)[static_cast<size_t>(i)]))});
        rows.push_back({QStringLiteral("[ I ]"), indexRowText(C::IdxReg.re)});
    } else if (view > 0) {
        if (const auto it = C::Matrix.find(static_cast<char>('A' + view - 1)); it != C::Matrix.end()) {
            const C::Mtx& m = it->second;
            for (int64_t r = 0; r < m.rows; ++r)
                for (int64_t c = 0; c < m.cols; ++c)
                    rows.push_back({QStringLiteral("%1,%2").arg(r + 1).arg(c + 1),
                                    qs(Global_Methods::Display(m.at(r, c)))});
        }
    }
    // The list stays where the user put it, so that a register can be watched while keys are pressed: a
    // refresh of the same view keeps its scroll position and the row selected with a dismissed menu.
    // Another view, or a matrix of another size, whose rows stand for other cells, is shown from its first
    // row with none selected.
    const bool sameRows = view == regView_ && static_cast<int>(rows.size()) == regModel_->rowCount();
    regView_ = view;
    if (!sameRows) regSel_ = -1;
    if (static_cast<int>(rows.size()) == regModel_->rowCount()) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            regModel_->setText(i, 0, rows[static_cast<size_t>(i)].c0);
            regModel_->setText(i, 1, rows[static_cast<size_t>(i)].c1);
        }
        regModel_->commit();
        lbReg_->viewport()->update();
    } else {
        regModel_->setRows(std::move(rows));
    }
    if (!sameRows) lbReg_->scrollToTop();
}

// Once a row's item has acted the row is no longer selected, so that the next click on it opens its menu
// again instead of only taking the selection away.
void MemoryContainer::clearRegisterSelection() {
    regSel_ = -1;
    lbReg_->viewport()->update();
}

int MemoryContainer::shownView() const {
    for (size_t i = 0; i < selector_.size(); ++i)
        if (selector_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void MemoryContainer::colourMatrixButtons() {
    for (char letter = 'A'; letter <= 'E'; ++letter)
        setBaseColour(beMatrix(letter), QPalette::ButtonText,
                      C::resultMtx == std::string(1, letter) ? kResultCaption : QColor(Qt::black));
}

// The style's own pressed look differs from the others by a shade: the button of the view shown is pressed
// in, with the colour of the list it shows, so that it reads as the tab of that list. Its caption keeps its
// colour (red for the RESULT matrix).
void MemoryContainer::showPressedView() {
    const QColor dsp = toQColor(Gui_Vars::colorDsp);
    const QString sheet = QStringLiteral("QPushButton:checked { background-color: %1; border: 3px inset %2; "
                                         "padding-top: 2px; }")
                              .arg(dsp.name(), kPressedEdge.name());
    for (QPushButton* b : selector_)
        if (b->styleSheet() != sheet) b->setStyleSheet(sheet);
}

void MemoryContainer::UpdLayout() {
    const ViewerGeometry g = viewerLayout(width(), cbFlag_[0]->width(), wholeCaptionWidth(selector_[0]));
    bckPrg_->setGeometry(g.bckPrg);
    bckReg_->setGeometry(g.bckReg);
    bckStkFin_->setGeometry(g.bckStkFin);
    stxPrgMem_->setGeometry(g.stxPrgMem);
    lbPrg_->setGeometry(g.lbPrg);
    stxStack_->setGeometry(g.stxStack);
    lbStk_->setGeometry(g.lbStk);
    stxIdx_->setGeometry(g.stxIdx);
    tfIdx_->setGeometry(g.tfIdx);
    for (size_t i = 0; i < cbFlag_.size(); ++i)
        cbFlag_[i]->move(g.flagTopLeft[i]);
    selector_[0]->setGeometry(g.beReg);
    for (size_t i = 0; i < g.beMatrix.size(); ++i)
        selector_[i + 1]->setGeometry(g.beMatrix[i]);
    lbReg_->setGeometry(g.lbReg);
}

} // namespace Panels
