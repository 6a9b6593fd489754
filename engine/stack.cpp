/*
 * Carries out the stack keys in a common order: echo an open entry, move the registers, end entry,
 * then print. The echo comes first because ending entry clears the bEdit it tests. The fast
 * variants share the same moves but neither echo nor print.
 */
#include "engine/stack.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/fast_steps.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/state.h"

#include <string_view>

namespace Calculator {

namespace {
constexpr const char* kEnterMarker = "36";
constexpr const char* kEnterLabel = "[ENTER]";
constexpr const char* kRollDownLabel = "[ R\u2193] ";
constexpr const char* kExchangeLabel = "[X\u21C4Y]";

// R-down's and X-exchange's moves.
void rollDown() {
    // X, Y, Z, T of 1, 2, 3, 4 become 2, 3, 4, 1.
    const RegStruct oldX = Stk[kX];
    Stk[kX] = Stk[kY];
    Stk[kY] = Stk[kZ];
    Stk[kZ] = Stk[kT];
    Stk[kT] = oldX;
}
void exchangeXY() {
    const RegStruct oldX = Stk[kX];
    Stk[kX] = Stk[kY];
    Stk[kY] = oldX;
}
} // namespace

void PrintEntryEcho() {
    TapeContainer::PrintKey("", Global_Methods::DspReg(Stk[kX]));
}

void Key36() {
    EchoEntry();
    LiftStack();
    EndOfEditing();
    // Set after EndOfEditing, which switches stack lift on and would clear this marker from
    // LastFn.
    bLift = false;
    LastFn = kEnterMarker;
    PrintX(kEnterLabel);
}

void Key33() {
    EchoEntry();
    rollDown();
    EndOfEditing();
    PrintX(kRollDownLabel);
}

void Key34() {
    EchoEntry();
    exchangeXY();
    EndOfEditing();
    PrintX(kExchangeLabel);
}

bool FastKey33(const DecodedStep&, FastRun& run) {
    rollDown();
    FastSteps::endEntry(run);
    FastSteps::next();
    return true;
}

bool FastKey34(const DecodedStep&, FastRun& run) {
    exchangeXY();
    FastSteps::endEntry(run);
    FastSteps::next();
    return true;
}

void ClearX() {
    RegStruct& x = Stk[kX];
    if (x.isMatrix()) {
        x = Real(0.0);
    } else {
        // The imaginary part stays: 3 + 4i becomes 0 + 4i.
        x.re = 0.0;
    }
    EndOfEditing();
    bLift = false;
    PrintX("[ CLX ] =");
}

} // namespace Calculator
