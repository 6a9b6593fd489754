/*
 * Rearranges complex matrices held as plain real elements, by copying blocks or interleaving
 * columns. Each conversion copies its operand with mFn_GetMtx, checks the counts, fills a new
 * matrix and passes it to storeInPlace, so a refused shape never reaches the store. Source and
 * target are separate matrices, so no element is overwritten before it is read.
 */
#include "numeric/matrix_complex.h"

#include "ground/globals.h"
#include "numeric/matrix_store.h"

namespace Matrix_Fns {

using Calculator::Mtx;
using Calculator::RegStruct;
namespace GV = Global_Variables;

namespace {

constexpr const char* kInconsistent = "Inconsistent dimensions.";

// Zero counts as even, so the callers' lower bounds are what refuse the empty matrix of a letter
// without one.
bool even(int64_t n) {
    return n % 2 == 0;
}

RegStruct refuse(const RegStruct& x, const char* title) {
    GV::SetError(title, kInconsistent);
    return x;
}

} // namespace

RegStruct mZpToZn(const RegStruct& x) {
    constexpr const char* kTitle = "ERROR: [MATRIX] 2, Complex transformation";
    const Mtx m = mFn_GetMtx(x);
    const int64_t r = m.rows, c = m.cols;
    if (!even(r) || !even(c) || r < 2 || c < 2) return refuse(x, kTitle);
    // The one transform that grows its operand: twice as many elements each time.
    if (!sizeFits(r, 2 * c)) {
        GV::SetError(kTitle, kTooLargeMsg);
        return x;
    }
    const int64_t half = r / 2;
    Mtx n(r, 2 * c);
    for (int64_t i = 0; i < half; ++i)
        for (int64_t j = 0; j < c; ++j) {
            n.at(i, j) = m.at(i, j);
            n.at(half + i, j) = m.at(half + i, j);
            // For A = [1] over B = [2] the new right column is −2 over 1, giving [[1, −2], [2,
            // 1]].
            n.at(i, c + j) = -m.at(half + i, j);
            n.at(half + i, c + j) = m.at(i, j);
        }
    return storeInPlace(x, std::move(n));
}

RegStruct mZnToZp(const RegStruct& x) {
    const Mtx m = mFn_GetMtx(x);
    const int64_t r = m.rows, c = m.cols;
    if (!even(r) || !even(c) || r < 2 || c < 2) return refuse(x, "ERROR: [MATRIX] 3, Complex transformation");
    // The left half is already A over B, so halving the column count is the whole conversion.
    Mtx n(r, c / 2);
    for (int64_t i = 0; i < r; ++i)
        for (int64_t j = 0; j < c / 2; ++j)
            n.at(i, j) = m.at(i, j);
    return storeInPlace(x, std::move(n));
}

RegStruct mZcToZp(const RegStruct& x) {
    const Mtx m = mFn_GetMtx(x);
    const int64_t r = m.rows, c = m.cols;
    if (!even(c) || c < 2 || r < 1) return refuse(x, "ERROR: [Py,x] Matrix transformation");
    const int64_t cols = c / 2;
    Mtx n(2 * r, cols);
    for (int64_t i = 0; i < r; ++i)
        for (int64_t j = 0; j < cols; ++j) {
            // A row 1 2 3 4 puts 1 3 into row i and 2 4 into row r + i.
            n.at(i, j) = m.at(i, 2 * j);
            n.at(r + i, j) = m.at(i, 2 * j + 1);
        }
    return storeInPlace(x, std::move(n));
}

RegStruct mZpToZc(const RegStruct& x) {
    const Mtx m = mFn_GetMtx(x);
    const int64_t r = m.rows, c = m.cols;
    if (!even(r) || r < 2 || c < 1) return refuse(x, "ERROR: [Cy,x] Matrix transformation");
    const int64_t rows = r / 2;
    Mtx n(rows, 2 * c);
    for (int64_t i = 0; i < rows; ++i)
        for (int64_t j = 0; j < c; ++j) {
            n.at(i, 2 * j) = m.at(i, j);
            n.at(i, 2 * j + 1) = m.at(rows + i, j);
        }
    return storeInPlace(x, std::move(n));
}

} // namespace Matrix_Fns
