#include "functions/f/matrix_keys.h"

#include "engine/display.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_fns.h"
#include "numeric/matrix_store.h"

#include <cmath>
#include <string>

namespace Calculator {

namespace {

constexpr const char* kMatrixTitle = "ERROR: [MATRIX] function.";
constexpr const char* kDimTitle = "ERROR: [DIM]  function.";
constexpr const char* kDimNotRequired =
    "This function is not requiered. The calculator always has 100 storage registers and 1000 program steps.";
constexpr int64_t kMaxDimElements = 100;
constexpr double kInt64Limit = 9223372036854775808.0; // 2^63

// The matrix letter of a key code "11" to "15", or '\0'.
char letterOfCode(const std::string& arg) {
    return Matrix_Fns::letterOfKeyCode(Util::codeValue(arg));
}

// Runs one MATRIX utility; the caller prints the row and ends entry.
void matrixUtility(char n) {
    const RegStruct x = Stk[kX];
    const RegStruct y = Stk[kY];
    RegStruct r;
    switch (n) {
    case '0': Matrix.clear(); return;
    case '1':
        Regs[0] = Real(1.0);
        Regs[1] = Real(1.0);
        return;
    case '2':
        r = Matrix_Fns::mZpToZn(x);
        if (!Global_Variables::bError) Stk[kX] = r;
        return;
    case '3':
        r = Matrix_Fns::mZnToZp(x);
        if (!Global_Variables::bError) Stk[kX] = r;
        return;
    case '4': Stk[kX] = Matrix_Fns::mTranspose(x); return;
    case '5': r = Matrix_Fns::mTransMult(y, x); break;
    case '6': r = Matrix_Fns::mResidual(y, x); break;
    case '7':
    case '8':
        // A norm of a number is its modulus, and the program line moves on by one, which skips the next
        // step of a running program.
        if (!x.isMatrix()) prgLine += 1;
        r = n == '7' ? Matrix_Fns::mRowNorm(x) : Matrix_Fns::mFrobenius(x);
        break;
    case '9': r = Matrix_Fns::mDeterminant(x); break;
    default: return;
    }
    if (Global_Variables::bError) return;
    // A norm or determinant that overflows is stored as the largest number, never as infinity.
    if (!GuardResult(r, kMatrixTitle)) return;
    Stk[kLastX] = x;
    Stk[kX] = r;
}

bool isDigitArgument(const std::string& arg) {
    return arg.size() == 1 && arg[0] >= '0' && arg[0] <= '9';
}

// The dimension count of a value: the integer part of |re|; false when it is no number.
bool dimensionCount(double re, int64_t& count) {
    const double v = Global_Methods::intPart(std::fabs(re));
    if (std::isnan(v)) return false;
    count = v >= kInt64Limit ? Util::truncSat(v) : static_cast<int64_t>(v);
    return true;
}

} // namespace

void Key4216() {
    EchoEntry();
    Global_Variables::errTitle = kMatrixTitle;
    const std::string arg = parVal;
    if (isDigitArgument(arg))
        matrixUtility(arg[0]);
    else {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Invalid argument.";
    }
    PrintX("[MATRIX] [" + arg + "] →");
    EndOfEditing();
}

void Key4223() {
    EchoEntry();
    Global_Variables::errTitle = kDimTitle;
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Incompatible Matrix arguments.";
        EndOfEditing();
        return;
    }
    int64_t rows = 0, cols = 0;
    const bool counted = dimensionCount(Stk[kY].re, rows) && dimensionCount(Stk[kX].re, cols);
    // A matrix with no rows or no columns has no elements: it is the empty matrix.
    if (rows == 0 || cols == 0) rows = cols = 0;
    if (!counted || (cols != 0 && rows > kMaxDimElements / cols)) {
        Global_Variables::bError = true;
        Global_Variables::errMsg = "Number of Elements > 100.";
        EndOfEditing();
        return;
    }
    const std::string arg = parVal;
    char letter = '\0';
    if (arg == Keys::kIndexText) {
        if (IdxReg.isMatrix() && Matrix_Fns::isStoreLetter(IdxReg.letter())) letter = IdxReg.letter();
    } else if (arg == Keys::kIndirectText) {
        Ports::host().messageBox(kDimNotRequired);
    } else {
        letter = letterOfCode(arg);
    }
    if (letter == '\0') {
        EndOfEditing();
        return;
    }
    // The store as a whole keeps a limit: a letter may not grow it past that.
    if (!Matrix_Fns::storeFits(letter, rows * cols)) {
        Global_Variables::SetError(kDimTitle, Matrix_Fns::kTooLargeMsg);
        EndOfEditing();
        return;
    }
    const auto found = Matrix.find(letter);
    Mtx current = found == Matrix.end() ? Mtx() : found->second;
    Matrix.write(letter) = Matrix_Fns::mDim(std::move(current), rows, cols);
    PrintRow("[DIM] → ",
             std::string(1, letter) + "(" + Util::intText(rows) + "," + Util::intText(cols) + ")");
    EndOfEditing();
}

void Key4226() {
    EchoEntry();
    const std::string& arg = parVal;
    const bool isLetterCode = arg.size() == 2 && arg[0] == '1' && arg[1] >= '1' && arg[1] <= '5';
    const std::string letter(1, isLetterCode ? letterOfCode(arg) : 'A');
    resultMtx = letter;
    PrintRow("[RESULT]→", "[ " + letter + " ]");
    EndOfEditing();
}

} // namespace Calculator
