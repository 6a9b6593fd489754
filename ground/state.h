#pragma once
// The calculator's whole state: one module-level instance, no calculator object.

#include "ground/counted.h"
#include "ground/program_line.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Calculator {

/// A value's type tag, kept inline so that a value copies without touching the heap: values move between
/// the stack and the registers at every program step. Reads and compares like a short string.
class TypeTag {
  public:
    /// The longest tag kept (the tags in use have at most two characters; a longer text keeps its first
    /// kCapacity characters).
    static constexpr size_t kCapacity = 7;

    constexpr TypeTag() = default;
    constexpr TypeTag(std::string_view text) {
        size_ = static_cast<uint8_t>(text.size() < kCapacity ? text.size() : kCapacity);
        for (size_t i = 0; i < size_; ++i)
            chars_[i] = text[i];
    }
    constexpr TypeTag(const char* text) : TypeTag(std::string_view(text)) {}
    TypeTag(const std::string& text) : TypeTag(std::string_view(text)) {}

    constexpr std::string_view view() const { return std::string_view(chars_.data(), size_); }
    constexpr operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    constexpr bool empty() const { return size_ == 0; }
    constexpr size_t size() const { return size_; }
    constexpr char operator[](size_t i) const { return chars_[i]; }
    /// The first character, or '\0' for the empty tag: the unused places are zero, so no length is read.
    constexpr char front() const { return chars_[0]; }
    constexpr char back() const { return chars_[size_ - 1]; }

    friend constexpr bool operator==(const TypeTag&, const TypeTag&) = default;
    friend constexpr bool operator==(const TypeTag& a, const char* b) { return a.view() == b; }
    friend bool operator==(const TypeTag& a, const std::string& b) { return a.view() == b; }
    friend constexpr bool operator==(const TypeTag& a, std::string_view b) { return a.view() == b; }
    friend std::string operator+(const TypeTag& a, std::string_view b) { return std::string(a.view()) += b; }
    friend std::string operator+(std::string a, const TypeTag& b) { return a += b.view(); }
    friend std::ostream& operator<<(std::ostream& os, const TypeTag& t);

  private:
    // Unused places stay zero, so that equal tags compare equal member by member.
    std::array<char, kCapacity> chars_{};
    uint8_t size_ = 0;
};

/// One calculator value, always copied whole. Ty: "r" real, "c" complex, "mA".."mE" matrix descriptor
/// (re = rows, im = columns), "" the empty value (all fields zero, counts as a number).
struct RegStruct {
    TypeTag Ty;
    double re = 0.0;
    double im = 0.0;

    /// True when the value stands for a matrix (first character of the tag is 'm').
    bool isMatrix() const { return Ty.front() == 'm'; }
    /// The matrix letter of a descriptor (the last character of the tag).
    char letter() const { return Ty.empty() ? '\0' : Ty.back(); }
    bool operator==(const RegStruct&) const = default;
};

/// A real value ("r", re, 0).
inline RegStruct Real(double re) {
    return RegStruct{"r", re, 0.0};
}

/// A matrix: rows and columns kept apart (a 0-by-3 matrix exists), elements row-major, indexed from 0.
struct Mtx {
    int64_t rows = 0;
    int64_t cols = 0;
    std::vector<double> v;

    Mtx() = default;
    Mtx(int64_t r, int64_t c, double fill = 0.0) : rows(r), cols(c), v(static_cast<size_t>(r * c), fill) {}
    double& at(int64_t r, int64_t c) { return v[static_cast<size_t>(r * cols + c)]; }
    double at(int64_t r, int64_t c) const { return v[static_cast<size_t>(r * cols + c)]; }
    bool empty() const { return rows == 0 || cols == 0; }
    bool operator==(const Mtx&) const = default;
};

/// The RAN# generator: its seed reads back as the value last set; the same seed gives the same sequence.
class RandomSource {
  public:
    /// Stores s as the seed (−0 as +0) and restarts the sequence from it.
    void setSeed(double s);
    /// The seed as last set; reading it does not change the generator.
    double seed() const { return seed_; }
    /// The next number, in [0, 1) with 53 random bits.
    double next();
    /// The same seed (bit for bit) and the same place in the sequence.
    bool operator==(const RandomSource& other) const;

  private:
    double seed_ = 0.0;
    uint64_t draws_ = 0;
    std::mt19937_64 eng_{0};
};

constexpr int kStackSize = 5; // 0 LAST X, 1 X, 2 Y, 3 Z, 4 T
constexpr int kRegCount = 100;
constexpr int kFlagCount = 10;
constexpr int kPrgLines = 1000;
constexpr int kLastX = 0, kX = 1, kY = 2, kZ = 3, kT = 4;

/// n copies of one value, for a member's factory value.
template <size_t N, class T> std::array<T, N> filled(const T& value) {
    std::array<T, N> a;
    a.fill(value);
    return a;
}

/// The display string before anything has been shown.
inline constexpr const char* kStartDspLine = "0.00";
/// The most program steps one SOLVE or integration may execute, everything nested in it included.
inline constexpr int64_t kEvalStepBudget = 10'000'000;
/// However a SOLVE search goes, it ends after this many passes with "Unable to find a root using given
/// estimates." (a safety net: a search with finite values ends long before).
inline constexpr int64_t kSolvePassCap = 100'000;

// ---- The calculator's state, by concern ------------------------------------------------------------------
// Each struct's member initialisers are its factory values, so a reset is an assignment of a default
// struct, and a copy, a comparison or a visit (ground/fields.h) of the struct takes every member. A member
// added to a struct is reset, rolled back (a refused state file copies the memory), undone and compared
// with no other change. Which structs Undo puts back is decided per struct (UndoState::undoneState()):
// Memory, Modes and the key modes among the settings are undone; RunState and EvalLimits are not, as a
// run, a pending error or a budget is not something the user takes back.

/// The matrix store: every write to a letter's matrix goes through Matrix.write(letter) (or erase, clear,
/// assignment), which counts it for Undo.
using MatrixStore = Counted::LetterMap<Mtx>;
/// The storage registers; a non-const access counts as a write for Undo.
using RegisterFile = Counted::Array<RegStruct, kRegCount>;

/// The calculator's memory: what the menu's reset clears, what a refused state file is rolled back to, and
/// what Undo puts back.
struct Memory {
    std::array<RegStruct, kStackSize> Stk = filled<kStackSize>(Real(0.0));
    RegisterFile Regs = RegisterFile(filled<kRegCount>(Real(0.0)));
    RegStruct IdxReg = Real(0.0);
    std::array<bool, kFlagCount> bFlag{};
    std::array<ProgramLine, kPrgLines> PrgLst{};
    int64_t prgLine = 0;
    std::vector<int64_t> GsbRtn;
    RandomSource randNum;
    MatrixStore Matrix;
    std::string resultMtx = "A";
    // Number entry and the pending argument.
    bool bEdit = false;
    bool bLift = true;
    bool bUser = false;
    std::string editNum;
    std::string parVal;

    bool operator==(const Memory&) const = default;
};

/// Program mode, the key sequence pending and what the display shows: Undo puts them back, the menu's
/// reset leaves them as they are.
struct Modes {
    bool bPrgMode = false;
    std::string LastFn;
    std::string lblSeq;
    std::string dspLine = kStartDspLine;

    bool operator==(const Modes&) const = default;
};

/// A program running, SOLVE or integration busy, the pending error and the switches of what the core sends
/// out. Not undone: Undo acts between runs, and an error shown or a quit asked is not taken back.
struct RunState {
    bool bPrgRun = false;
    bool bPause = false;
    /// The decoded step whose handler is running, nullptr for a key: the handler finds there what was
    /// resolved when the line was decoded (its register, its label's line); parVal holds the argument's
    /// text all the same.
    const DecodedStep* runningStep = nullptr;
    /// True while SOLVE or integration runs (nested ones included). While it is set, nothing but an abort
    /// request may reach the engine: the key dispatcher turns a key press into an abort request (answered
    /// through Ports::Host::abortRequested), menu actions and the run timer do nothing, and the host lets
    /// no other input through while it processes events.
    bool bBusy = false;
    /// Set by the shell when the user asks to quit while bBusy is set. The outermost SOLVE or integration
    /// ends as it would have, restores its context, clears bBusy and then clears this flag and calls
    /// Ports::Host::quit, so that the quit runs on a calculator in a consistent state.
    bool bQuitPending = false;
    bool bTrace = false; // trace mode: each step printed; not a factory setting
    bool bError = false;
    std::string errTitle;
    std::string errMsg;
    bool bPrint = false;
    bool bOFF = false;
    bool buUpEvent = false;

    bool operator==(const RunState&) const = default;
};

/// What SOLVE and integration may spend; tests lower them. Not undone.
struct EvalLimits {
    int64_t evalStepBudget = kEvalStepBudget;
    int64_t solvePassCap = kSolvePassCap;

    bool operator==(const EvalLimits&) const = default;
};

inline Memory theMemory;
inline Modes theModes;
inline RunState theRun;
inline EvalLimits theLimits;

// The names the code uses. Each is bound to its member when the program is loaded (constinit), so it can
// be read from any other start-up code, whatever the order of the files.
inline constinit auto& Stk = theMemory.Stk;
inline constinit auto& Regs = theMemory.Regs;
inline constinit auto& IdxReg = theMemory.IdxReg;
inline constinit auto& bFlag = theMemory.bFlag;
inline constinit auto& PrgLst = theMemory.PrgLst;
inline constinit auto& prgLine = theMemory.prgLine;
inline constinit auto& GsbRtn = theMemory.GsbRtn;
inline constinit auto& randNum = theMemory.randNum;
inline constinit auto& Matrix = theMemory.Matrix;
inline constinit auto& resultMtx = theMemory.resultMtx;
inline constinit auto& bEdit = theMemory.bEdit;
inline constinit auto& bLift = theMemory.bLift;
inline constinit auto& bUser = theMemory.bUser;
inline constinit auto& editNum = theMemory.editNum;
inline constinit auto& parVal = theMemory.parVal;
inline constinit auto& bPrgMode = theModes.bPrgMode;
inline constinit auto& LastFn = theModes.LastFn;
inline constinit auto& lblSeq = theModes.lblSeq;
inline constinit auto& dspLine = theModes.dspLine;
inline constinit auto& bPrgRun = theRun.bPrgRun;
inline constinit auto& bPause = theRun.bPause;
inline constinit auto& runningStep = theRun.runningStep;
inline constinit auto& bBusy = theRun.bBusy;
inline constinit auto& bQuitPending = theRun.bQuitPending;
inline constinit auto& evalStepBudget = theLimits.evalStepBudget;
inline constinit auto& solvePassCap = theLimits.solvePassCap;

/// Resets the calculator memory (theMemory: stack, registers, I, flags, program, return stack, seed,
/// matrices, number entry). Leaves program mode, the run state, LastFn, lblSeq and the display string alone.
void InitMemory();

} // namespace Calculator
