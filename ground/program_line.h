#pragma once
// One line of program memory: the step code as stored, and beside it the step decoded for the executor.
// Every write to a line goes through store(), which forgets the decoded step, so it can never go stale
// whoever writes the line (keys, the memory viewer, the memory and state files, CLEAR PRGM, a reset).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Calculator {

/// A step's handler: it reads its argument from parVal.
using StepHandler = void (*)();

struct DecodedStep;
/// What a run of fast steps (see FastHandler) carries from one step to the next instead of writing it at
/// every step. The executor writes it out when the run of fast steps ends, before anything else runs.
struct FastRun {
    /// A step of this run has ended entry, and only fast steps have run since: entry is still ended, and
    /// the next end of entry has only stack lift and the display to see to.
    bool entryEnded = false;
    /// The error title the last step set, not yet written into the pending error's title; a null data()
    /// while no step has set one.
    std::string_view title;
};
/// A step's common path in a run of steps with printing off and no error pending, for a run of many steps
/// back to back: it runs the step whole, its end of entry and its move to the next line (or its jump)
/// included, and returns true; or it returns false, having changed nothing, where the step needs its
/// handler. It never fails, stops, pauses, prints or writes program memory; it leaves number entry,
/// parVal, LastFn, the matrices and the settings alone; it sets the error title through the FastRun.
using FastHandler = bool (*)(const DecodedStep&, FastRun&);

/// What the executor does with a line, decoded from its text once.
struct DecodedStep {
    enum class Kind : uint8_t {
        Empty,   ///< the empty line: return from a subroutine or end the run
        Run,     ///< call `run` (after parVal := the argument when hasArg)
        Bad,     ///< no handler: the pending error (after parVal := the argument when hasArg), then advance
        Refused, ///< more than three fields: the pending error; parVal and the line stay
    };
    Kind kind = Kind::Empty;
    bool hasArg = false; ///< two or three fields: the last one is the argument
    bool advance = true; ///< the line moves on after the handler (not after GTO and GSB)
    /// With printing off the handler reads nothing of parVal (its argument is in `reg`, or it names the
    /// argument only on the tape): the executor writes parVal only where the handler did not end entry.
    bool argForTapeOnly = false;
    /// A plain register argument ("0".."9", ".0".."9") resolved once: its number, or -1 for any other.
    int8_t reg = -1;
    uint32_t argPos = 0; ///< the argument's place in the line's text
    uint32_t argLen = 0; ///< and its length
    StepHandler run = nullptr;
    /// The step's fast path where it has one for this argument (see FastHandler), else nullptr.
    FastHandler fast = nullptr;

    /// GTO and GSB: the line their label was found at, and what the finding rests on (the writes to program
    /// memory so far, the line the search began at). The executor's own note: it survives no write.
    struct LabelFound {
        uint64_t writes = UINT64_MAX;
        int64_t from = -1;
        int64_t line = -1;
    };
    mutable LabelFound label;
};

class ProgramLine {
  public:
    ProgramLine() = default;
    ProgramLine(std::string text) : text_(std::move(text)) {}
    ProgramLine(const char* text) : text_(text) {}
    ProgramLine(const ProgramLine& other) : text_(other.text_) {}
    // A line moved from is left empty, through store() like every other write.
    ProgramLine(ProgramLine&& other) noexcept : text_(std::move(other.text_)) { other.clear(); }

    ProgramLine& operator=(const ProgramLine& other) {
        if (this != &other) store(other.text_);
        return *this;
    }
    ProgramLine& operator=(ProgramLine&& other) noexcept {
        if (this != &other) {
            store(std::move(other.text_));
            other.clear();
        }
        return *this;
    }
    ProgramLine& operator=(std::string text) {
        store(std::move(text));
        return *this;
    }
    ProgramLine& operator=(std::string_view text) {
        store(std::string(text));
        return *this;
    }
    ProgramLine& operator=(const char* text) {
        store(text);
        return *this;
    }
    /// Empties the line.
    void clear() { store({}); }

    /// The step code as stored.
    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
    bool empty() const { return text_.empty(); }
    size_t size() const { return text_.size(); }
    bool starts_with(std::string_view head) const { return text_.starts_with(head); }

    /// The decoded step kept since the last write, or nullptr.
    const DecodedStep* decoded() const { return decodedValid_ ? &decoded_ : nullptr; }
    /// Keeps the step decoded from the current text, until the next write.
    const DecodedStep& keepDecoded(const DecodedStep& step) const {
        decoded_ = step;
        decodedValid_ = true;
        bare_ = step.kind == DecodedStep::Kind::Run && (!step.hasArg || step.argForTapeOnly);
        return decoded_;
    }
    /// The decoded step kept since the last write where, with printing off, its handler runs with nothing
    /// written into parVal first (no argument, or one the handler reads from the step); else nullptr. One
    /// test for a run's common step instead of the validity, the kind and the argument's use.
    const DecodedStep* bareStep() const { return bare_ ? &decoded_ : nullptr; }
    /// The decoded step kept since the last write where it has a fast path, else nullptr: a write forgets
    /// the fast path with the step, so the one test serves for both.
    const DecodedStep* fastStep() const { return decoded_.fast ? &decoded_ : nullptr; }
    /// The argument of a decoded two- or three-field step, a view into the text.
    std::string_view argument(const DecodedStep& d) const {
        // The place was found in this very text when the step was decoded, so it needs no checking.
        return std::string_view(text_.data() + d.argPos, d.argLen);
    }
    /// Forgets the decoded step (the step table changed).
    void forget() const {
        decodedValid_ = false;
        bare_ = false;
        decoded_.fast = nullptr;
    }

    /// The writes to every program line so far: a watcher that finds the same count again knows that no
    /// line has changed since.
    static uint64_t writes() { return writes_; }

    friend bool operator==(const ProgramLine& a, const ProgramLine& b) { return a.text_ == b.text_; }
    friend bool operator==(const ProgramLine& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const ProgramLine& a, const char* b) { return a.text_ == b; }
    friend bool operator==(const ProgramLine& a, const std::string& b) { return a.text_ == b; }
    /// Test output: the text as stored, quoted.
    friend void PrintTo(const ProgramLine& line, std::ostream* os);

  private:
    // The one routine that writes a line.
    void store(std::string text) {
        text_ = std::move(text);
        forget();
        ++writes_;
    }
    inline static uint64_t writes_ = 0;
    std::string text_;
    mutable DecodedStep decoded_;
    mutable bool decodedValid_ = false;
    mutable bool bare_ = false; // decodedValid_ and a step bareStep() gives
    // decoded_.fast is null while decodedValid_ is false
};

} // namespace Calculator
