#include "engine/arith_keys.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/fast_steps.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "numeric/complex_fns.h"
#include "numeric/matrix_arith.h"

#include <cmath>
#include <string_view>

namespace Calculator {

namespace {

using Binary = RegStruct (*)(const RegStruct&, const RegStruct&);
using Unary = RegStruct (*)(const RegStruct&);

constexpr std::string_view kWrongType = "Wrong Argument Type.";
constexpr std::string_view kErrorText = "Error";

// One key's texts and routines. matrixFn is null when a matrix descriptor is a type error. title is the
// first line of every error the key writes itself: the type error, a result that is not a number, and a
// failure whose routine wrote only the second line.
struct TwoOperandKey {
    std::string_view label;
    std::string_view title;
    Binary numberFn;
    Binary matrixFn;
    bool errorOnTape; // a failed computation prints "Error" instead of the unchanged X
};

struct OneOperandKey {
    std::string_view label;
    std::string_view title;
    Unary numberFn;
    Unary matrixFn;
};

void raiseTypeError(std::string_view title) {
    Global_Variables::SetError(std::string(title), std::string(kWrongType));
    EndOfEditing();
}

// Some guarded routines write only the second error line; their first line is then the key's own. The
// title carries no meaning while no error is pending, so it is emptied before the computation to tell.
void prepareTitle() {
    if (!Global_Variables::bError) Global_Variables::errTitle.clear();
}
[[gnu::noinline]] void writeTitle(std::string_view title) {
    Global_Variables::errTitle = title;
}
// The tests inline and the writes apart: every step of a program runs the tests, few run the writes.
void completeTitle(std::string_view title) {
    if (Global_Variables::bError && Global_Variables::errTitle.empty()) writeTitle(title);
}

[[gnu::noinline]] void printKeyRow(std::string_view label, bool stored, bool errorOnTape) {
    if (!stored && errorOnTape) {
        TapeContainer::PrintKey(label, kErrorText);
    } else {
        TapeContainer::PrintKey(label, Global_Methods::DspReg(Stk[kX]));
    }
}
void printKeyLine(std::string_view label, bool stored, bool errorOnTape) {
    if (Global_Variables::bPrint) printKeyRow(label, stored, errorOnTape);
}

// LAST X := x, X := the result r of Y op x, the stack drops.
void storeTwoOperand(const RegStruct& x, const RegStruct& r) {
    Stk[kLastX] = x;
    Stk[kY] = r;
    DropStack();
}

// Y op X into X: echo, type test, compute, store only without a pending error, end of entry, tape line.
// Inline into each key, which then calls its routine directly: the arithmetic keys are common program steps.
[[gnu::always_inline]] inline void runTwoOperand(const TwoOperandKey& k) {
    EchoEntry();
    const RegStruct x = Stk[kX];
    const RegStruct y = Stk[kY];
    const bool matrix = x.isMatrix() || y.isMatrix();
    if (matrix && k.matrixFn == nullptr) {
        raiseTypeError(k.title);
        return;
    }
    prepareTitle();
    RegStruct r = matrix ? k.matrixFn(y, x) : k.numberFn(y, x);
    completeTitle(k.title);
    bool stored = false;
    if (!Global_Variables::bError && GuardResult(r, k.title)) {
        storeTwoOperand(x, r);
        stored = true;
    }
    EndOfEditing();
    printKeyLine(k.label, stored, k.errorOnTape);
}

// runTwoOperand for a routine that does not fail where it is called, with no error pending: false where it
// would refuse the operands or guard the result (a matrix, a result beyond the finite), and for ÷ where X's
// real part is zero (a zero divisor, in real mode and in complex mode alike, has one).
template <Binary numberFn> bool fastTwoOperand(FastRun& run) {
    const RegStruct& x = Stk[kX];
    const RegStruct& y = Stk[kY];
    if (x.isMatrix() || y.isMatrix()) return false;
    if (numberFn == Complex_Fns::cDiv && x.re == 0.0) return false;
    const RegStruct r = numberFn(y, x);
    if (!std::isfinite(r.re) || !std::isfinite(r.im)) return false;
    FastSteps::emptyTitle(run);
    storeTwoOperand(x, r); // x is X itself: LAST X takes it before the stack drops
    FastSteps::endEntry(run);
    FastSteps::next();
    return true;
}

// f(X) into X, the stack unmoved; a failure prints "Error" on the tape.
void runOneOperand(const OneOperandKey& k) {
    EchoEntry();
    const RegStruct x = Stk[kX];
    if (x.isMatrix() && k.matrixFn == nullptr) {
        raiseTypeError(k.title);
        return;
    }
    prepareTitle();
    RegStruct r = x.isMatrix() ? k.matrixFn(x) : k.numberFn(x);
    completeTitle(k.title);
    bool stored = false;
    if (!Global_Variables::bError && GuardResult(r, k.title)) {
        Stk[kLastX] = x;
        Stk[kX] = r;
        stored = true;
    }
    EndOfEditing();
    printKeyLine(k.label, stored, true);
}

// 10ˣ: the constant 10 carries an empty tag, which plays no part in the result.
RegStruct tenToThe(const RegStruct& x) {
    return Complex_Fns::cPow(RegStruct{"", 10.0, 0.0}, x);
}

} // namespace

void Key10() {
    runTwoOperand({"[ ÷ ] =", "ERROR: [ ÷ ] operation", Complex_Fns::cDiv, Matrix_Fns::mDiv, false});
}
void Key20() {
    runTwoOperand({"[ x ] =", "ERROR: [ x ] operation", Complex_Fns::cMult, Matrix_Fns::mMult, false});
}
void Key30() {
    runTwoOperand({"[ - ] =", "ERROR: [ - ] operation", Complex_Fns::cDif, Matrix_Fns::mDif, false});
}
void Key40() {
    runTwoOperand({"[ + ] =", "ERROR: [ + ] operation", Complex_Fns::cAdd, Matrix_Fns::mAdd, false});
}
bool FastKey10(const DecodedStep&, FastRun& run) {
    return fastTwoOperand<Complex_Fns::cDiv>(run);
}
bool FastKey20(const DecodedStep&, FastRun& run) {
    return fastTwoOperand<Complex_Fns::cMult>(run);
}
bool FastKey30(const DecodedStep&, FastRun& run) {
    return fastTwoOperand<Complex_Fns::cDif>(run);
}
bool FastKey40(const DecodedStep&, FastRun& run) {
    return fastTwoOperand<Complex_Fns::cAdd>(run);
}

void Key14() {
    runTwoOperand({"[ yˣ ] =", "ERROR: [ yˣ ] function.", Complex_Fns::cPow, nullptr, true});
}

void Key11() {
    runOneOperand({"[ √x ] =", "ERROR: [√x] function.", Complex_Fns::cSqrt, nullptr});
}
void Key12() {
    runOneOperand({"[ eˣ ] =", "ERROR: [ eˣ ] function.", Complex_Fns::cExp, nullptr});
}
void Key13() {
    runOneOperand({"[ 10ˣ ] =", "ERROR: [10ˣ] function.", tenToThe, nullptr});
}
void Key15() {
    runOneOperand({"[ 1/X ] =", "ERROR: [ 1/x ] function.", Complex_Fns::cRecip, Matrix_Fns::mRecip});
}
void Key23() {
    runOneOperand({"[SIN] =", "ERROR: [SIN] function.", Complex_Fns::cSin, nullptr});
}
void Key24() {
    runOneOperand({"[COS] =", "ERROR: [COS] function.", Complex_Fns::cCos, nullptr});
}
void Key25() {
    runOneOperand({"[TAN] =", "ERROR: [TAN] function.", Complex_Fns::cTan, nullptr});
}

} // namespace Calculator
