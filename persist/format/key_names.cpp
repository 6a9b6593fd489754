/*
 * Ties the written names of the calculator's keys and shifted functions to key codes through one
 * constant table. A line of text goes through Split, which cuts it into names, and a name goes to
 * Find, which returns its table row. Split leaves unknown words in its result, so it is Find's
 * null result that tells a name from other text. Nothing here changes after start-up, and the
 * calls depend on no earlier call.
 */
#include "persist/format/key_names.h"

#include "ground/key_codes.h"

#include <array>

namespace KeyNames {

namespace {

using namespace Keys;
// The second value of a row is one of these two, or 0 for a key without a prefix. The third is the
// key itself, where 0 is the digit key: "X!" is F and then key 0.
constexpr int F = KeyNames::kF;
constexpr int G = KeyNames::kG;

// clang-format off
constexpr KeyName kNames[] = {
    // The digits, each with its f and g meaning.
    {"0", 0, 0}, {"X!", F, 0}, {"\u1E8D", G, 0}, {"x\u0304", G, 0}, {"xbar", G, 0}, {"mean", G, 0},
    {"1", 0, 1}, {"\u2192R", F, 1}, {"->R", F, 1}, {"\u2192P", G, 1}, {"->P", G, 1},
    {"2", 0, 2}, {"\u2192HMS", F, 2}, {"->HMS", F, 2}, {"\u2192H", G, 2}, {"->H", G, 2},
    {"3", 0, 3}, {"\u2192RAD", F, 3}, {"->RAD", F, 3}, {"\u2192DEG", G, 3}, {"->DEG", G, 3},
    {"4", 0, 4}, {"X\u21C4", F, 4}, {"X<>", F, 4}, {"SF", G, 4},
    {"5", 0, 5}, {"DSE", F, 5}, {"CF", G, 5},
    {"6", 0, 6}, {"ISG", F, 6}, {"FS?", G, 6}, {"F?", G, 6},
    {"7", 0, 7}, {"FIX", F, 7}, {"DEG", G, 7},
    {"8", 0, 8}, {"SCI", F, 8}, {"RAD", G, 8},
    {"9", 0, 9}, {"ENG", F, 9}, {"GRAD", G, 9},
    // The top row.
    {"\u00F7", 0, kDivide}, {"/", 0, kDivide}, {"SOLVE", F, kDivide},
    {"X\u2264Y?", G, kDivide}, {"X\u2264Y", G, kDivide}, {"x<=y?", G, kDivide}, {"x<=y", G, kDivide},
    {"\u221Ax", 0, kA}, {"\u221A", 0, kA}, {"sqrt", 0, kA}, {"A", F, kA}, {"x\u00B2", G, kA}, {"x^2", G, kA},
    {"e\u02E3", 0, kB}, {"e^x", 0, kB}, {"exp", 0, kB}, {"B", F, kB}, {"LN", G, kB},
    {"10\u02E3", 0, kC}, {"10^x", 0, kC}, {"C", F, kC}, {"LOG", G, kC},
    {"y\u02E3", 0, kD}, {"y^x", 0, kD}, {"D", F, kD}, {"%", G, kD},
    {"1/X", 0, kE}, {"E", F, kE}, {"\u2206%", G, kE}, {"\u0394%", G, kE}, {"D%", G, kE},
    {"CHS", 0, kChs}, {"+/-", 0, kChs}, {"MATRIX", F, kChs}, {"ABS", G, kChs},
    {"x", 0, kTimes}, {"\u00D7", 0, kTimes}, {"*", 0, kTimes}, {"\u222By,x", F, kTimes}, {"\u222B", F, kTimes}, {"INTEG", F, kTimes},
    {"X=0?", G, kTimes}, {"X=0", G, kTimes},
    // The second row.
    {"SST", 0, kSst}, {"LBL", F, kSst}, {"BST", G, kSst},
    {"GTO", 0, kGto}, {"HYP", F, kGto}, {"HYP\u207B\u00B9", G, kGto}, {"HYP-1", G, kGto}, {"AHYP", G, kGto},
    {"SIN", 0, kSin}, {"DIM", F, kSin}, {"SIN\u207B\u00B9", G, kSin}, {"SIN-1", G, kSin}, {"ASIN", G, kSin},
    {"COS", 0, kCos}, {"(i)", F, kCos}, {"COS\u207B\u00B9", G, kCos}, {"COS-1", G, kCos}, {"ACOS", G, kCos},
    {"TAN", 0, kTan}, {"I", F, kTan}, {"TAN\u207B\u00B9", G, kTan}, {"TAN-1", G, kTan}, {"ATAN", G, kTan},
    {"EEX", 0, kEex}, {"EXX", 0, kEex}, {"RESULT", F, kEex}, {"\u03C0", G, kEex}, {"pi", G, kEex},
    {"-", 0, kMinus}, {"\u2212", 0, kMinus}, {"Re\u21C4Im", F, kMinus}, {"Re<>Im", F, kMinus}, {"TEST", G, kMinus},
    // The third row.
    {"R/S", 0, kRunStop}, {"PSE", F, kRunStop}, {"P/R", G, kRunStop},
    {"GSB", 0, kGsb}, {"CLEAR\u2211", F, kGsb}, {"CLEAR\u03A3", F, kGsb}, {"CLEARSUM", F, kGsb}, {"RTN", G, kGsb},
    {"R\u2193", 0, kRollDown}, {"RDN", 0, kRollDown}, {"Rv", 0, kRollDown}, {"CLEARPRGM", F, kRollDown}, {"R\u2191", G, kRollDown},
    {"RUP", G, kRollDown}, {"R^", G, kRollDown},
    {"X\u21C4Y", 0, kSwap}, {"X<>Y", 0, kSwap}, {"XY", 0, kSwap}, {"CLEARREG", F, kSwap}, {"RND", G, kSwap},
    {"\u2190", 0, kBack}, {"<-", 0, kBack}, {"BSP", 0, kBack}, {"CLEARPREFIX", F, kBack}, {"CLX", G, kBack},
    {"ENTER", 0, kEnter}, {"RAN#", F, kEnter}, {"LSTx", G, kEnter}, {"LASTX", G, kEnter},
    {"+", 0, kPlus}, {"Py,x", F, kPlus}, {"Pyx", F, kPlus}, {"Cy,x", G, kPlus}, {"Cyx", G, kPlus},
    // The bottom row.
    {"ON", 0, kOn}, {"f", 0, kF}, {"g", 0, kG},
    {"STO", 0, kSto}, {"FRAC", F, kSto}, {"INT", G, kSto},
    {"RCL", 0, kRcl}, {"USER", F, kRcl}, {"MEM", G, kRcl},
    {"\u2022", 0, kPoint}, {".", 0, kPoint}, {"\u00DD,r", F, kPoint}, {"\u0177,r", F, kPoint}, {"yhat,r", F, kPoint}, {"s", G, kPoint},
    {"\u2211+", 0, kSigmaPlus}, {"\u03A3+", 0, kSigmaPlus}, {"S+", 0, kSigmaPlus}, {"L.R.", F, kSigmaPlus}, {"L.R", F, kSigmaPlus}, {"LR", F, kSigmaPlus},
    {"\u2211-", G, kSigmaPlus}, {"\u03A3-", G, kSigmaPlus}, {"S-", G, kSigmaPlus},
};
// clang-format on

char lowerAscii(char c) {
    // Only ASCII letters change. The bytes of a UTF-8 symbol pass through as they are, so two
    // symbols that look alike, such as the two sigmas, need a row each.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Lengths are compared in bytes first, which also keeps the index into b within range.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

namespace {

// Brackets separate like blanks, so "[f][SIN]" gives "f" and "SIN". Round brackets do not, which
// keeps "(i)" whole.
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '[' || c == ']';
}

} // namespace

std::span<const KeyName> Table() {
    return kNames;
}

// Searches from the top, so the first match wins: a new row whose name differs from an earlier one
// only in case would never be found. The pointer leads into the constant table and is not the
// caller's to free.
const KeyName* Find(std::string_view name) {
    for (const KeyName& k : kNames)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        // text[i] is no separator here, so every word has at least one character and i moves
        // forward.
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    // The listing writes (i) with blanks inside, and the clears as two words.
    std::vector<std::string> joined;
    for (size_t w = 0; w < words.size(); ++w) {
        // "( i )" arrives as three words. The size test comes before the two look-aheads, and with
        // the loop's own step w passes all three.
        if (words[w] == "(" && w + 2 < words.size() && SameName(words[w + 1], "i") && words[w + 2] == ")") {
            joined.emplace_back("(i)");
            w += 2;
        } else if (SameName(words[w], "CLEAR") && w + 1 < words.size()) {
            // "CLEAR PRGM" becomes "CLEARPRGM", the spelling in the table. The case is kept as
            // written, since Find ignores it. A CLEAR at the end has nothing to join and stays a
            // word of its own.
            joined.push_back(words[w] + words[w + 1]);
            ++w;
        } else {
            joined.push_back(words[w]);
        }
    }
    return joined;
}

} // namespace KeyNames
