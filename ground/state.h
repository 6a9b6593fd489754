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
    bool isMatrix() const { return !Ty.empty() && Ty[0] == 'm'; }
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

inline bool bEdit = false;
inline std::array<bool, kFlagCount> bFlag{};
inline bool bLift = false;
inline bool bPause = false;
inline bool bPrgMode = false;
inline bool bPrgRun = false;
inline bool bUser = false;
/// The display string before anything has been shown.
inline constexpr const char* kStartDspLine = "0.00";
inline std::string dspLine = kStartDspLine;
inline std::string editNum;
inline std::vector<int64_t> GsbRtn;
inline RegStruct IdxReg;
inline std::string LastFn;
inline std::string lblSeq;
/// The matrix store: every write to a letter's matrix goes through Matrix.write(letter) (or erase, clear,
/// assignment), which counts it for Undo.
using MatrixStore = Counted::LetterMap<Mtx>;
inline MatrixStore Matrix;
inline std::string parVal;
/// The decoded step whose handler is running, nullptr for a key: the handler finds there what was resolved
/// when the line was decoded (its register, its label's line); parVal holds the argument's text all the same.
inline const DecodedStep* runningStep = nullptr;
inline int64_t prgLine = -1;
inline std::array<ProgramLine, kPrgLines> PrgLst;
inline RandomSource randNum;
/// The storage registers; a non-const access counts as a write for Undo.
using RegisterFile = Counted::Array<RegStruct, kRegCount>;
inline RegisterFile Regs;
inline std::string resultMtx = "A";
inline std::array<RegStruct, kStackSize> Stk;

/// Resets the calculator memory (stack, registers, I, flags, program, return stack, seed, matrices).
/// Leaves program mode, the run state, LastFn, lblSeq and the display string alone.
void InitMemory();

} // namespace Calculator
