#include "functions/storage/sto_rcl_matrix.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/matrix_address.h"
#include "functions/storage/reg_args.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Calculator {

namespace {
namespace GV = Global_Variables;
using namespace Storage;

constexpr const char* kNonExistentOperation = "Non-Existent Operation.";
constexpr const char* kDimTitle = "ERROR: [RCL][DIM]  function.";
constexpr const char* kIllegalMatrix = "Illegal Matrix  ";
constexpr const char* kIndirectLabel = "[ ( i ) ]";

// The letter that the argument names; an argument other than A to E sets the pending error under title
// and ends entry.
char argumentLetter(const char* title) {
    const char letter = matrixLetter(RegArgs::argNumber(parVal));
    if (letter == '\0') {
        GV::SetError(title, kNonExistentOperation);
        EndOfEditing();
    }
    return letter;
}
} // namespace

void Key4416() {
    const char target = argumentLetter("ERROR: [STO][MATRIX] operation.");
    if (target == '\0') return;
    const RegStruct& x = Stk[kX];
    if (x.isMatrix()) {
        // A copy (empty for a letter without a matrix or outside A to E), whatever the target held, as long
        // as the store keeps within its limit.
        Mtx copy = Matrix_Fns::mFn_GetMtx(x);
        if (!Matrix_Fns::storeFits(target, static_cast<int64_t>(copy.v.size()))) {
            GV::SetError("ERROR: [STO][MATRIX] operation.", Matrix_Fns::kTooLargeMsg);
            EndOfEditing();
            return;
        }
        Matrix.write(target) = std::move(copy);
    } else {
        Mtx& m = Matrix.write(target);
        std::fill(m.v.begin(), m.v.end(), x.re);
    }
    EndOfEditing();
    PrintX(std::string("[ STO ][MATRIX] ") + target + " ");
}

void Key4516() {
    EchoEntry();
    const char letter = argumentLetter("ERROR: [RCL][MATRIX] operation.");
    if (letter == '\0') return;
    if (bLift) LiftStack();
    const Dims d = dimsOf(letter);
    Stk[kX] = RegStruct{std::string("m") + letter, static_cast<double>(d.rows), static_cast<double>(d.cols)};
    EndOfEditing();
    PrintX("[ RCL ][MATRIX]");
}

void Key4523() {
    EchoEntry();
    const int64_t code = RegArgs::argNumber(parVal);
    int64_t number = 0; // the matrix number, 11 to 15 for A to E
    std::string label;
    if (code == kIndirectCode) {
        // I's tag is not examined: a descriptor offers its row count as the number.
        number = Util::truncSat(Global_Methods::intPart(std::fabs(IdxReg.re)));
        label = kIndirectLabel;
    } else if (code >= kFirstMatrixCode && code <= kLastMatrixCode) {
        number = code;
    }
    const char letter = matrixLetter(number);
    if (letter == '\0') {
        GV::SetError(kDimTitle, kIllegalMatrix);
        EndOfEditing();
        return;
    }
    if (label.empty()) label = std::string(1, letter);
    const Dims d = dimsOf(letter);
    if (bLift) LiftStack();
    LiftStack();
    Stk[kY] = Real(static_cast<double>(d.rows));
    Stk[kX] = Real(static_cast<double>(d.cols));
    EndOfEditing();
    PrintX("[ RCL ][ DIM ] " + label);
}

} // namespace Calculator
