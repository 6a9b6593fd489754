#include "functions/f/perm_random.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/state.h"
#include "functions/g/percent_comb.h"
#include "numeric/gamma.h"
#include "numeric/matrix_complex.h"

namespace Calculator {

namespace {

// The largest value the display shows: ten significant nines.
constexpr double kPermutationCap = 9.999999999e99;

void printX(const char* label) {
    if (Global_Variables::bPrint) TapeContainer::PrintKey(label, Global_Methods::DspReg(Stk[kX]));
}

} // namespace

void Key4240() {
    constexpr const char* kTitle = "ERROR: [Py,x] calculation";
    constexpr const char* kLabel = "[ Py,x ] =";
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        RegStruct d = Matrix_Fns::mZcToZp(Stk[kX]);
        if (!Global_Variables::bError) Stk[kX] = d;
        printX("[Py,x]: Zc→Zp");
        EndOfEditing();
        return;
    }
    if (!CheckCountArguments(kTitle)) {
        EndOfEditing();
        printX(kLabel);
        return;
    }
    const double x = Stk[kX].re;
    const double y = Stk[kY].re;
    const double logValue = Gamma::GammaLN(y + 1) - Gamma::GammaLN(y - x + 1);
    double value = CountFromLog(logValue, kPermutationCap);
    if (!GuardValue(value, kTitle)) {
        EndOfEditing();
        printX(kLabel);
        return;
    }
    Stk[kLastX] = Stk[kX];
    Stk[kY].re = value; // Y keeps its tag and imaginary part
    DropStack();
    EndOfEditing();
    printX(kLabel);
}

void Key4236() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Real(randNum.next());
    EndOfEditing();
    printX("[ RAN# ]→");
}

} // namespace Calculator
