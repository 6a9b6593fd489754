/*
 * Builds a step's listing from two pieces: the fixed key names of the matching row in the
 * installed step table, and a text for the last field that the lookup hands back. The row's
 * argument form picks the helper that words this field, and the helpers differ in the special
 * codes they name and in their blanks. A field with no special name is shown as it stands, except
 * in the hyperbolic form, which then adds nothing.
 */
#include "engine/listing.h"

#include "engine/step_tables.h"
#include "ground/key_codes.h"
#include "ground/text_util.h"

#include <cstdint>

namespace Calculator {

namespace {

using Keys::kIndex;
using Keys::kIndirect;

constexpr const char* kError = "Error";

// A field read as a number: its leading numeric part truncated toward zero; no number reads as 0.
int64_t fieldValue(std::string_view field) {
    return Util::codeValue(field);
}

bool isLetter(int64_t v) {
    return Keys::isLetter(v);
}
std::string letterName(int64_t v) {
    return std::string("[ ") + Keys::letterOf(v) + " ]";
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
    case Keys::kResult: return "[RESULT]";
    case Keys::kRandom: return "[ RAN# ]";
    // The field's own text goes out, not its number: ".3" keeps its dot, which the truncated value
    // 0 would lose.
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
    case Keys::kSin: return "SIN";
    case Keys::kCos: return "COS";
    case Keys::kTan: return "TAN";
    default: return "";
    }
}

std::string argumentText(StepTables::ArgForm form, std::string_view field) {
    using StepTables::ArgForm;
    switch (form) {
    case ArgForm::None: return "";
    case ArgForm::Digit: return "[ " + std::string(field) + " ]";
    case ArgForm::Branch: return branchArgument(field);
    case ArgForm::Register: return registerArgument(field);
    case ArgForm::Step: return stepArgument(field);
    case ArgForm::Hyp: return hypArgument(field);
    }
    return "";
}

} // namespace

std::string PrgToKeySeq(std::string_view code) {
    if (code.empty()) return "";
    std::string_view last;
    // The lookup sets last to a view into code, so no copy is made. With more than three fields,
    // last is the third one and the rest do not show.
    const StepTables::StepDef* row = StepTables::Installed().listingRow(code, last);
    if (!row) return kError;
    return std::string(row->listing) + argumentText(row->arg, last);
}

} // namespace Calculator
