#include "functions/g/stack_ops.h"

#include "engine/display.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "engine/stack.h"
#include "engine/state.h"

namespace Calculator {

namespace {
constexpr double kPi = 3.141592653589793;

void printX(const char* label) {
    if (Global_Variables::bPrint) TapeContainer::PrintKey(label, Global_Methods::DspReg(Stk[kX]));
}
} // namespace

void Key4326() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Real(kPi);
    EndOfEditing();
    printX("[ π ]→");
}

void Key4333() {
    EchoEntry();
    const RegStruct t = Stk[kT];
    Stk[kT] = Stk[kZ];
    Stk[kZ] = Stk[kY];
    Stk[kY] = Stk[kX];
    Stk[kX] = t;
    EndOfEditing();
    printX("[ R↑ ] ");
}

void Key4336() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Stk[kLastX];
    EndOfEditing();
    printX("[ LSTX ]→");
}

} // namespace Calculator
