// The memory viewer's three lists as the mouse's way into the calculator: a click selects a row and pops up
// a context menu whose items edit the stack, the registers or the program.

#include "panels/memory_container.h"
#include "panels/viewer_ui.h"

#include "face/access_keys.h"
#include "face/clip_number.h"
#include "persist/files/program_files.h"

#include "dispatch/undo_history.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/stack.h"
#include "ground/state.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace Panels {

namespace C = Calculator;

namespace {

constexpr int kErrorSound = -1;
constexpr int kLastLine = C::kPrgLines - 1;
constexpr int kLastReg = C::kRegCount - 1;

/// A menu item: its caption ("-" for a separator) and whether it can be chosen.
struct Item {
    QString caption;
    bool enabled = true;
};

/// Pops up a menu of the items, each with an access key of its own, and returns the first two characters of
/// the chosen caption, or an empty text when the menu was dismissed. The captions are matched as written,
/// without the access keys' marks.
QString choose(const std::vector<Item>& items, QString* caption = nullptr) {
    QMenu menu;
    QStringList captions;
    for (const Item& it : items)
        captions << it.caption;
    const QStringList texts = AccessKeys::marked(captions);
    std::vector<std::pair<QAction*, const Item*>> actions;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].caption == u"-") {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(texts[static_cast<qsizetype>(i)]);
        a->setEnabled(items[i].enabled);
        actions.emplace_back(a, &items[i]);
    }
    QAction* chosen = viewerUi().popUp(menu);
    for (const auto& [a, item] : actions) {
        if (a != chosen || !a->isEnabled()) continue;
        if (caption) *caption = item->caption;
        return item->caption.left(2);
    }
    return {};
}

/// The undo step of a menu item: named after the item ("Undo Delete Line"), without the "..." of a dialog.
void nameAction(UndoHistory::Action& action, QString caption) {
    caption.remove(QStringLiteral("..."));
    action.rename(caption.toStdString());
}

const C::RegStruct kBlank{};

bool holdsValue(const C::RegStruct& v) {
    return v.isMatrix() || v.re != 0.0 || v.im != 0.0;
}

void copyReal(const C::RegStruct& v) {
    QGuiApplication::clipboard()->setText(ClipNumber::copyText(v.re));
}

/// Pastes the clipboard's number into the real part; anything else is refused with the error sound and the
/// value stays. Either way the item then ends entry and refreshes, as the display's Paste does.
void pasteReal(C::RegStruct& v) {
    const auto number = ClipNumber::parse(QGuiApplication::clipboard()->text());
    if (number)
        v.re = *number;
    else
        Global_Methods::PlaySound(kErrorSound);
}

/// A refusal when the last slot holds something: pushing it off the end would lose it unasked. A refused
/// Insert changes nothing at all: a number being keyed stays in entry, as after a dismissed menu.
bool lastSlotFree(bool occupied) {
    if (occupied) Global_Methods::PlaySound(kErrorSound);
    return !occupied;
}

} // namespace

/// Whether a click asks for the row's menu whatever the row's state: a right-click always opens it.
static bool asksForMenu(Qt::MouseButton button) {
    return button == Qt::RightButton;
}

/// A click on the selected row only deselects it (false), unless it asks for the menu; any other click
/// makes the row the selected one and gives the keyboard focus back to the key field (true).
static bool selectRow(int& selected, CellList* list, int row, Qt::MouseButton button) {
    const bool select = row != selected || asksForMenu(button);
    selected = select ? row : -1;
    list->viewport()->update();
    if (select) viewerUi().focusKeyField();
    return select;
}

void MemoryContainer::endItem() {
    C::EndOfEditing();
    viewerUi().updateDisplay();
}

bool MemoryContainer::lbStk_CellClick(int row, int /*column*/, Qt::MouseButton button) {
    if (row < 0 || row >= kStackRows || !selectRow(stkSel_, lbStk_, row, button)) return true;
    UndoHistory::Action action("Stack");
    QString caption;
    const QString key = choose({{QStringLiteral("Copy")},
                                {QStringLiteral("Paste")},
                                {QStringLiteral("Clear")},
                                {QStringLiteral("-")},
                                {QStringLiteral("\u2191Roll Up")},
                                {QStringLiteral("\u2193Roll Down")},
                                {QStringLiteral("-")},
                                {QStringLiteral("Load File...")},
                                {QStringLiteral("Save File...")},
                                {QStringLiteral("-")},
                                {QStringLiteral("Reset Stack")}},
                               &caption);
    if (key.isEmpty()) return true;
    nameAction(action, caption);
    C::RegStruct& entry = C::Stk[static_cast<size_t>(C::kT - row)];
    auto& s = C::Stk;
    if (key == u"Co") {
        copyReal(entry);
    } else if (key == u"Pa") {
        pasteReal(entry);
    } else if (key == u"Cl") {
        entry = kBlank;
    } else if (key == u"\u2191R") {
        const C::RegStruct t = s[C::kT];
        s[C::kT] = s[C::kZ];
        s[C::kZ] = s[C::kY];
        s[C::kY] = s[C::kX];
        s[C::kX] = t;
    } else if (key == u"\u2193R") {
        const C::RegStruct x = s[C::kX];
        s[C::kX] = s[C::kY];
        s[C::kY] = s[C::kZ];
        s[C::kZ] = s[C::kT];
        s[C::kT] = x;
    } else if (key == u"Lo") {
        viewerUi().memoryLoad();
    } else if (key == u"Sa") {
        viewerUi().showSaveDialog(
            {.stack = true, .regs = false, .program = false, .prefs = false, .matrices = true});
    } else if (key == u"Re") {
        s.fill(kBlank);
    }
    endItem();
    return true;
}

bool MemoryContainer::lbReg_CellClick(int row, int /*column*/, Qt::MouseButton button) {
    if (row < 0 || row >= regModel_->rowCount() || !selectRow(regSel_, lbReg_, row, button)) return true;
    UndoHistory::Action action("Registers");
    if (!selector_[0]->isChecked()) {
        clearRegisterSelection();
        endItem();
        return true;
    }
    // The "[ I ]" row has no storage register: Copy, Paste and Clear act on I, and nothing is inserted or
    // deleted there.
    const bool onIndex = row == kIndexRow;
    QString caption;
    const QString key = choose({{QStringLiteral("Insert"), !onIndex},
                                {QStringLiteral("Delete"), !onIndex},
                                {QStringLiteral("-")},
                                {QStringLiteral("Copy")},
                                {QStringLiteral("Paste")},
                                {QStringLiteral("Clear")},
                                {QStringLiteral("-")},
                                {QStringLiteral("Load File...")},
                                {QStringLiteral("Save File...")},
                                {QStringLiteral("-")},
                                {QStringLiteral("Reset Registers")}},
                               &caption);
    if (key.isEmpty()) return true;
    nameAction(action, caption);
    auto& regs = C::Regs;
    C::RegStruct& target = onIndex ? C::IdxReg : regs[static_cast<size_t>(row)];
    if (key == u"In" && !onIndex) {
        if (!lastSlotFree(holdsValue(regs[kLastReg]))) return true;
        for (int i = kLastReg; i > row; --i)
            regs[static_cast<size_t>(i)] = regs[static_cast<size_t>(i - 1)];
        regs[static_cast<size_t>(row)] = C::Stk[C::kX];
    } else if (key == u"De" && !onIndex) {
        for (int i = row; i < kLastReg; ++i)
            regs[static_cast<size_t>(i)] = regs[static_cast<size_t>(i + 1)];
        regs[kLastReg] = kBlank;
    } else if (key == u"Co") {
        copyReal(target);
    } else if (key == u"Pa") {
        pasteReal(target);
    } else if (key == u"Cl") {
        target = kBlank;
    } else if (key == u"Lo") {
        viewerUi().memoryLoad();
    } else if (key == u"Sa") {
        viewerUi().showSaveDialog(
            {.stack = false, .regs = true, .program = false, .prefs = false, .matrices = true});
    } else if (key == u"Re") {
        regs.fill(kBlank);
    }
    clearRegisterSelection();
    endItem();
    return true;
}

bool MemoryContainer::lbPrg_CellClick(int row, int /*column*/, Qt::MouseButton button) {
    if (row < 0 || row > kLastLine || (row == C::prgLine && !asksForMenu(button))) return true;
    // The line chosen and the item chosen are one action: a dismissed menu leaves the line chosen.
    UndoHistory::Action action("Program Line");
    C::prgLine = row;
    if (C::bPrgMode) {
        C::DisplayPrg();
        viewerUi().dspNumber(C::dspLine);
    }
    C::EndOfEditing();
    viewerUi().updateDisplay();
    viewerUi().focusKeyField();
    const bool onLine = C::prgLine > 0 && C::prgLine <= kLastLine;
    std::vector<Item> items{
        {QStringLiteral("Load File...")}, {QStringLiteral("Save File...")}, {QStringLiteral("-")}};
    if (onLine)
        items.insert(items.end(), {{QStringLiteral("Insert Line")},
                                   {QStringLiteral("Delete Line")},
                                   {QStringLiteral("Clear Line")},
                                   {QStringLiteral("-")}});
    items.push_back({QStringLiteral("Reset Program")});
    // The program as a listing, in and out through the clipboard.
    const QString clipText = QGuiApplication::clipboard()->text();
    items.insert(items.end(), {{QStringLiteral("-")},
                               {QStringLiteral("Copy Program")},
                               {QStringLiteral("Paste Program"), !clipText.trimmed().isEmpty()}});
    QString caption;
    const QString key = choose(items, &caption);
    if (key.isEmpty()) return true;
    nameAction(action, caption);
    // The current line is read now: a program running while the menu was open may have moved it, and the
    // line items then act only inside program memory.
    const int64_t p = C::prgLine;
    const bool lineOk = p >= 1 && p <= kLastLine;
    auto& lines = C::PrgLst;
    if (key == u"Lo") {
        viewerUi().memoryLoad();
    } else if (key == u"Sa") {
        viewerUi().showSaveDialog(
            {.stack = false, .regs = false, .program = true, .prefs = false, .matrices = false});
    } else if (key == u"In" && lineOk) {
        if (!lastSlotFree(!lines[kLastLine].empty())) return true;
        for (int64_t i = kLastLine; i > p; --i)
            lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i - 1)];
        lines[static_cast<size_t>(p)].clear();
    } else if (key == u"De" && lineOk) {
        for (int64_t i = p; i < kLastLine; ++i)
            lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i + 1)];
        lines[kLastLine].clear();
    } else if (key == u"Cl" && lineOk) {
        lines[static_cast<size_t>(p)].clear();
    } else if (key == u"Re") {
        for (auto& l : lines)
            l.clear();
        C::prgLine = 0;
    } else if (key == u"Co") {
        QGuiApplication::clipboard()->setText(File_Actions::ProgramText());
    } else if (key == u"Pa") {
        File_Actions::ReplaceProgramFromText(QGuiApplication::clipboard()->text().toStdString());
    }
    endItem();
    return true;
}

} // namespace Panels
