/*
 * Keeps the letter of the matrix chosen for results and recalls it as a descriptor, and recalls
 * the random seed. Only the letter is stored, so a recall reads the matrix's dimensions afresh.
 * Both recalls lift, when lift is on, before they overwrite X.
 */
#include "functions/storage/result_ran.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/matrix_address.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"

#include <string>

namespace Calculator {

namespace {
namespace GV = Global_Variables;

} // namespace

void Key4426() {
    // A descriptor of a letter outside A to E names no matrix that results could go to.
    const char letter = Storage::descriptorLetter(Stk[kX]);
    if (letter != '\0')
        resultMtx = std::string(1, letter);
    else
        GV::SetError("ERROR: [STO][RESULT] operation.", "Not a matrix in Stack-X.");
    // A refused X gets here too: resultMtx keeps its old value, but entry still ends.
    EndOfEditing();
    PrintX("[ STO ][RESULT] ");
}

void Key4526() {
    EchoEntry();
    if (bLift) LiftStack();
    const char letter = Matrix_Fns::resultLetter();
    const Storage::Dims d = Storage::dimsOf(letter);
    Stk[kX] = RegStruct{std::string("m") + letter, static_cast<double>(d.rows), static_cast<double>(d.cols)};
    EndOfEditing();
    PrintX("[RCL][RESULT] ");
}

void Key4536() {
    EchoEntry();
    if (bLift) LiftStack();
    Stk[kX] = Real(randNum.seed());
    EndOfEditing();
    PrintX("[ RCL ][ RAN# ] =");
}

} // namespace Calculator
