/*
 * Decides what the argument of a register step refers to: a numbered register, the index register,
 * or a matrix element whose row and column come from R0 and R1. The text is first read as a
 * number, then resolve sorts it into one kind of Target. Errors travel inside the Target, so the
 * caller raises them, and tapeArg later words the same Target for the tape.
 */
#include "functions/storage/reg_args.h"

#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <cmath>
#include <string>

namespace Calculator::RegArgs {

namespace {
constexpr int64_t kFirstMatrixCode = Keys::kFirstLetter;
constexpr int64_t kLastMatrixCode = Keys::kLastLetter;
constexpr int64_t kDirectLimit = 10; // direct register arguments are below this
constexpr int64_t kIndirectNumber = Keys::kIndirect;
constexpr int64_t kIndexNumber = Keys::kIndex;
constexpr int64_t kLastRegister = kRegCount - 1;
int64_t indexPart(const RegStruct& r) {
    return Util::truncSat(Global_Methods::intPart(r.re));
}
} // namespace

int64_t argNumber(std::string_view arg) {
    return Util::codeValue(arg);
}

// A leading point means the second ten registers: ".5" becomes "15" and gives 15, while "5" gives
// 5.
int64_t directRegister(std::string_view arg) {
    if (arg.empty() || arg.front() != '.') return argNumber(arg);
    std::string text(arg);
    for (char& c : text)
        if (c == '.') c = '1';
    return argNumber(text);
}

bool isDirect(std::string_view arg) {
    return isDirect(arg, argNumber(arg));
}

bool isDirect(std::string_view arg, int64_t n) {
    // A negative number also counts as direct; resolve then rejects it in its range check.
    return (!arg.empty() && arg.front() == '.') || n < kDirectLimit;
}

int64_t directRegister(std::string_view arg, int64_t n) {
    return !arg.empty() && arg.front() == '.' ? directRegister(arg) : n;
}

Reading readText(std::string_view arg) {
    Reading out;
    out.n = argNumber(arg);
    out.direct = isDirect(arg, out.n);
    // For an argument that is not direct, reg keeps the default of Reading.
    if (out.direct) out.reg = directRegister(arg, out.n);
    return out;
}

int64_t indirectRegister() {
    return Util::truncSat(Global_Methods::intPart(std::fabs(IdxReg.re)));
}

int64_t elementRow() {
    // Unlike indirectRegister, this keeps the sign, and no comparison with the matrix's size is
    // made here.
    return indexPart(Regs[0]);
}
int64_t elementCol() {
    return indexPart(Regs[1]);
}

std::string elementIndexText(int64_t row, int64_t col) {
    return "(" + Util::intText(row) + "," + Util::intText(col) + ")";
}

std::string nonExistentRegister(int64_t n) {
    return "Non-Existent Register R(" + Util::intText(n) + ").";
}

Target resolve(std::string_view arg) {
    Target t;
    const int64_t n = argNumber(arg);
    auto element = [&t](char letter) {
        t.kind = Kind::Element;
        t.letter = letter;
        t.row = elementRow();
        t.col = elementCol();
    };
    auto reg = [&t](int64_t r) {
        // Both direct and indirect numbers pass this check, so a Target of kind Register holds a
        // valid index into Regs.
        if (r < 0 || r > kLastRegister) {
            t.kind = Kind::Error;
            t.errMsg = nonExistentRegister(r);
        } else {
            t.kind = Kind::Register;
            t.reg = r;
        }
    };

    // Direct forms are tested first, so the code comparisons below see only numbers from 10 up
    // without a leading point.
    if (isDirect(arg, n)) {
        reg(directRegister(arg, n));
    } else if (n == kIndirectNumber) {
        t.viaIndex = true;
        if (IdxReg.isMatrix()) {
            if (Matrix_Fns::isStoreLetter(IdxReg.letter())) {
                element(IdxReg.letter());
            } else {
                t.kind = Kind::Error;
                t.errMsg = kNonExistentOperation;
            }
        } else {
            reg(indirectRegister());
        }
    } else if (n == kIndexNumber) {
        t.kind = Kind::Index;
    } else if (n >= kFirstMatrixCode && n <= kLastMatrixCode) {
        element(Matrix_Fns::letterOfKeyCode(n));
    } else {
        t.kind = Kind::Error;
        t.errMsg = kNonExistentOperation;
    }
    return t;
}

void endEntryAndPrintRow(std::string_view prefix, std::string_view name) {
    std::string row;
    row.append(prefix).append(name).append(" ");
    EndOfEditing();
    PrintX(row);
}

std::string tapeArg(const Target& t, std::string_view arg) {
    if (t.viaIndex) return std::string(kIndirectTape);
    if (t.kind == Kind::Index) return std::string(kIndexTape);
    // A matrix letter names its element: "11(1,2)".
    if (t.kind == Kind::Element) return std::string(arg) + elementIndexText(t.row, t.col);
    return std::string(arg);
}

} // namespace Calculator::RegArgs
