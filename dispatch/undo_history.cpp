#include "dispatch/undo_history.h"

#include "dispatch/key_table.h"
#include "dispatch/undo_state.h"
#include "engine/listing.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <deque>
#include <utility>
#include <vector>

namespace UndoHistory {

namespace {

namespace C = Calculator;
namespace KD = KeyDispatcher;

// ---- Names -----------------------------------------------------------------------------------------------

/// An action's name, made readable only when a menu shows it.
struct Label {
    enum class Kind : uint8_t {
        Text,    ///< the name itself
        Listing, ///< a step code, named by the tape's key names
    };
    Kind kind = Kind::Text;
    std::string text;
};

// The tape's key names of a step without their brackets and without the shift key ("[ f ][FIX] 2" is
// "FIX 2", "[ f ]Clear [REG]" is "CLEAR REG").
std::string listingName(std::string_view code) {
    const std::string listing = C::PrgToKeySeq(code);
    std::string out;
    for (const char c : listing) {
        if (c == '[' || c == ']') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.starts_with("f ") || out.starts_with("g ")) out.erase(0, 2);
    if (out.starts_with("Clear ")) out.replace(0, 5, "CLEAR");
    return out;
}

std::string resolve(const Label& label) {
    return label.kind == Label::Kind::Listing ? listingName(label.text) : label.text;
}

// A prompt without its blanks for the argument ("STO MATRIX _" is "STO MATRIX", "FIX_" is "FIX").
std::string promptName(std::string_view prompt) {
    while (!prompt.empty() && (prompt.back() == '_' || prompt.back() == ' '))
        prompt.remove_suffix(1);
    return std::string(prompt);
}

// The number being keyed as it was typed ("+12.5E-03" is "12.5E-03").
std::string numberName() {
    std::string_view n = C::editNum;
    if (n.starts_with('+')) n.remove_prefix(1);
    if (n.ends_with('.')) n.remove_suffix(1);
    return n.empty() ? std::string("Number") : std::string(n);
}

// ---- The history -----------------------------------------------------------------------------------------

struct Step {
    Label label;
    std::vector<std::unique_ptr<UndoState::Change>> changes;
    std::vector<std::unique_ptr<Extra>> extras;
    size_t bytes = 0;
};

struct History {
    bool recording = true;
    std::vector<std::unique_ptr<UndoState::Part>> parts;
    std::deque<Step> done;
    std::deque<Step> undone;
    size_t bytes = 0;
    size_t cap = kDefaultByteCap;

    // The open action.
    bool open = false;
    bool byKeys = false; // opened by a key press, not by begin()
    int depth = 0;       // begin() calls not yet committed
    bool number = false; // the keys left a number being keyed
    bool run = false;    // the keys started a program run (or SOLVE/∫ ran)
    Label label;
    std::vector<std::unique_ptr<Extra>> extras;
};

History& h() {
    static History history;
    return history;
}

void ensureParts(History& s) {
    if (s.parts.empty()) s.parts = UndoState::calculatorParts();
}

// What changed outside any action (a format menu, the settings window) is taken as the state to start from.
void absorb(History& s) {
    ensureParts(s);
    for (auto& p : s.parts)
        p->take();
}

bool openChanged(const History& s) {
    if (!s.open) return false;
    if (!s.extras.empty()) return true;
    for (const auto& p : s.parts)
        if (p->changed()) return true;
    return false;
}

size_t stepBytes(const Step& st) {
    size_t n = sizeof(Step) + st.label.text.capacity();
    for (const auto& c : st.changes)
        n += c->bytes();
    for (const auto& e : st.extras)
        n += e->bytes();
    return n;
}

void dropAll(History& s, std::deque<Step>& steps) {
    for (const Step& st : steps)
        s.bytes -= st.bytes;
    steps.clear();
}

// The oldest steps go first; the newest is always kept, so the last action can be undone.
void keepWithinCap(History& s) {
    while (s.bytes > s.cap && !s.undone.empty()) {
        s.bytes -= s.undone.front().bytes;
        s.undone.pop_front();
    }
    while (s.bytes > s.cap && s.done.size() > 1) {
        s.bytes -= s.done.front().bytes;
        s.done.pop_front();
    }
}

void openAction(History& s, Label label, bool byKeys) {
    absorb(s);
    s.open = true;
    s.byKeys = byKeys;
    s.number = false;
    s.run = false;
    s.label = std::move(label);
}

void closeAction(History& s) {
    if (!s.open) return;
    s.open = false;
    s.depth = 0;
    Step st;
    st.changes.reserve(8); // a key changes a handful of parts
    for (auto& p : s.parts)
        if (auto c = p->take()) st.changes.push_back(std::move(c));
    st.extras = std::move(s.extras);
    s.extras.clear();
    if (st.changes.empty() && st.extras.empty()) return;
    if (s.number) s.label = {Label::Kind::Text, numberName()};
    st.label = std::move(s.label);
    st.bytes = stepBytes(st);
    dropAll(s, s.undone);
    s.bytes += st.bytes;
    s.done.push_back(std::move(st));
    keepWithinCap(s);
}

// The keys that go on with a number being keyed: the digits, CHS, EEX, ← and the point.
bool continuesNumber(int code) {
    return (code >= 0 && code <= 9) || code == Keys::kChs || code == Keys::kEex || code == Keys::kBack ||
           code == Keys::kPoint;
}

bool blocked() {
    return C::bPrgRun || C::bBusy;
}

void refresh() {
    Ports::host().refreshFace();
}

} // namespace

void begin(std::string_view name) {
    History& s = h();
    if (!s.recording) return;
    if (s.depth > 0) {
        ++s.depth;
        return;
    }
    // A program started from the keys still runs, or SOLVE or ∫ still evaluates: what happens meanwhile
    // belongs to it.
    if (s.open && s.byKeys && blocked()) {
        s.depth = 1;
        return;
    }
    closeAction(s);
    openAction(s, {Label::Kind::Text, std::string(name)}, false);
    s.depth = 1;
}

void commit() {
    History& s = h();
    if (!s.recording || s.depth == 0) return;
    if (--s.depth > 0) return;
    if (s.byKeys) return; // joined a run, which ends on its own
    closeAction(s);
}

void rename(std::string_view name) {
    History& s = h();
    if (s.recording && s.open && !s.byKeys && s.depth == 1) s.label = {Label::Kind::Text, std::string(name)};
}

void attach(std::unique_ptr<Extra> extra) {
    History& s = h();
    if (s.recording && s.open && extra) s.extras.push_back(std::move(extra));
}

void keyPressed(int code) {
    History& s = h();
    if (!s.recording || s.depth > 0) return;
    if (s.open && s.byKeys && !s.run) {
        if (KD::sequencePending()) return;
        if (s.number && continuesNumber(code)) return;
    }
    closeAction(s);
    openAction(s, {}, true);
}

void keyRow(const KD::KeyBranch& branch, const KD::Row& row, std::string_view stepCode) {
    History& s = h();
    if (!s.recording || !s.open || !s.byKeys || s.depth > 0) return;
    using KD::Act;
    switch (row.act) {
    case Act::Complete: s.label = {Label::Kind::Listing, std::string(stepCode)}; break;
    case Act::Record:
        if (!row.prompt.empty())
            s.label = {Label::Kind::Text, promptName(row.prompt)};
        else
            s.label = {Label::Kind::Text, std::string(branch.name)};
        break;
    case Act::Direct: s.label = {Label::Kind::Text, std::string(row.name)}; break;
    case Act::Special:
        if (row.special == KD::Special::NumberEntry) {
            if (C::bPrgMode) s.label = {Label::Kind::Listing, std::string(branch.codeText)};
        } else if (row.special == KD::Special::LineDigit) {
            s.label = {Label::Kind::Text, "GTO CHS " + C::parVal + std::string(branch.codeText)};
        } else if (row.special != KD::Special::CancelSequence) {
            s.label = {Label::Kind::Text, std::string(row.name)};
        }
        break;
    case Act::Keep:
    case Act::ExtendDot: break;
    }
}

void keyReleased() {
    History& s = h();
    if (!s.recording || !s.open || !s.byKeys || s.depth > 0) return;
    if (blocked()) {
        s.run = true;
        return;
    }
    if (!s.run) {
        if (KD::sequencePending()) return;
        if (C::bEdit) {
            s.number = true;
            return;
        }
    }
    closeAction(s);
}

bool canUndo() {
    const History& s = h();
    if (!s.recording || blocked() || s.depth > 0) return false;
    return !s.done.empty() || openChanged(s);
}

bool canRedo() {
    const History& s = h();
    if (!s.recording || blocked() || s.depth > 0) return false;
    return !s.undone.empty() && !openChanged(s);
}

std::string undoText() {
    const History& s = h();
    std::string name;
    if (canUndo()) {
        if (openChanged(s))
            name = s.number ? numberName() : resolve(s.label);
        else
            name = resolve(s.done.back().label);
    }
    return name.empty() ? std::string("Undo") : "Undo " + name;
}

std::string redoText() {
    const History& s = h();
    const std::string name = canRedo() ? resolve(s.undone.back().label) : std::string();
    return name.empty() ? std::string("Redo") : "Redo " + name;
}

bool undo() {
    History& s = h();
    if (!canUndo()) return false;
    if (s.open)
        closeAction(s);
    else
        absorb(s);
    if (s.done.empty()) return false;
    Step st = std::move(s.done.back());
    s.done.pop_back();
    for (auto it = st.extras.rbegin(); it != st.extras.rend(); ++it)
        (*it)->undo();
    for (auto it = st.changes.rbegin(); it != st.changes.rend(); ++it)
        (*it)->swap();
    s.undone.push_back(std::move(st));
    refresh();
    return true;
}

bool redo() {
    History& s = h();
    if (!canRedo()) return false;
    closeAction(s); // nothing changed since it opened: records nothing
    absorb(s);
    Step st = std::move(s.undone.back());
    s.undone.pop_back();
    for (auto& c : st.changes)
        c->swap();
    for (auto& e : st.extras)
        e->redo();
    s.done.push_back(std::move(st));
    refresh();
    return true;
}

void setByteCap(size_t bytes) {
    History& s = h();
    s.cap = bytes;
    keepWithinCap(s);
}

size_t bytesHeld() {
    return h().bytes;
}

size_t undoSteps() {
    return h().done.size();
}

size_t redoSteps() {
    return h().undone.size();
}

void setRecording(bool on) {
    clear();
    h().recording = on;
}

bool recording() {
    return h().recording;
}

void clear() {
    History& s = h();
    s.done.clear();
    s.undone.clear();
    s.bytes = 0;
    s.open = false;
    s.depth = 0;
    s.extras.clear();
    s.parts.clear(); // made afresh from the state as it is when next needed
}

} // namespace UndoHistory
