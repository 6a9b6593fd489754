#pragma once
// The commands behind the menu items: window sizes and panels, Copy and Paste of X, Reset, the settings,
// about and memory-file windows, the display formats and the digits and decimals items. Each is a plain
// function over the calculator's state and the main window, so tests call them as the menus do. While a
// SOLVE or integration runs (Calculator::bBusy) none of them does anything.

#include <QString>

namespace MenuCommands {

/// Minimum, Medium and Large Size: scale 0.25, 0.4 or 0.5, relayout, centre.
void viewSmall();
void viewMedium();
void viewLarge();
/// Maximum Size: the largest scale at which the face and the shown panels fit the work area, unbounded.
void viewFull();
/// Decrease Size: 0.05 less, not below 0.25; the window is not moved.
void viewMinus5();
/// Increase Size: 0.05 more, no upper bound; the window is not moved.
void viewPlus5();
/// Paper Tape and Memory Content: show or hide the panel and resize the window around it.
void viewTape();
void viewMem();

/// Takes the last user action back, or does again the last one taken back.
void editUndo();
void editRedo();
/// X's real part onto the clipboard as locale-free text; a matrix descriptor gives "Can't copy a matrix".
void editCopy();
/// The clipboard's number into X's real part (lifting when stack lift is on); a text that is not one finite
/// number plays the error sound and changes nothing.
void editPaste();
/// Clears the calculator memory and the paper tape; settings, format and panels stay.
void editReset();

/// Ends entry, redraws the face and shows the settings window.
void fileSettings();
/// Shows the about window.
void fileAbout();
/// Shows the save-selection dialog with all its boxes ticked.
void fileSave();
/// Loads a memory file, then ends entry and redraws the face (also when the user cancels).
void fileLoad();
/// Export Program...: writes the program listing to a file the user chooses.
void fileExportProgram();
/// Import Program...: replaces program memory with a listing file, then ends entry and redraws the face.
void fileImportProgram();

/// FIX, SCI, ENG, ALL: sets the display format and redraws the display in it.
void format(const char* mode);
/// A digits item: the digit count of its caption (9..16 accepted), decimals kept below it.
void digits(const QString& caption);
/// A decimals item: the decimals of its caption (0..nDigits − 1 accepted).
void decimals(const QString& caption);

} // namespace MenuCommands
