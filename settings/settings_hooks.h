#pragma once
// What the settings window and the key editor ask of the face, the memory viewer and the paper tape. The
// application wires these to the real widgets; until it does, each does nothing, so the window also runs
// on its own (in tests, with recorders in their place).

#include <QString>

#include <functional>
#include <string>

struct SettingsHooks {
    /// Draws a display string into the face's display at once.
    std::function<void(const std::string&)> dspNumber;
    /// Refreshes the face from the calculator state: annunciators, display colour, display string.
    std::function<void()> updateDisplay;
    /// Repaints the face's bezel (which also sizes the display to the number of digits).
    std::function<void()> repaintBezel;
    /// Repaints the face's display canvas in the current display colour.
    std::function<void()> repaintDisplay;
    /// Refills the memory viewer's lists from the calculator state.
    std::function<void()> updateViewer;
    /// Repaints the memory viewer, whose cells are drawn in the display colour.
    std::function<void()> repaintViewer;
    /// Repaints the paper tape, whose cells are drawn in the display colour.
    std::function<void()> repaintTape;
    /// Sets the tooltip of the face key with key index 0..38 (the empty text for none).
    std::function<void(int, const QString&)> setKeyTooltip;
    /// Rebuilds the face keys' tooltips from the keyboard-equivalent table.
    std::function<void()> refreshKeyTooltips;
};

/// The hooks in force.
SettingsHooks& settingsHooks();

/// Calls a hook when it is set.
template <typename F, typename... Args> void callHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
