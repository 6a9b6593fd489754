/*
 * Turns a press on the display into a clipboard or clear action on X. The widget overload of
 * Display_MouseDown wraps popupMenu() as a Chooser and hands it to the other overload, which
 * passes the chosen text to act(). The text itself selects the action, so it has to match the
 * constants here exactly. Paste and Clear end number entry themselves, while for Copy act() does
 * it.
 */
#include "face/display_menu.h"

#include "dispatch/undo_history.h"
#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/stack.h"
#include "face/access_keys.h"
#include "face/clip_number.h"
#include "functions/g/clear_x.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace DisplayMenu {

namespace {

const QString kCopy = QStringLiteral("Copy");
const QString kPaste = QStringLiteral("Paste");
const QString kSeparator = QStringLiteral("-");
const QString kClear = QStringLiteral("Clear");
constexpr int64_t kErrorSound = -1;

void endAndRefresh() {
    Calculator::EndOfEditing();
    Ports::host().refreshFace();
}

} // namespace

QStringList items() {
    return {kCopy, kPaste, kSeparator, kClear};
}

QString popupMenu(const QStringList& items, QPoint globalPos, QWidget* parent) {
    QMenu menu(parent);
    for (const QString& item : AccessKeys::marked(items)) {
        if (item == kSeparator)
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    const QAction* chosen = menu.exec(globalPos);
    // act() compares against the unmarked texts, so shown() has to take back what marked() did to
    // the item.
    return chosen ? AccessKeys::shown(chosen->text()) : QString();
}

bool Display_MouseDown(QPoint globalPos, QWidget* display) {
    return Display_MouseDown(globalPos,
                             [display](const QStringList& i, QPoint p) { return popupMenu(i, p, display); });
}

bool Display_MouseDown(QPoint globalPos, const Chooser& choose) {
    // While SOLVE or integration runs nothing but an abort may reach the engine: no menu opens.
    if (Calculator::bBusy) return true;
    const QString choice = choose(items(), globalPos);
    // A dismissed menu skips act(), so no undo action is created for it.
    if (!choice.isEmpty()) act(choice);
    return true;
}

void act(const QString& choice) {
    // One undo step, named after the item ("Undo Paste").
    UndoHistory::Action action(choice.toStdString());
    if (choice == kCopy) {
        copyX();
        endAndRefresh();
    } else if (choice == kPaste) {
        pasteToX(QGuiApplication::clipboard()->text());
    } else if (choice == kClear) {
        clearX();
    }
}

void copyX() {
    // Only the real part is copied: 3+4i in X gives "3".
    QGuiApplication::clipboard()->setText(ClipNumber::copyText(Calculator::Stk[Calculator::kX].re));
}

bool pasteToX(const QString& text) {
    using namespace Calculator;
    const auto number = ClipNumber::parse(text);
    if (!number) {
        Global_Methods::PlaySound(kErrorSound);
    } else {
        // Lifting comes before the write so that the old X moves up instead of being lost. bLift
        // must also be read before endAndRefresh(), because ending number entry turns stack lift
        // on.
        if (bLift) LiftStack();
        RegStruct& x = Stk[kX];
        // A pasted number in a descriptor would turn it into a matrix of that many rows.
        if (x.isMatrix())
            x = Real(*number);
        else
            x.re = *number;
        if (Global_Variables::bPrint) TapeContainer::PrintKey("Paste", Global_Methods::DspReg(x));
    }
    endAndRefresh();
    return number.has_value();
}

void clearX() {
    // Entry ends after the clear, which leaves stack lift on, so a number pasted next lifts the
    // cleared X.
    Calculator::Key4335();
    endAndRefresh();
}

} // namespace DisplayMenu
