#include "functions/storage/user_elements.h"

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

constexpr int64_t kLastRegister = kRegCount - 1;
constexpr const char* kNonExistentOperation = "Non-Existent Operation.";
constexpr const char* kMatrixArgument = "Argument can't be a Matrix";
constexpr const char* kOutOfBounds = "Index Out of Bounds.";

// What tells the two operations apart.
struct Form {
    bool store;
    const char* title;
    const char* elementTape;   // before the element's label
    const char* registerTape;  // a register reached through (i)
    const char* registerError; // the register-number error's row
};
constexpr Form kSto{true, "ERROR: [ STO ] Matrix element operation.", "[STO ] ", "[STO] [( i )] ",
                    "[STO][( i )] "};
constexpr Form kRcl{false, "ERROR: [RCL] Matrix element operation.", "[RCL] ", "[RCL] [( i )] ",
                    "[RCL][( i )] "};

void fail(const char* msg) {
    GV::bError = true;
    GV::errMsg = msg;
    EndOfEditing();
}

// (i) with a number in I: the whole value passes between X and the register; nothing advances.
void registerAccess(const Form& f) {
    const int64_t n = RegArgs::indirectRegister();
    if (n < 0 || n > kLastRegister) {
        // The title is set here because elementAccess branches off before setting its own; a
        // successful register access leaves errTitle alone.
        GV::errTitle = f.title;
        GV::bError = true;
        GV::errMsg = RegArgs::nonExistentRegister(n);
        EndOfEditing();
        PrintX(f.registerError);
        return;
    }
    RegStruct& reg = Regs[static_cast<size_t>(n)];
    if (f.store) {
        reg = Stk[kX];
    } else {
        if (bLift) LiftStack();
        Stk[kX] = reg;
    }
    EndOfEditing();
    PrintX(f.registerTape);
}

void elementAccess(const Form& f) {
    const int64_t code = RegArgs::argNumber(parVal);
    char letter = '\0';
    if (code == kIndirectCode) {
        if (!IdxReg.isMatrix()) {
            registerAccess(f);
            return;
        }
        letter = descriptorLetter(IdxReg); // '\0' for a letter outside A to E: an absent matrix
    } else {
        letter = matrixLetter(code);
    }
    GV::errTitle = f.title;
    // An argument of (i) is let through without a letter, so a descriptor of an absent matrix is
    // left to the bounds check below.
    if (code != kIndirectCode && letter == '\0') {
        fail(kNonExistentOperation);
        return;
    }
    // These are references because the advance below writes the next position back through them.
    RegStruct& r0 = Regs[0];
    RegStruct& r1 = Regs[1];
    if (r0.isMatrix() || r1.isMatrix()) {
        fail(kMatrixArgument);
        return;
    }
    const int64_t row = elementNumber(r0.re);
    const int64_t col = elementNumber(r1.re);
    const Dims dims = dimsOf(letter);
    if (row < 1 || row > dims.rows || col < 1 || col > dims.cols) {
        fail(kOutOfBounds);
        return;
    }
    const double recalled = Matrix[letter].at(row - 1, col - 1);
    if (f.store) Matrix.write(letter).at(row - 1, col - 1) = Stk[kX].re;

    const std::string keyText =
        std::string(1, letter) + "(" + Util::intText(row) + "," + Util::intText(col) + ")";
    if (f.store) PrintX(f.elementTape + keyText + " = ");

    // Row by row; past the last element back to (1, 1), skipping the next program line.
    int64_t nextRow = row;
    int64_t nextCol = col + 1;
    // In a 2 by 3 matrix, (1, 3) goes on to (2, 1), while (2, 3) runs past both limits, returns to
    // (1, 1) and moves prgLine. A 1 by 1 matrix does the latter on every access.
    if (nextCol > dims.cols) {
        nextCol = 1;
        ++nextRow;
    }
    if (nextRow > dims.rows) {
        nextRow = 1;
        nextCol = 1;
        ++prgLine;
    }
    // Only the real parts are replaced; the imaginary parts of R0 and R1 stay as they were.
    r0.re = static_cast<double>(nextRow);
    r1.re = static_cast<double>(nextCol);

    // A recall changes X only now, so its tape row comes after the advance; keyText was built
    // earlier and still names the element that was read.
    if (!f.store) {
        if (bLift) LiftStack();
        Stk[kX] = Real(recalled);
        PrintX(f.elementTape + keyText + " = ");
    }
    EndOfEditing();
}
} // namespace

void KeyU44() {
    elementAccess(kSto);
}

void KeyU45() {
    elementAccess(kRcl);
}

} // namespace Calculator
