/*
 * Evaluates the conditional tests and turns a false answer into a skipped program line. The keyed
 * tests echo the entry, compare, and pass the answer to outcome, which prints it and moves
 * prgLine. The fast versions repeat the same comparisons but print no row here and leave the line
 * change to FastSteps::nextSkipping. A keyed comparison refused because of a descriptor sets an
 * error and leaves prgLine alone.
 */
#include "functions/g/cond_tests.h"

#include "engine/fast_steps.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"

#include <array>
#include <string>

namespace Calculator {

namespace {
constexpr int kComplexFlag = 8;
constexpr const char* kYes = "YES";
constexpr const char* kNo = "NO";

// The condition texts of TEST 0 to 9.
constexpr std::array<const char*, 10> kConditionText = {
    "[X \u2260 0]", "[X > 0]",    "[X < 0]", "[X \u2265 0]", "[X \u2264 0]",
    "[X=Y]",        "[X\u2260Y]", "[X>Y]",   "[X<Y]",        "[X\u2265Y]"};

// These values are the TEST digits and also the indexes into kConditionText, so both lists must
// keep the same order. Digit 7, for example, prints [X>Y] and must select kGreater.
constexpr int64_t kNotZero = 0, kGreaterZero = 1, kLessZero = 2, kAtLeastZero = 3, kAtMostZero = 4,
                  kEqual = 5, kNotEqual = 6, kGreater = 7, kLess = 8, kAtLeast = 9;

// Prints the outcome row and skips the next line when the test is false.
void outcome(const std::string& keys, bool result) {
    PrintRow(keys, result ? kYes : kNo);
    if (!result) ++prgLine;
}

// Imaginary parts count only when complex is set: 2 + 3i and 2 + 5i are equal without it and
// different with it.
bool equalNumbers(const RegStruct& x, const RegStruct& y, bool complex) {
    return x.re == y.re && (!complex || x.im == y.im);
}
} // namespace

void Key4310() {
    EchoEntry();
    const RegStruct& x = Stk[kX];
    const RegStruct& y = Stk[kY];
    if (x.isMatrix() || y.isMatrix()) {
        Global_Variables::SetError("ERROR: [X\u2264Y?]  test.", "Can't be used with Matrix arguments.");
        EndOfEditing();
        return;
    }
    // Only the real parts are ordered, whatever the state of the complex flag.
    outcome("[ X\u2264Y? ]\u2192", x.re <= y.re);
    EndOfEditing();
}

bool FastKey4310(const DecodedStep&, FastRun& run) {
    const RegStruct& x = Stk[kX];
    const RegStruct& y = Stk[kY];
    // Returns false before entry or the current line is touched, so the step has had no effect at
    // that point.
    if (x.isMatrix() || y.isMatrix()) return false;
    const bool result = x.re <= y.re;
    FastSteps::endEntryKeepingX(run);
    // The argument says whether to skip, so it is the inverse of the test result.
    FastSteps::nextSkipping(!result);
    return true;
}

void Key4320() {
    EchoEntry();
    EndOfEditing();
    const RegStruct& x = Stk[kX];
    // The imaginary part counts in both modes; a descriptor is never zero.
    const bool result = !x.isMatrix() && x.re == 0.0 && x.im == 0.0;
    outcome("[ X = 0? ]\u2192", result);
}

bool FastKey4320(const DecodedStep&, FastRun& run) {
    // No descriptor check is needed before entry ends, because a descriptor simply makes this test
    // false and the step cannot be refused.
    FastSteps::endEntryKeepingX(run);
    const RegStruct& x = Stk[kX];
    FastSteps::nextSkipping(!(!x.isMatrix() && x.re == 0.0 && x.im == 0.0));
    return true;
}

void Key4330() {
    EchoEntry();
    // The argument is copied, and the label built from it, before EndOfEditing, because ending
    // entry clears parVal.
    const std::string arg = parVal;
    const int64_t n = Util::codeValue(arg);
    // Guards the array index below: an argument outside 0 to 9 prints the bare [TEST] label with
    // no condition text.
    const bool known = n >= 0 && n < static_cast<int64_t>(kConditionText.size());
    const std::string keys =
        "[TEST][" + arg + "]\u2192" + (known ? kConditionText[static_cast<size_t>(n)] : "");
    EndOfEditing();

    const RegStruct& x = Stk[kX];
    const RegStruct& y = Stk[kY];
    const bool complex = bFlag[kComplexFlag];
    bool result = true;
    if (x.isMatrix() || y.isMatrix()) {
        if (n == kNotZero) {
            result = true;
        } else if (n == kEqual) {
            // With a descriptor present, equality looks at the type tags alone and ignores the
            // numeric parts.
            result = x.Ty == y.Ty;
        } else if (n == kNotEqual) {
            result = x.Ty != y.Ty;
        } else {
            Global_Variables::SetError("ERROR: [ TEST ] condition.", "Can't Test with Matrix arguments");
            // Leaves before outcome, so an error prints no YES or NO row and skips no line; entry
            // has already ended above.
            return;
        }
    } else {
        switch (n) {
        case kNotZero: result = x.re != 0.0 || (complex && x.im != 0.0); break;
        case kGreaterZero: result = x.re > 0.0; break;
        case kLessZero: result = x.re < 0.0; break;
        case kAtLeastZero: result = x.re >= 0.0; break;
        case kAtMostZero: result = x.re <= 0.0; break;
        case kEqual: result = equalNumbers(x, y, complex); break;
        case kNotEqual: result = !equalNumbers(x, y, complex); break;
        case kGreater: result = x.re > y.re; break;
        case kLess: result = x.re < y.re; break;
        case kAtLeast: result = x.re >= y.re; break;
        default: result = true; break; // an argument outside 0..9 chooses no comparison
        }
    }
    outcome(keys, result);
}

} // namespace Calculator
