#pragma once
// The pending-sequence rules of every calculator key as data. A key's branch is an ordered list of rows;
// the pending sequence (LastFn) picks the first row whose `pending` equals it, else one of the catch-all
// rows. The dispatcher walks these rows; the tests read them too.

#include "ground/key_codes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace KeyDispatcher {

/// The number of calculator keys; key indexes run from 0 to kKeyCount - 1.
inline constexpr int kKeyCount = Keys::kKeyCount;
/// One past the largest key code (Σ+, 49).
inline constexpr int kKeyCodeLimit = Keys::kCodeLimit;

/// Catch-all values of Row::pending (never a real pending sequence: they start with '*'). A row of its own
/// comes first, then kBlocked, kLabelRun and kPendingArg where they apply, then kOther.
inline constexpr std::string_view kOther = "*";          ///< every sequence no other row serves
inline constexpr std::string_view kBlocked = "*blocked"; ///< f and g: a sequence they leave alone
inline constexpr std::string_view kLabelRun = "*label";  ///< A to E: the label rule says "run"
inline constexpr std::string_view kPendingArg =
    "*arg"; ///< a sequence waiting (no marker), number keyed or not
inline constexpr std::string_view kArgumentMark = "#"; ///< in a step template: the argument

using Handler = void (*)();

/// What a row does after speaking.
enum class Act : uint8_t {
    Record,    ///< LastFn := text, prompt := prompt; nothing stored or run
    Keep,      ///< nothing: the sequence stays pending, the prompt stays empty
    ExtendDot, ///< parVal := ".", prompt := prompt; LastFn unchanged
    Complete,  ///< program mode stores the step `text`; run mode calls `run`
    Direct,    ///< not programmable: calls `run` in both modes, stores nothing
    Special,   ///< a behaviour of its own, named by `special`
};

/// The rows whose behaviour is more than record, store or call.
enum class Special : uint8_t {
    None,
    NumberEntry,    ///< a digit keys a number (stored as the digit in program mode)
    LineDigit,      ///< a digit of GTO CHS nnn
    User,           ///< f RCL: USER mode on or off
    ProgramMode,    ///< g R/S: P/R
    RunStop,        ///< R/S: stores "31" or starts a run
    ClearPrefix,    ///< f ←
    StepForward,    ///< SST
    Help,           ///< f ON
    SettingsOpen,   ///< g ON
    OnOff,          ///< ON: off, on or quit
    CancelSequence, ///< ←: drops the pending sequence and its argument, nothing else
};

/// Row flags.
enum Flag : uint16_t {
    kRunStart = 1 << 0,     ///< run mode: start a run after the handler unless an error is pending
    kHeld = 1 << 1,         ///< after the handler, draw dspLine at once until the release
    kElemR01 = 1 << 2,      ///< run mode: show the key's letter and (R0, R1) while held
    kElemYX = 1 << 3,       ///< run mode: show the key's letter and (Y, X) while held
    kIndirect = 1 << 4,     ///< run mode: when I holds a descriptor, show its letter and (R0, R1) while held
    kIndirectYX = 1 << 5,   ///< run mode: show "24" and (Y, X) while held
    kUserForm = 1 << 6,     ///< USER mode: step led by "U|" and the USER handler
    kArgAppend = 1 << 7,    ///< a digit argument of a register or label (a pending "." is kept)
    kArgReplace = 1 << 8,   ///< a one-digit argument
    kOpensWindow = 1 << 9,  ///< run mode: the press opens a window, so the press finishes the release itself
    kClearArg = 1 << 10,    ///< recording empties parVal
    kFreshReturn = 1 << 11, ///< run mode: a call from the keyboard starts a fresh return stack (RTN ends it)
    kDropsPending = 1 << 12 ///< run mode: first drops a pending sequence (not a marker), even mid-number
};

/// One row of a key's branch.
struct Row {
    std::string_view pending; ///< the LastFn value served, or a catch-all (kOther, kBlocked, kLabelRun)
    std::string_view spoken;  ///< spoken first when speech is on (program mode for the element rows)
    Act act = Act::Complete;
    std::string_view text;     ///< Record: the new sequence; Complete: the step, kArgumentMark = argument
    std::string_view prompt;   ///< Record and ExtendDot: the new prompt
    Handler run = nullptr;     ///< Complete: the stored step's handler (see runsOther); Direct: the handler
    Handler userRun = nullptr; ///< kUserForm: the handler of the USER step "U|" + text
    uint16_t flags = 0;
    std::string_view spokenRun; ///< element rows in run mode: spoken with the position text appended
    Special special = Special::None;
    /// Complete: `run` is not the handler of the stored step, because the key does something else at once
    /// (f LBL n from the keyboard runs as GSB n; a label key A to E runs from its label).
    bool runsOther = false;
    /// Direct and Special: what the keys are called where they are named (Undo's "CLEAR PRGM", "R/S"), or
    /// "" for a row that names nothing of its own. A completed step is named by its listing instead.
    std::string_view name;
};

/// The branch of one key code.
struct KeyBranch {
    int code = -1;
    std::string_view name;      ///< the key's name (Keys::kKeys: "7", "CHS", "f")
    std::string_view codeText;  ///< the key code as text ("7", "16")
    std::string_view argument;  ///< set into parVal before anything else ("23" SIN, "11" A, ...), or ""
    std::string_view preSpoken; ///< spoken before the row's own text on every row ("point"), or ""
    char letter = '\0';         ///< A to E: the key's letter
    std::vector<Row> rows;
};

/// The key code of a key index (0..kKeyCount-1); −1 outside.
int keyCodeOf(int index);

/// The branch of a key code, or nullptr for a code that has none.
const KeyBranch* branchFor(int code);

/// The row a key takes for the current pending sequence, USER mode and markers.
const Row& selectRow(const KeyBranch& branch);

/// True for the values operations leave in LastFn that are not key sequences.
bool isMarker(std::string_view lastFn);
/// Whether a key sequence is pending: LastFn holds more than a marker.
bool sequencePending();

} // namespace KeyDispatcher
