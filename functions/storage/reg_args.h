#pragma once
// The register-argument resolution of the storage operations: how the argument text of STO n, RCL n and
// their relatives ("5", ".3", "11".."15", "24" for (i), "25" for I) names a register, the index register
// or a matrix element addressed by R0 and R1.

#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Calculator::RegArgs {

/// What an argument names.
enum class Kind { Register, Index, Element, Error };

/// The resolved target of an argument text.
struct Target {
    Kind kind = Kind::Error;
    int64_t reg = 0;       ///< Register: 0..99.
    char letter = '\0';    ///< Element: the matrix letter.
    int64_t row = 0;       ///< Element: the row, counted from 1 (R0's integer part; may be out of range).
    int64_t col = 0;       ///< Element: the column, counted from 1 (R1's integer part).
    bool viaIndex = false; ///< Reached through (i).
    std::string errMsg;    ///< Error: the second error line.
};

inline constexpr std::string_view kIndirectCode = Keys::kIndirectText; // (i)
inline constexpr std::string_view kIndexCode = Keys::kIndexText;       // I
inline constexpr std::string_view kNonExistentOperation = "Non-Existent Operation.";
inline constexpr std::string_view kIndirectTape = "[( i )]";
inline constexpr std::string_view kIndexTape = "[ I ]";

/// The numeric value of an argument text, truncated toward zero (saturating; no number gives 0).
int64_t argNumber(std::string_view arg);

/// The register a direct argument names: "0".."9" as they are, ".0"..".9" as 10..19 (every "." read as
/// "1"). The result is not range-checked.
int64_t directRegister(std::string_view arg);

/// True when the argument names a register directly (it begins with "." or its value is below 10).
bool isDirect(std::string_view arg);
/// As isDirect and directRegister, with n = argNumber(arg) already read: a step reads its argument once.
bool isDirect(std::string_view arg, int64_t n);
int64_t directRegister(std::string_view arg, int64_t n);

/// The plain register the running program step's argument names, resolved when its line was decoded; -1
/// for any other argument and for a key, whose handler reads parVal.
inline int decodedRegister() {
    return runningStep ? runningStep->reg : -1;
}

/// An argument read once: its number, and whether it names a register directly and which (not range-
/// checked). A running step's decoded register serves without reading the text: arg is then its parVal.
struct Reading {
    int64_t n = 0;
    bool direct = false;
    int64_t reg = 0;
};
/// read() of an argument text, the decoded register left aside.
Reading readText(std::string_view arg);
inline Reading read(std::string_view arg) {
    if (const int r = decodedRegister(); r >= 0) return {r, true, r};
    return readText(arg);
}

/// The register number (i) addresses: the integer part of |I.re| (saturating, NaN gives 0).
int64_t indirectRegister();

/// The row (R0) and the column (R1), counted from 1, of the element the matrix arguments address: the
/// integer parts of their real parts (saturating; a negative index stays negative).
int64_t elementRow();
int64_t elementCol();

/// "(row,col)" from the integer parts of R0 and R1, the element index the matrix arguments address.
std::string elementIndexText(int64_t row, int64_t col);

/// "Non-Existent Register R(n)." for a register number outside 0..99.
std::string nonExistentRegister(int64_t n);

/// Resolves an argument text the way STO n and RCL n do. A register number outside 0..99 or an argument
/// that names nothing gives Kind::Error with the message to raise; nothing is changed here.
Target resolve(std::string_view arg);

/// resolve(parVal), from the running step's decoded register where it has one. Inline: the decoded
/// register is the common program step.
inline Target resolveArgument() {
    if (const int r = decodedRegister(); r >= 0) {
        Target t;
        t.kind = Kind::Register;
        t.reg = r;
        return t;
    }
    return resolve(parVal);
}

/// endEntryAndPrint with printing on.
void endEntryAndPrintRow(std::string_view prefix, std::string_view name);
/// Ends entry, then prints the row prefix + name + " " when printing is on. The row is built first, and
/// only for the tape: the name may view parVal, which the end of entry clears.
inline void endEntryAndPrint(std::string_view prefix, std::string_view name) {
    if (!Global_Variables::bPrint) return EndOfEditing();
    endEntryAndPrintRow(prefix, name);
}

/// The argument as STO n and RCL n print it, for the target resolve(arg) gave: built only for the tape.
std::string tapeArg(const Target& t, std::string_view arg);

} // namespace Calculator::RegArgs
