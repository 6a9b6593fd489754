#pragma once
// Undo and Redo of the whole calculator, one user action at a time. The key dispatcher records the keys: a
// completed key sequence is one action ("STO 1", "f CLEAR PRGM"), a number keyed is one, and so is a whole
// program run started from the keyboard. The shell wraps each of its own actions (a viewer edit, a pasted
// number, a memory file opened, the reset) in begin() and commit(), or in an Action object:
//
//     { UndoHistory::Action action("Import Program"); ...replace program memory...; }
//
// Nothing outside the calculator's state is undone (settings, windows, files, the tape's rows), except what
// an action attaches itself (the rows a reset removed). The history lives for the run and is bounded in
// bytes; steps beyond the cap are dropped from the oldest.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace KeyDispatcher {
struct KeyBranch;
struct Row;
} // namespace KeyDispatcher

namespace UndoHistory {

/// The default bound of the history's bytes.
inline constexpr size_t kDefaultByteCap = size_t{64} << 20;

/// Something beyond the calculator's state that an action changes and that its undo puts back.
class Extra {
  public:
    virtual ~Extra() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    /// The bytes it holds, its own object included.
    virtual size_t bytes() const = 0;
};

/// Begins an action of the shell named `name` ("Open File", "Paste"). What the keys left open (a number
/// being keyed, a pending prefix) ends first, as its own action. A begin inside an action joins it, and so
/// does one while a program runs or SOLVE or ∫ evaluates: the run stays one action.
void begin(std::string_view name);
/// Ends the action of the matching begin(): one undo step when it changed anything.
void commit();
/// Names the open action of the shell anew, once it knows what it does (a pop-up menu's choice).
void rename(std::string_view name);
/// Gives the open action something more to undo; without an open action it is dropped.
void attach(std::unique_ptr<Extra> extra);

/// begin() when made, commit() when destroyed.
class Action {
  public:
    explicit Action(std::string_view name) { begin(name); }
    ~Action() { commit(); }
    void rename(std::string_view name) { UndoHistory::rename(name); }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
};

/// The key dispatcher's calls: a press (after the frame that only stops a run), the row it takes with the
/// step code it completes (empty when it completes none), and the end of the release.
void keyPressed(int code);
void keyRow(const KeyDispatcher::KeyBranch& branch, const KeyDispatcher::Row& row, std::string_view stepCode);
void keyReleased();

/// Whether Undo and Redo can act now: something to take back, and no program running and no SOLVE or
/// integration busy.
bool canUndo();
bool canRedo();
/// The menu items' texts: "Undo " or "Redo " and the action's name ("Undo CLEAR PRGM", "Undo Open File"), or
/// "Undo" and "Redo" alone when there is nothing to name.
std::string undoText();
std::string redoText();
/// Takes the last action back, or does again the last one taken back; the face is redrawn. False when
/// nothing was done.
bool undo();
bool redo();

/// The bound of the history's bytes (default kDefaultByteCap); a lower bound drops the oldest steps now.
void setByteCap(size_t bytes);
/// The bytes the steps hold, and the number of steps to undo and to redo.
size_t bytesHeld();
size_t undoSteps();
size_t redoSteps();

/// Recording on (the default) or off; either way the history is forgotten.
void setRecording(bool on);
bool recording();
/// Forgets every step: the state as it is now is where undoing stops.
void clear();

} // namespace UndoHistory
