/*
 * Computes one-argument functions of X and puts the result back into X, saving the old X in LAST
 * X. The handlers echo the pending entry, turn away a matrix descriptor, compute into a temporary
 * and let a guard judge it before the stack changes, so a failed result leaves X and LAST X as
 * they were. The factorial and the two angle conversions share one path that writes the real part
 * only, while HYP and FRAC replace the whole of X.
 */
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
#include "numeric/gamma.h"

#include <array>
#include <cmath>
#include <string>

namespace Calculator {

namespace {

constexpr const char* kDescriptorMsg = "Stack-X is a Matrix Descriptor.";
constexpr const char* kMatrixArgsMsg = "Matrix arguments";
constexpr const char* kErrorDisplay = "Error";
constexpr double kFactorialLimit = 70.0;          // from here on x! shows the capped value
constexpr double kFactorialCap = 9.999999999E+99; // the largest value the display shows without overflow

// Raises no error itself: a caller such as Key4200 at a pole has set it before coming here.
void failedComputation(const std::string& label) {
    EndOfEditing();
    PrintRow(label, kErrorDisplay);
}

// x!, →H.MS and →RAD: a refusal leaves number entry as it was; the new value replaces re alone.
// A non-finite value fails as a failed computation does.
void replaceRe(double re, const char* title, const char* label) {
    if (!GuardValue(re, title)) {
        failedComputation(label);
        return;
    }
    // LAST X must be taken before the next line overwrites the real part; the imaginary part of X
    // stays.
    Stk[kLastX] = Stk[kX];
    Stk[kX].re = re;
    EndOfEditing();
    PrintX(label);
}

// On true the callers return at once and leave entry open, unlike HYP and FRAC, which end entry on
// a descriptor.
bool refuseDescriptor(const char* title) {
    if (!Stk[kX].isMatrix()) return false;
    Global_Variables::SetError(title, kDescriptorMsg);
    return true;
}

// Γ(x + 1) has its poles where x + 1 is 0 or a negative integer.
bool isFactorialPole(double x) {
    // For x = -1, a is 0 and a pole; for x = -1.5, a is -0.5, its floor is -1, and Γ is defined.
    const double a = x + 1.0;
    return a <= 0.0 && std::floor(a) == a;
}

} // namespace

std::string HypFunctionName(const std::string& arg) {
    static const std::array<const char*, 3> kNames{"SIN", "COS", "TAN"};
    // The SIN, COS and TAN keys' codes are one after another.
    const int64_t field = Util::truncSat(Util::val(arg) - (Keys::kSin - 1));
    // "23" gives field 1 and so index 0, SIN; "26" gives 4, past the table, and an empty name.
    if (field < 1 || field > static_cast<int64_t>(kNames.size())) return "";
    return kNames[static_cast<size_t>(field - 1)];
}

void Key4200() {
    constexpr const char* kTitle = "ERROR: [ x! ]  function.";
    constexpr const char* kLabel = "[ x! ] =";
    EchoEntry();
    if (refuseDescriptor(kTitle)) return;
    const double x = Stk[kX].re;
    // Tested before Γ is called, so Γ sees only arguments below 71. The cap still goes through
    // replaceRe and saves LAST X like an ordinary result.
    if (!(x < kFactorialLimit)) {
        replaceRe(kFactorialCap, kTitle, kLabel);
        return;
    }
    if (isFactorialPole(x)) {
        Global_Variables::SetError(kTitle, "Invalid argument.");
        failedComputation(kLabel);
        return;
    }
    // For x = 5 this is Γ(6) = 120.
    replaceRe(Gamma::GammaFn(x + 1.0), kTitle, kLabel);
}

void Key4202() {
    constexpr const char* kTitle = "ERROR: [→H.MS]  function.";
    EchoEntry();
    if (refuseDescriptor(kTitle)) return;
    // 1.5 becomes 1.30, that is 1 hour 30 minutes.
    replaceRe(AngleBrain(Stk[kX].re, "DEG").ValueInUnit("DMS"), kTitle, "[→HMS] =");
}

void Key4203() {
    constexpr const char* kTitle = "ERROR: [→RAD]  function.";
    EchoEntry();
    if (refuseDescriptor(kTitle)) return;
    replaceRe(AngleBrain(Stk[kX].re, "DEG").ValueInUnit("RAD"), kTitle, "[→RAD] =");
}

void Key4222() {
    const std::string arg = parVal; // ending entry clears it
    const std::string title = "ERROR: [HYP][" + HypFunctionName(arg) + "  function.";
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError(title, kMatrixArgsMsg);
        EndOfEditing();
        return;
    }
    RegStruct r;
    std::string name;
    if (arg == Keys::codeText(Keys::kSin)) {
        r = Complex_Fns::cHSin(Stk[kX]);
        name = "SIN";
    } else if (arg == Keys::codeText(Keys::kCos)) {
        r = Complex_Fns::cHCos(Stk[kX]);
        name = "COS";
    } else if (arg == Keys::codeText(Keys::kTan)) {
        r = Complex_Fns::cHTan(Stk[kX]);
        name = "TAN";
    }
    const std::string label = "[HYP][" + name + "] =";
    // An error already raised while computing counts as a failure too, and the guard is then not
    // run.
    if (Global_Variables::bError || !GuardResult(r, title)) {
        failedComputation(label);
        return;
    }
    Stk[kLastX] = Stk[kX];
    Stk[kX] = r;
    EndOfEditing();
    PrintX(label);
}

void Key4244() {
    constexpr const char* kTitle = "ERROR: [FRAC] function.";
    constexpr const char* kLabel = "[ FRAC ] =";
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError(kTitle, kMatrixArgsMsg);
        EndOfEditing();
        return;
    }
    RegStruct r = Complex_Fns::cFrac(Stk[kX]);
    if (!GuardResult(r, kTitle)) {
        failedComputation(kLabel);
        return;
    }
    Stk[kLastX] = Stk[kX];
    Stk[kX] = r;
    EndOfEditing();
    PrintX(kLabel);
}

} // namespace Calculator
