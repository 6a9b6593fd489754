/*
 * Stores or recalls one matrix element, with its row number in Y and its column number in X. Both
 * handlers first call resolve, which makes the checks and, on failure, sets the error and ends
 * entry, so that the handler only has to return. On success they access the matrix, drop the
 * address off the stack, print and end entry last.
 */
#include "functions/storage/sto_rcl_g.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/storage/matrix_address.h"
#include "functions/storage/reg_args.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"

#include <string>

namespace Calculator {

namespace {
namespace GV = Global_Variables;
using namespace Storage;

constexpr const char* kMatrixArgument = "Argument can't be a Matrix";
constexpr const char* kOutOfBounds = "Index Out of Bounds.";
constexpr const char* kNoIndexMatrix = "Index Register has no matrix defined.";

// The element that Y (row) and X (column) address in the argument's matrix, after the checks that both
// operations share; found is false once the pending error is set and entry ended.
struct Address {
    bool found = false;
    char letter = '\0';
    int64_t row = 0; // counted from 1
    int64_t col = 0;
};

Address resolve(const char* title) {
    GV::errTitle = title;
    Address a;
    auto fail = [](const char* msg) {
        GV::bError = true;
        GV::errMsg = msg;
        EndOfEditing();
    };
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        fail(kMatrixArgument);
        return a;
    }
    const int64_t row = elementNumber(Stk[kY].re);
    const int64_t col = elementNumber(Stk[kX].re);
    if (row < 1 || col < 1) {
        fail(kOutOfBounds);
        return a;
    }
    const int64_t code = RegArgs::argNumber(parVal);
    char letter = matrixLetter(code); // any other argument names no matrix: an empty one
    // (i) takes only the matrix from I; the row and column still come from Y and X.
    if (code == kIndirectCode) {
        if (!IdxReg.isMatrix()) {
            fail(kNoIndexMatrix);
            return a;
        }
        letter = descriptorLetter(IdxReg);
    }
    const Dims dims = dimsOf(letter);
    // Row and column are at least 1 by now, so a matrix with no rows or columns is refused here. A
    // 2 by 3 matrix accepts rows 1 to 2 and columns 1 to 3.
    if (row > dims.rows || col > dims.cols) {
        fail(kOutOfBounds);
        return a;
    }
    return {true, letter, row, col};
}

std::string label(const Address& a) {
    return std::string(1, a.letter) + "(" + Util::intText(a.row) + "," + Util::intText(a.col) + ") = ";
}
} // namespace

void Key4443() {
    const Address a = resolve("ERROR: [STO] [ g ] Matrix element operation.");
    if (!a.found) return;
    // Z must be read before the drops move it. The store counts from 0, so element (2, 3) is at(1,
    // 2).
    Matrix.write(a.letter).at(a.row - 1, a.col - 1) = Stk[kZ].re;
    DropStack();
    DropStack();
    PrintX("[STO ][ g ] " + label(a));
    EndOfEditing();
}

void Key4543() {
    const Address a = resolve("ERROR: [RCL][ g ] Matrix element operation.");
    if (!a.found) return;
    const double element = Matrix[a.letter].at(a.row - 1, a.col - 1);
    // One drop removes the column number, and the element then overwrites the row number that
    // moved into X.
    DropStack();
    Stk[kX] = Real(element);
    PrintX("[RCL][ g ] " + label(a));
    EndOfEditing();
}

} // namespace Calculator
