/*
 * Replaces X with a function of X and keeps the old value in LAST X. Most keys only choose a
 * routine, a title and a label, then hand them to a helper; the helpers differ in how they treat
 * descriptors and failed routines. Successful results all pass through storeResult, which checks
 * them before changing the stack. Routines that can fail report it through the global bError,
 * which has to be read before their result is used.
 */
#include "functions/g/g_functions.h"

#include "functions/f/f_functions.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/angle.h"
#include "numeric/complex_fns.h"

#include <array>
#include <string>

namespace Calculator {

namespace {

constexpr const char* kMatrixArgsMsg = "Matrix arguments";
constexpr const char* kErrorDisplay = "Error";

using Routine = RegStruct (*)(const RegStruct&);

// LAST X = X, X = r, end of entry and the label row; a result that is not a number fails instead, with
// the "Error" row of a failed computation.
void storeResult(RegStruct r, const std::string& title, const std::string& label) {
    // The check precedes both writes, so a rejected result leaves X and LAST X as they were.
    if (!GuardResult(r, title)) {
        EndOfEditing();
        PrintRow(label, kErrorDisplay);
        return;
    }
    // LAST X must be filled first, since the next line overwrites the only copy of the old X.
    Stk[kLastX] = Stk[kX];
    Stk[kX] = r;
    EndOfEditing();
    PrintX(label);
}

// The inverse functions: a refused descriptor ends entry; a failed computation prints "Error".
void inverseFunction(Routine fn, const std::string& title, const std::string& label) {
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError(title, kMatrixArgsMsg);
        EndOfEditing();
        return;
    }
    const RegStruct r = fn(Stk[kX]);
    // A failed routine still returns a value; stopping here keeps it out of X and LAST X.
    if (Global_Variables::bError) {
        EndOfEditing();
        PrintRow(label, kErrorDisplay);
        return;
    }
    storeResult(r, title, label);
}

// The functions whose routine cannot fail: a refused descriptor ends entry.
void plainFunction(Routine fn, const char* title, const char* refusalMsg, const char* label) {
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError(title, refusalMsg);
        EndOfEditing();
        return;
    }
    storeResult(fn(Stk[kX]), title, label);
}

// x², LN and LOG: the title is written whatever follows; a refusal and a failed logarithm leave number
// entry as it was.
void titledFunction(Routine fn, const char* title, const char* label, bool canFail) {
    EchoEntry();
    // Set before any check, so errTitle changes even when the function succeeds.
    Global_Variables::errTitle = title;
    if (Stk[kX].isMatrix()) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = kMatrixArgsMsg;
        return;
    }
    const RegStruct r = fn(Stk[kX]);
    // With canFail false, bError is not consulted and the result goes straight to the check in
    // storeResult.
    if (canFail && Global_Variables::bError) return;
    storeResult(r, title, label);
}

// Works on a copy and changes only the real part, so the imaginary part and the type tag carry
// over to the result.
RegStruct withRe(RegStruct x, double re) {
    x.re = re;
    return x;
}

RegStruct hmsToHours(const RegStruct& x) {
    // The digits after the point are read as minutes and seconds: 2.3000 means 2 h 30 min and
    // gives 2.5.
    return withRe(x, AngleBrain(x.re, "DMS").ValueInUnit("DEG"));
}
RegStruct radToDeg(const RegStruct& x) {
    // Both units are fixed here instead of being taken from angMode: π gives 180.
    return withRe(x, AngleBrain(x.re, "RAD").ValueInUnit("DEG"));
}
RegStruct square(const RegStruct& x) {
    // A complex product rather than a square of each part: (3 + 4i)² is −7 + 24i.
    return Complex_Fns::cMult(x, x);
}

} // namespace

void Key4302() {
    plainFunction(hmsToHours, "ERROR: [→H ]  function.", kMatrixArgsMsg, "[ →H ] =");
}
void Key4303() {
    plainFunction(radToDeg, "ERROR: [→DEG ]  function.", kMatrixArgsMsg, "[ →DEG ] =");
}

void Key4311() {
    titledFunction(square, "ERROR: [ x² ]  function.", "[ x² ] =", false);
}
void Key4312() {
    titledFunction(Complex_Fns::cLn, "ERROR: [ LN ]  function.", "[ LN ] =", true);
}
void Key4313() {
    titledFunction(Complex_Fns::cLog, "ERROR: [ LOG ]  function.", "[ LOG ] =", true);
}

void Key4316() {
    EchoEntry();
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        Global_Variables::SetError("ERROR: [ABS] function.", kMatrixArgsMsg);
        // Returns without EndOfEditing, so a refusal leaves number entry open, as in
        // titledFunction.
        return;
    }
    // The modulus of 3 + 4i is 5; it needs no bError test, only the check in storeResult.
    storeResult(Complex_Fns::cModu(Stk[kX]), "ERROR: [ABS] function.", "[ ABS ] =");
}

void Key4322() {
    const std::string arg = parVal; // ending entry clears it
    const std::string title = "ERROR: [HYP⁻¹][" + HypFunctionName(arg) + "  function.";
    // Stays null, with an empty name, when the argument matches none of the three key codes below.
    Routine fn = nullptr;
    std::string name;
    if (arg == Keys::codeText(Keys::kSin)) {
        fn = Complex_Fns::cHASin;
        name = "SIN";
    } else if (arg == Keys::codeText(Keys::kCos)) {
        fn = Complex_Fns::cHACos;
        name = "COS";
    } else if (arg == Keys::codeText(Keys::kTan)) {
        fn = Complex_Fns::cHATan;
        name = "TAN";
    }
    const std::string label = "[HYP⁻¹][ " + name + " ] =";
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError(title, kMatrixArgsMsg);
        EndOfEditing();
        return;
    }
    // The null test avoids a call through an empty pointer; a default RegStruct then takes the
    // place of the result.
    const RegStruct r = fn ? fn(Stk[kX]) : RegStruct{};
    if (Global_Variables::bError) {
        EndOfEditing();
        PrintRow(label, kErrorDisplay);
        return;
    }
    storeResult(r, title, label);
}

void Key4323() {
    // The inverse functions share a helper that tests bError, so a failed computation prints an
    // Error row instead of storing a value.
    inverseFunction(Complex_Fns::cASin, "ERROR: [SIN⁻¹]  function.", "[SIN⁻¹] =");
}
void Key4324() {
    inverseFunction(Complex_Fns::cACos, "ERROR: [COS⁻¹]  function.", "[COS⁻¹] =");
}
void Key4325() {
    inverseFunction(Complex_Fns::cATan, "ERROR: [TAN⁻¹]  function.", "[TAN⁻¹] =");
}

void Key4334() {
    plainFunction(Complex_Fns::cRnd, "ERROR: [ RND ]  function.", "Can't apply to Matrix.", "[ RND ] =");
}
void Key4344() {
    plainFunction(Complex_Fns::cInt, "ERROR: [ INT ]  function.", "Incompatible Argument.", "[ INT ] =");
}

} // namespace Calculator
