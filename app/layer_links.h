#pragma once
// What the shell asks of the other layers and its tests stand in for: the panels' creation and closing,
// the viewer's refresh, the tape's clearing, the tooltips and the file steps of the start-up and the quit.
// The start-up wiring fills each link in; an empty link does nothing (or, for the panels, gives an empty
// placeholder), so the shell runs and is tested on its own. What needs no stand-in is called directly.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

namespace LayerLinks {

struct Links {
    // The paper tape (250 wide beside the face) and the memory viewer (300 high below it).
    std::function<QWidget*()> createTape;
    std::function<QWidget*()> createViewer;
    /// Refreshes the viewer's lists (only called while it is shown).
    std::function<void()> refreshViewer;
    /// Deletes every tape row, as part of the open undo action: its undo puts them back.
    std::function<void()> clearTape;
    /// The tape's closing with the main window: it writes its file and switches printing off; returns the
    /// message of a failed write (none when it succeeded), for the quit to report.
    std::function<QStringList()> closeTape;

    // Persistence: the start-up's file steps, the save at quit and the memory files.
    std::function<void()> findDataFolder;
    std::function<void()> readSettings;
    std::function<void()> readMemory;
    /// Writes the settings and state files; returns the messages of the writes that failed.
    std::function<QStringList()> saveAtQuit;
    /// Shows the save-selection dialog with all five of its boxes ticked.
    std::function<void()> openSaveSelection;
    /// Asks for a memory file and applies it (reports its own errors).
    std::function<void()> memoryLoad;

    /// Builds the face keys' tooltips from the keyboard-equivalent table.
    std::function<void()> buildTooltips;
};

/// The links in force.
Links& links();

/// Calls a link when it is set; an empty link gives an empty result.
template <class F, class... A> auto call(const F& f, A&&... args) {
    using Result = decltype(f(std::forward<A>(args)...));
    if (f) return f(std::forward<A>(args)...);
    return Result();
}

} // namespace LayerLinks
