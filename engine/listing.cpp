#include "engine/listing.h"

#include "engine/text_util.h"

#include <array>
#include <cstdint>

namespace Calculator {

namespace {

// Key names are indexed by key code; every table stops below this code.
constexpr int64_t kCodeLimit = 50;
using NameTable = std::array<const char*, kCodeLimit>;

constexpr int64_t kFirstLetter = 11; // A .. E are 11 .. 15
constexpr int64_t kLastLetter = 15;
constexpr int64_t kIndirect = 24; // (i)
constexpr int64_t kIndex = 25;    // I
constexpr int64_t kResult = 26;
constexpr int64_t kRandom = 36;
constexpr int64_t kHyp = 22;
constexpr int64_t kSin = 23, kCos = 24, kTan = 25;
constexpr int64_t kSto = 44, kRcl = 45;

constexpr const char* kError = "Error";
constexpr const char* kLetterNames[] = {"[ A ]", "[ B ]", "[ C ]", "[ D ]", "[ E ]"};

constexpr NameTable makeOneField() {
    NameTable t{};
    t[10] = "[ \u00F7 ]";
    t[11] = "[\u221Ax]";
    t[12] = "[e\u02E3]";
    t[13] = "[10\u02E3]";
    t[14] = "[y\u02E3]";
    t[15] = "[1/X]";
    t[16] = "[CHS]";
    t[20] = "[ x ]";
    t[23] = "[SIN]";
    t[24] = "[COS]";
    t[25] = "[TAN]";
    t[26] = "[EXX]";
    t[30] = "[ - ]";
    t[31] = "[R/S]";
    t[33] = "[R\u2193]";
    t[34] = "[X\u21C4Y]";
    t[36] = "[ENTER]";
    t[40] = "[ + ]";
    t[48] = "[ \u2022 ]";
    t[49] = "[\u2211+]";
    return t;
}

constexpr NameTable makeF2() {
    NameTable t{};
    t[0] = "[X!]";
    t[1] = "[\u2192R]";
    t[2] = "[\u2192HMS]";
    t[3] = "[\u2192RAD]";
    for (int64_t v = kFirstLetter; v <= kLastLetter; ++v)
        t[v] = kLetterNames[v - kFirstLetter];
    t[25] = "[ I ]";
    t[30] = "[Re\u21C4Im]";
    t[31] = "[PSE]";
    t[32] = "Clear [ \u2211 ]";
    t[34] = "Clear [REG]";
    t[36] = "[RAN#]";
    t[40] = "[Py,x]";
    t[44] = "[FRAC]";
    t[48] = "[ \u00DD,r ]";
    t[49] = "[ L.R. ]";
    return t;
}

constexpr NameTable makeG2() {
    NameTable t{};
    t[0] = "[ \u1E8D ]";
    t[1] = "[\u2192P]";
    t[2] = "[\u2192H]";
    t[3] = "[\u2192DEG]";
    t[7] = "[DEG]";
    t[8] = "[RAD]";
    t[9] = "[GRAD]";
    t[10] = "[X\u2264Y?]";
    t[11] = "[ x\u00B2 ]";
    t[12] = "[LN]";
    t[13] = "[LOG]";
    t[14] = "[ % ]";
    t[15] = "[\u2206%]";
    t[16] = "[ABS]";
    t[20] = "[X=0?]";
    t[23] = "[SIN\u207B\u00B9]";
    t[24] = "[COS\u207B\u00B9]";
    t[25] = "[TAN\u207B\u00B9]";
    t[26] = "[ \u03C0 ]";
    t[32] = "[RTN]";
    t[33] = "[R\u2191]";
    t[34] = "[RND]";
    t[35] = "[CLX]";
    t[36] = "[LSTx]";
    t[40] = "[Cy,x]";
    t[44] = "[INT]";
    t[48] = "[ s ]";
    t[49] = "[\u2211-]";
    return t;
}

constexpr NameTable makeF3() {
    NameTable t{};
    t[4] = "[X\u21C4] ";
    t[5] = "[DSE] ";
    t[6] = "[ISG] ";
    t[7] = "[FIX] ";
    t[8] = "[SCI] ";
    t[9] = "[ENG] ";
    t[10] = "[SOLVE] ";
    t[16] = "[MATRIX] ";
    t[20] = "[\u222By,x] ";
    t[21] = "[ LBL ] ";
    t[22] = "[HYP] ";
    t[23] = "[DIM] ";
    t[26] = "[RESULT] ";
    return t;
}

constexpr NameTable makeG3() {
    NameTable t{};
    t[4] = "[SF] ";
    t[5] = "[CF] ";
    t[6] = "[FS?] ";
    t[22] = "[HYP\u207B\u00B9] ";
    t[30] = "[TEST] ";
    return t;
}

constexpr NameTable makeStoRclOps() {
    NameTable t{};
    t[10] = "[ \u00F7 ] ";
    t[20] = "[ x ] ";
    t[30] = "[ - ] ";
    t[40] = "[ + ] ";
    t[43] = "[ g ]";
    return t;
}

constexpr NameTable kOneField = makeOneField();
constexpr NameTable kF2 = makeF2();
constexpr NameTable kG2 = makeG2();
constexpr NameTable kF3 = makeF3();
constexpr NameTable kG3 = makeG3();
constexpr NameTable kStoRclOps = makeStoRclOps();

// A field read as a number: its leading numeric part truncated toward zero; no number reads as 0.
int64_t fieldValue(std::string_view field) {
    return Util::codeValue(field);
}

// The name of v in a table, or nullptr when the table has none.
const char* nameOf(const NameTable& t, int64_t v) {
    return v >= 0 && v < kCodeLimit ? t[static_cast<size_t>(v)] : nullptr;
}

bool isLetter(int64_t v) {
    return v >= kFirstLetter && v <= kLastLetter;
}
const char* letterName(int64_t v) {
    return kLetterNames[v - kFirstLetter];
}

std::string branchArgument(std::string_view field) {
    const int64_t v = fieldValue(field);
    if (isLetter(v)) return letterName(v);
    if (v == kIndex) return "[ I ]";
    return std::string(field);
}

std::string registerArgument(std::string_view field) {
    const int64_t v = fieldValue(field);
    if (isLetter(v)) return letterName(v);
    switch (v) {
    case kIndirect: return "[( i )]";
    case kIndex: return "[ I ]";
    case kResult: return "[RESULT]";
    case kRandom: return "[ RAN# ]";
    default: return std::string(field);
    }
}

// The argument of a three-field step; (i) is written without blanks here.
std::string stepArgument(std::string_view field) {
    const int64_t v = fieldValue(field);
    if (isLetter(v)) return letterName(v);
    if (v == kIndirect) return "[(i)]";
    if (v == kIndex) return "[ I ]";
    return std::string(field);
}

// HYP and HYP⁻¹ name their function instead of the argument.
std::string hypArgument(std::string_view field) {
    switch (fieldValue(field)) {
    case kSin: return "SIN";
    case kCos: return "COS";
    case kTan: return "TAN";
    default: return "";
    }
}

std::string oneFieldListing(std::string_view code) {
    const int64_t v = fieldValue(code);
    if (v >= 0 && v <= 9) return "[ " + std::string(code) + " ]";
    const char* name = nameOf(kOneField, v);
    return name ? name : kError;
}

std::string twoFieldListing(std::string_view prefix, std::string_view second) {
    if (prefix == "22") return "[GTO] " + branchArgument(second);
    if (prefix == "32") return "[GSB] " + branchArgument(second);
    if (prefix == "42" || prefix == "43") {
        const char* name = nameOf(prefix == "42" ? kF2 : kG2, fieldValue(second));
        return std::string(prefix == "42" ? "[ f ]" : "[ g ]") + (name ? name : kError);
    }
    if (prefix == "44") return "[STO] " + registerArgument(second);
    if (prefix == "45") return "[RCL] " + registerArgument(second);
    return kError;
}

std::string threeFieldListing(std::string_view prefix, std::string_view second, std::string_view third) {
    const int64_t v = fieldValue(second);
    if (prefix == "42" || prefix == "43") {
        const bool f = prefix == "42";
        const char* shift = f ? "[ f ]" : "[ g ]";
        const char* name = nameOf(f ? kF3 : kG3, v);
        if (!name) return std::string(shift) + kError;
        return std::string(shift) + name + (v == kHyp ? hypArgument(third) : stepArgument(third));
    }
    if (prefix == "44" || prefix == "45") {
        const char* op = nameOf(kStoRclOps, v);
        return std::string(prefix == "44" ? "[STO] " : "[RCL] ") + (op ? op : "") + stepArgument(third);
    }
    if (prefix == "U") {
        std::string out = "[USER]";
        if (v == kSto) out += "[STO] ";
        if (v == kRcl) out += "[RCL] ";
        return out + stepArgument(third);
    }
    return kError;
}

} // namespace

std::string PrgToKeySeq(std::string_view code) {
    if (code.empty()) return "";
    // Only the first three fields count; find them without building a vector.
    std::string_view fields[3];
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t bar = code.find('|', start);
        const std::string_view piece =
            code.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (count < 3) fields[count] = piece;
        ++count;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    switch (count) {
    case 1: return oneFieldListing(fields[0]);
    case 2: return twoFieldListing(fields[0], fields[1]);
    default: return threeFieldListing(fields[0], fields[1], fields[2]);
    }
}

} // namespace Calculator
