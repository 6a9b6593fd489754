#pragma once
// The display's pop-up menu (Copy, Paste, Clear) and the X-register actions behind it, which the Edit menu
// shares. Numbers cross the clipboard through ClipNumber only, so every Copy and Paste agrees.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace DisplayMenu {

/// Pops a menu of these item texts up at a screen position ("-" a separator) and returns the text of the
/// item chosen, or an empty text when the menu was dismissed. Returns only once the menu has closed.
using Chooser = std::function<QString(const QStringList& items, QPoint globalPos)>;

/// The menu's items in order: "Copy", "Paste", "-", "Clear".
QStringList items();

/// The application's pop-up menu, over `parent` (may be null).
QString popupMenu(const QStringList& items, QPoint globalPos, QWidget* parent = nullptr);

/// A press on the display (any button): opens the menu at the press over the display widget and acts on
/// the choice; does nothing while SOLVE or integration runs. Returns true: the press is handled.
bool Display_MouseDown(QPoint globalPos, QWidget* display = nullptr);
/// The same with the menu shown by `choose`.
bool Display_MouseDown(QPoint globalPos, const Chooser& choose);

/// Acts on a chosen item text as the menu does: Copy, Paste (from the clipboard) or Clear, each ending
/// number entry and refreshing the face. Any other text does nothing.
void act(const QString& choice);

/// Puts X's real part on the clipboard as the shortest text that reads back to it, with "." whatever the
/// locale. Changes nothing else: no end of entry, no refresh.
void copyX();

/// Paste: when `text` holds one finite number, lifts the stack when stack lift is on and puts the number
/// into X's real part (X's tag and imaginary part stay; a matrix descriptor becomes a plain number), with a
/// "Paste" tape row when printing. Anything else plays the error sound and leaves the stack alone. Either
/// way number entry ends and the face is refreshed. Returns whether the text was taken.
bool pasteToX(const QString& text);

/// Clear: CLx, then the end of number entry (stack lift on) and a refresh of the face.
void clearX();

} // namespace DisplayMenu
