#pragma once
// The evaluation of a user program as a function f(x), and what SOLVE and integration share around it:
// the preamble, the saved evaluation context, the start-value search, the progress display, the step
// budget and the busy state that keeps all other input away while one of them runs.

#include "engine/display.h"
#include "engine/program.h"
#include "ground/state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Calculator {

// The busy state (bBusy, bQuitPending) and the step budget (evalStepBudget) are in ground/state.h.

/// The message of an evaluation stopped by the step budget or an abort request.
inline constexpr std::string_view kNoReturnMsg = "Function does not return.";
/// The most SOLVE and integration operations that may run inside one another, the outermost included.
/// The pre-scan refuses only an operation of the same kind, so a SOLVE whose function integrates a
/// function that solves the first one again would otherwise nest without end.
inline constexpr int kMaxNesting = 16;

/// f(x) for the function whose label step is at line: x goes into the real parts of T, Z, Y and X, the
/// return stack holds line alone, and steps run until it is empty (the function's final return). A step
/// that fails does not end it: the remaining steps run and the error stays pending. It stops early only
/// when the operation was stopped (step budget spent, abort requested, nesting too deep), and when a step
/// fails and leaves the current line on itself (a branch to a missing label or line), which would only
/// fail again: that stops the operation with the step's own error. Returns X's real part.
double EvalFnLabel(int64_t line, double x);

namespace FnEval {

/// What tells SOLVE and integration apart in the shared parts.
struct Operation {
    std::string_view ownStep;   ///< the step code the pre-scan refuses ("42|10")
    std::string_view titleHead; ///< the error title before the label text ("ERROR: [SOLVE] ")
    double firstStep;           ///< the first move of the start-value search
};

inline constexpr Operation kSolve{"42|10", "ERROR: [SOLVE] ", 1e-20};
inline constexpr Operation kIntegrate{"42|20", "ERROR: [\u222By,x] ", 1e-99};

/// The tries a start-value search may make.
inline constexpr int64_t kStartTries = 1000;
/// The value a capped overflowing result takes (with its sign).
inline constexpr double kOverflowValue = 9.999999999e99;

/// v when finite, else ±kOverflowValue (+ for NaN).
double capped(double v);

/// The label as titles and tape rows show it: "11".."15" as "A".."E", any other code unchanged.
std::string labelText(std::string_view code);

/// One run of SOLVE or integration. Creating it marks the engine busy, freezes program memory for the
/// label lookups and defers the display of X to the end; destroying the outermost one rebuilds the
/// display, clears the busy state and carries out a deferred quit.
class Session {
  public:
    explicit Session(const Operation& op);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The preamble: echo, title, nesting check, operand check, label lookup, the function line made current
    /// and the pre-scan. False when the operation ends here; the pending error is then set and the current
    /// line is back where it was. An operation nested too deep also stops every operation around it.
    bool preamble();

    /// Saves the current line remembered by the preamble, the return stack and tape printing (and the
    /// number of decimals when withDecimals), then switches tape printing off.
    void saveContext(bool withDecimals);
    /// Puts back what saveContext saved. What the evaluations left in the stack and LAST X is stored by the
    /// engine's rule: an infinity becomes ±DBL_MAX with flag 9.
    void restoreContext();
    /// The current line back to the one the preamble remembered (for an end before saveContext).
    void restoreLine();

    /// f(x) through EvalFnLabel at the function line.
    double eval(double x);
    /// The start-value search: evaluates f at p and, while an error is pending, moves p by the growing step
    /// (upward when up, else downward) and tries again. Leaves the moved point in p and f in fp; returns
    /// the tries it made.
    int64_t searchStart(double& p, double& fp, bool up);

    /// True when the operation was stopped for good: the step budget is spent, an abort was requested, an
    /// operation inside it was nested too deep or a step of the function failed where it stood.
    bool aborted() const;
    /// Ends the operation after aborted(): the pending error under this operation's title, with "Function
    /// does not return." or, for too deep a nesting, "Recursive at line →" and the line of the refused
    /// step; for a step that failed where it stood, that step's own title and message. The context is
    /// restored.
    void failNoReturn();
    /// Ends the operation after a failed start-value search: the pending error with msg (under the last
    /// title set), and the context restored.
    void failStart(std::string_view msg);

    /// "  RUNNIN9  " on the face when no program runs; the pass counter starts at tries.
    void progressStart(int64_t tries);
    /// At the start of a pass: every sixth pass from the keyboard, events are processed for up to 10 ms
    /// and the display blinks.
    void passStart();
    /// At the end of a pass.
    void passEnd() { ++passCounter_; }

    const std::string& label() const { return label_; }
    const std::string& title() const { return title_; }

  private:
    bool prescan();

    const Operation& op_;
    ProgramFreeze frozen_;
    std::optional<DisplayDeferral> deferral_;
    std::string label_;
    std::string title_;
    int64_t fnLine_ = 0;
    int64_t rememberedLine_ = 0;
    std::vector<int64_t> savedReturns_;
    bool savedPrint_ = false;
    bool savedDecimals_ = false;
    int64_t savedDecs_ = 0;
    bool contextSaved_ = false;
    int64_t passCounter_ = 0;
};

} // namespace FnEval

} // namespace Calculator
