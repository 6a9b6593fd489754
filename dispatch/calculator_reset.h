#pragma once
// The one reset of the whole calculator: every module of the core, from the settings to the keys drawn
// pressed, in one routine that the menu, the tests, the fuzzers and the benchmarks share.

namespace CalculatorReset {

/// How much a reset puts back.
enum class Scope {
    /// The menu's reset: the calculator memory cleared and number entry ended. Settings, display format,
    /// tape printing, program mode and windows stay as they are.
    Memory,
    /// The state of a fresh start: the factory settings and a cleared memory, and every other part of the
    /// core as it is before anything runs (run mode, no pending error, tape printing off, the display
    /// string "0.00", no SOLVE or integration busy, the step budgets in force, no key drawn pressed).
    /// The undo history is forgotten. The data folder found at start-up is kept.
    Factory,
};

/// Resets the calculator as scope says. It never fails.
void reset(Scope scope);

} // namespace CalculatorReset
