/*
 * Turns key codes, descriptors and register values into matrix letters, sizes and element numbers,
 * answering '\0' or 0 where there is no valid one, so callers test the result instead of handling
 * an error.
 */
#include "functions/storage/matrix_address.h"

#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

namespace Calculator::Storage {

namespace {
constexpr double kTwoPow63 = 9223372036854775808.0; // the first whole number an int64 cannot hold
} // namespace

char matrixLetter(int64_t code) {
    return Matrix_Fns::letterOfKeyCode(code);
}

char descriptorLetter(const RegStruct& v) {
    if (!v.isMatrix()) return '\0';
    const char letter = v.letter();
    return Matrix_Fns::isStoreLetter(letter) ? letter : '\0';
}

Dims dimsOf(char letter) {
    if (!Matrix_Fns::isStoreLetter(letter)) return {};
    auto it = Matrix.find(letter);
    // A lookup with find adds no entry for an absent matrix.
    if (it == Matrix.end()) return {};
    return {it->second.rows, it->second.cols};
}

int64_t elementNumber(double v) {
    const double whole = Global_Methods::intPart(v);
    // The upper bound is exclusive because 2^63 itself no longer fits.
    if (!(whole >= 1.0 && whole < kTwoPow63)) return 0; // NaN fails the test too
    return Util::truncSat(whole);
}

} // namespace Calculator::Storage
