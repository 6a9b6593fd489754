#include "functions/storage/stats_recall.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/format.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/state.h"

namespace Calculator {

namespace {
constexpr int kSumX = 3; // statistics register of the sum of x
constexpr int kSumY = 5; // statistics register of the sum of y
} // namespace

void Key4549() {
    EchoEntry();
    // The second lift runs although the first has disabled lift: with lift on the old X and Y stay in Z, T.
    if (bLift) LiftStack();
    LiftStack();
    Stk[kY] = Real(Regs[kSumY].re);
    Stk[kX] = Real(Regs[kSumX].re);
    EndOfEditing();
    LastFn = "49";
    if (Global_Variables::bPrint) {
        TapeContainer::PrintKey("[RCL][ ∑+ ]→", "");
        TapeContainer::PrintKey("∑y =", Global_Methods::Display(Stk[kY].re));
        TapeContainer::PrintKey("∑x =", Global_Methods::Display(Stk[kX].re));
    }
}

void Key4436() {
    if (Stk[kX].isMatrix())
        Global_Variables::SetError("ERROR: [ STO ] [ RAN# ]  function.",
                                   "Not allowed with Matrix arguments.");
    else
        randNum.setSeed(Stk[kX].re);
    EndOfEditing();
    PrintX("[STO] [RAN#]");
}

} // namespace Calculator
