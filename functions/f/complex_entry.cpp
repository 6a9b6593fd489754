/*
 * The two keys that build complex numbers refuse matrix operands, then switch complex mode on
 * before touching the stack, because that switch may zero every imaginary part there. The
 * inspecting key never switches the mode on and sets an error while it is off.
 */
#include "functions/f/complex_entry.h"

#include "engine/display.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"

#include <string>
#include <utility>

namespace Calculator {

namespace {

constexpr int kComplexFlag = 8;

// Complex mode comes on with a clean imaginary stack; once on, the imaginary parts are the user's.
void switchComplexOn() {
    if (bFlag[kComplexFlag]) return;
    for (auto& v : Stk)
        v.im = 0.0;
    bFlag[kComplexFlag] = true;
}

} // namespace

void Key4224() {
    EchoEntry();
    EndOfEditNeutral();
    if (bFlag[kComplexFlag])
        dspLine = Global_Methods::Display(Stk[kX].im);
    else
        Global_Variables::SetError("ERROR: [( i )] operation",
                                   "Inmaginary Stack not exist. Set Complex mode to create it.");
    // This row is printed after the error too, with whatever imaginary part X holds.
    PrintRow("[ ( i ) ] -> Img", Global_Methods::Display(Stk[kX].im));
}

void Key4225() {
    EchoEntry();
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        Global_Variables::SetError("ERROR: [ I ] operation", "Invalid Argument.");
        EndOfEditing();
        return;
    }
    switchComplexOn();
    RegStruct& y = Stk[kY];
    // Y keeps its real part and X's own imaginary part is not used: Y = 3 and X = 4 give 3 + 4i,
    // which the drop brings into X.
    y.im = Stk[kX].re;
    y.Ty = y.im != 0.0 ? "c" : "r";
    DropStack();
    EndOfEditing();
    PrintX("[ I ]→");
}

void Key4230() {
    EchoEntry();
    if (Stk[kX].isMatrix()) {
        Global_Variables::SetError("ERROR: [Re⇄Im] function.", "Incompatible Argument.");
        EndOfEditing();
        return;
    }
    switchComplexOn();
    // If the mode has just come on, the imaginary part is zero here, so 5 becomes 0 + 5i.
    std::swap(Stk[kX].re, Stk[kX].im);
    EndOfEditing();
    PrintX("Im→");
}

} // namespace Calculator
