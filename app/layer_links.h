#pragma once
// What the shell asks of the files layer and the face's tooltips, and its tests stand in for: the file
// steps of the start-up and the quit, the memory files and the tooltips. The start-up wiring fills each
// link in; an empty link does nothing, so the shell runs and is tested without touching a file (a test
// scripts a failing save or watches the order of the opening). What needs no stand-in is called directly.

#include <QStringList>

#include <functional>
#include <utility>

namespace LayerLinks {

struct Links {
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
