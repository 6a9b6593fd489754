#include "persist/format/key_names.h"

#include <array>

namespace KeyNames {

namespace {

constexpr int F = kF;
constexpr int G = kG;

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
    {"\u00F7", 0, 10}, {"/", 0, 10}, {"SOLVE", F, 10},
    {"X\u2264Y?", G, 10}, {"X\u2264Y", G, 10}, {"x<=y?", G, 10}, {"x<=y", G, 10},
    {"\u221Ax", 0, 11}, {"\u221A", 0, 11}, {"sqrt", 0, 11}, {"A", F, 11}, {"x\u00B2", G, 11}, {"x^2", G, 11},
    {"e\u02E3", 0, 12}, {"e^x", 0, 12}, {"exp", 0, 12}, {"B", F, 12}, {"LN", G, 12},
    {"10\u02E3", 0, 13}, {"10^x", 0, 13}, {"C", F, 13}, {"LOG", G, 13},
    {"y\u02E3", 0, 14}, {"y^x", 0, 14}, {"D", F, 14}, {"%", G, 14},
    {"1/X", 0, 15}, {"E", F, 15}, {"\u2206%", G, 15}, {"\u0394%", G, 15}, {"D%", G, 15},
    {"CHS", 0, 16}, {"+/-", 0, 16}, {"MATRIX", F, 16}, {"ABS", G, 16},
    {"x", 0, 20}, {"\u00D7", 0, 20}, {"*", 0, 20}, {"\u222By,x", F, 20}, {"\u222B", F, 20}, {"INTEG", F, 20},
    {"X=0?", G, 20}, {"X=0", G, 20},
    // The second row.
    {"SST", 0, 21}, {"LBL", F, 21}, {"BST", G, 21},
    {"GTO", 0, 22}, {"HYP", F, 22}, {"HYP\u207B\u00B9", G, 22}, {"HYP-1", G, 22}, {"AHYP", G, 22},
    {"SIN", 0, 23}, {"DIM", F, 23}, {"SIN\u207B\u00B9", G, 23}, {"SIN-1", G, 23}, {"ASIN", G, 23},
    {"COS", 0, 24}, {"(i)", F, 24}, {"COS\u207B\u00B9", G, 24}, {"COS-1", G, 24}, {"ACOS", G, 24},
    {"TAN", 0, 25}, {"I", F, 25}, {"TAN\u207B\u00B9", G, 25}, {"TAN-1", G, 25}, {"ATAN", G, 25},
    {"EEX", 0, 26}, {"EXX", 0, 26}, {"RESULT", F, 26}, {"\u03C0", G, 26}, {"pi", G, 26},
    {"-", 0, 30}, {"\u2212", 0, 30}, {"Re\u21C4Im", F, 30}, {"Re<>Im", F, 30}, {"TEST", G, 30},
    // The third row.
    {"R/S", 0, 31}, {"PSE", F, 31}, {"P/R", G, 31},
    {"GSB", 0, 32}, {"CLEAR\u2211", F, 32}, {"CLEAR\u03A3", F, 32}, {"CLEARSUM", F, 32}, {"RTN", G, 32},
    {"R\u2193", 0, 33}, {"RDN", 0, 33}, {"Rv", 0, 33}, {"CLEARPRGM", F, 33}, {"R\u2191", G, 33},
    {"RUP", G, 33}, {"R^", G, 33},
    {"X\u21C4Y", 0, 34}, {"X<>Y", 0, 34}, {"XY", 0, 34}, {"CLEARREG", F, 34}, {"RND", G, 34},
    {"\u2190", 0, 35}, {"<-", 0, 35}, {"BSP", 0, 35}, {"CLEARPREFIX", F, 35}, {"CLX", G, 35},
    {"ENTER", 0, 36}, {"RAN#", F, 36}, {"LSTx", G, 36}, {"LASTX", G, 36},
    {"+", 0, 40}, {"Py,x", F, 40}, {"Pyx", F, 40}, {"Cy,x", G, 40}, {"Cyx", G, 40},
    // The bottom row.
    {"ON", 0, 41}, {"f", 0, 42}, {"g", 0, 43},
    {"STO", 0, 44}, {"FRAC", F, 44}, {"INT", G, 44},
    {"RCL", 0, 45}, {"USER", F, 45}, {"MEM", G, 45},
    {"\u2022", 0, 48}, {".", 0, 48}, {"\u00DD,r", F, 48}, {"\u0177,r", F, 48}, {"yhat,r", F, 48}, {"s", G, 48},
    {"\u2211+", 0, 49}, {"\u03A3+", 0, 49}, {"S+", 0, 49}, {"L.R.", F, 49}, {"L.R", F, 49}, {"LR", F, 49},
    {"\u2211-", G, 49}, {"\u03A3-", G, 49}, {"S-", G, 49},
};
// clang-format on

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '[' || c == ']';
}

} // namespace

std::span<const KeyName> Table() {
    return kNames;
}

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
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    // The listing writes (i) with blanks inside, and the clears as two words.
    std::vector<std::string> joined;
    for (size_t w = 0; w < words.size(); ++w) {
        if (words[w] == "(" && w + 2 < words.size() && SameName(words[w + 1], "i") && words[w + 2] == ")") {
            joined.emplace_back("(i)");
            w += 2;
        } else if (SameName(words[w], "CLEAR") && w + 1 < words.size()) {
            joined.push_back(words[w] + words[w + 1]);
            ++w;
        } else {
            joined.push_back(words[w]);
        }
    }
    return joined;
}

} // namespace KeyNames
