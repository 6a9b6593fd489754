#pragma once
// The calculator's key vocabulary, written once for every layer: each key's code and name, the codes that
// a step stores for an argument key (the letters A to E, (i), I, ...), and the limit of the decimals a
// display format shows. A key's code is its row and column on the keyboard (the digits are their value);
// a stored step is its keys' codes joined by '|' ("42|7|2" is f FIX 2).

#include <array>
#include <cstdint>
#include <string_view>

namespace Keys {

// ---- Key codes -------------------------------------------------------------------------------------------

inline constexpr int kDivide = 10;
inline constexpr int kA = 11, kB = 12, kC = 13, kD = 14, kE = 15;
inline constexpr int kChs = 16;
inline constexpr int kTimes = 20;
inline constexpr int kSst = 21, kGto = 22, kSin = 23, kCos = 24, kTan = 25, kEex = 26;
inline constexpr int kMinus = 30;
inline constexpr int kRunStop = 31, kGsb = 32, kRollDown = 33, kSwap = 34, kBack = 35, kEnter = 36;
inline constexpr int kPlus = 40;
inline constexpr int kOn = 41, kF = 42, kG = 43, kSto = 44, kRcl = 45;
inline constexpr int kPoint = 48, kSigmaPlus = 49;

/// One past the largest key code.
inline constexpr int kCodeLimit = 50;

/// A code as a step and a pending sequence write it ("7", "42"); "" outside 0 to kCodeLimit - 1.
constexpr std::string_view codeText(int code) {
    // clang-format off
    constexpr std::string_view kTexts[kCodeLimit] = {
        "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
        "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33",
        "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49"};
    // clang-format on
    return code >= 0 && code < kCodeLimit ? kTexts[code] : std::string_view();
}

// ---- Argument codes --------------------------------------------------------------------------------------
// An argument key stores its own code: A to E under f name the letters, f COS is (i), f TAN is I.

inline constexpr int kFirstLetter = kA;
inline constexpr int kLastLetter = kE;
inline constexpr int kIndirect = kCos; ///< (i): the register or matrix that I names
inline constexpr int kIndex = kTan;    ///< I, the index register
inline constexpr int kResult = kEex;   ///< RESULT, the result matrix
inline constexpr int kRandom = kEnter; ///< RAN#, the random number seed
/// (i) and I as a step writes them.
inline constexpr std::string_view kIndirectText = codeText(kIndirect);
inline constexpr std::string_view kIndexText = codeText(kIndex);

/// Whether a code is one of the letters A to E.
constexpr bool isLetter(int64_t code) {
    return code >= kFirstLetter && code <= kLastLetter;
}
/// 'A' to 'E' for the letter codes, '\0' for any other code.
constexpr char letterOf(int64_t code) {
    return isLetter(code) ? static_cast<char>('A' + (code - kFirstLetter)) : '\0';
}
/// The code of a letter 'A' to 'E', or -1 for any other character.
constexpr int letterCode(char letter) {
    return letter >= 'A' && letter <= 'E' ? kFirstLetter + (letter - 'A') : -1;
}

// ---- Limits ----------------------------------------------------------------------------------------------

/// The most decimals FIX, SCI or ENG can ask for; a stored setting beyond it is read as this.
inline constexpr int kMaxDecimals = 15;

// ---- The keys --------------------------------------------------------------------------------------------

/// A key: its code and its name, as keys are typed by name (ASCII only; a top-row key is named by its
/// letter, a digit by itself).
struct Key {
    int code;
    std::string_view name;
};

/// The number of keys; a key's index (0 to kKeyCount - 1) is its place in kKeys.
inline constexpr int kKeyCount = 39;

/// Every key, in the order of the face's key controls (the keys' indexes).
// clang-format off
inline constexpr std::array<Key, kKeyCount> kKeys = {{
    {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"},
    {kDivide, "/"}, {kA, "A"}, {kB, "B"}, {kC, "C"}, {kD, "D"}, {kE, "E"}, {kChs, "CHS"}, {kTimes, "*"},
    {kSst, "SST"}, {kGto, "GTO"}, {kSin, "SIN"}, {kCos, "COS"}, {kTan, "TAN"}, {kEex, "EEX"}, {kMinus, "-"},
    {kRunStop, "R/S"}, {kGsb, "GSB"}, {kRollDown, "RDN"}, {kSwap, "XY"}, {kBack, "BSP"}, {kEnter, "ENTER"},
    {kPlus, "+"},
    {kOn, "ON"}, {kF, "f"}, {kG, "g"}, {kSto, "STO"}, {kRcl, "RCL"}, {kPoint, "."}, {kSigmaPlus, "S+"},
}};
// clang-format on

/// The index of the key with a code, or -1 when no key has it.
constexpr int indexOf(int code) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[static_cast<size_t>(i)].code == code) return i;
    return -1;
}
/// The name of the key with a code, or "" when no key has it.
constexpr std::string_view nameOf(int code) {
    const int i = indexOf(code);
    return i < 0 ? std::string_view() : kKeys[static_cast<size_t>(i)].name;
}
/// The code of the key with a name (exactly as kKeys writes it), or -1.
constexpr int codeOf(std::string_view name) {
    for (const Key& k : kKeys)
        if (k.name == name) return k.code;
    return -1;
}

} // namespace Keys
