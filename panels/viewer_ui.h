#pragma once
// What the memory viewer asks beyond its own widgets: the face's redraw (through the host), the pop-up
// menus, the memory-file windows (called directly: the panels link the files layer) and the keyboard focus,
// the one thing above the panels, which the application supplies. Tests script the choices.

#include <QAction>
#include <QMenu>

#include <string>

namespace Panels {

/// The boxes of the save-selection dialog, as the viewer ticks them before the user acts on it.
struct SaveParts {
    bool stack = true;    // "Stack Registers"
    bool regs = true;     // "Storage Registers" (the registers and I)
    bool program = true;  // "Program Memory"
    bool prefs = true;    // "Settings Data"
    bool matrices = true; // "Matrix Registers"
    bool operator==(const SaveParts&) const = default;
};

class ViewerUi {
  public:
    virtual ~ViewerUi() = default;
    /// Pops the menu up at the mouse pointer and waits; the chosen item, or nullptr when it was dismissed.
    virtual QAction* popUp(QMenu& menu);
    /// Redraws the face, which refreshes the viewer while it is shown and the calculator is on.
    virtual void updateDisplay();
    /// Draws a display string on the face at once.
    virtual void dspNumber(const std::string& text);
    /// Gives the keyboard focus back to the main window's key field.
    virtual void focusKeyField() {}
    /// Asks the user for a memory file and applies the parts it holds; redraws nothing.
    virtual void memoryLoad();
    /// Shows the save-selection dialog without waiting for it, its boxes ticked as given.
    virtual void showSaveDialog(const SaveParts& parts);
};

/// The interface in force (the default one, with no key field to focus, until one is set).
ViewerUi& viewerUi();
/// Installs an interface; nullptr restores the default. It must outlive its use.
void setViewerUi(ViewerUi* ui);

} // namespace Panels
