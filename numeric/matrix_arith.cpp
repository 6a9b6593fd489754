#include "numeric/matrix_arith.h"

#include "ground/globals.h"
#include "numeric/complex_fns.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace Matrix_Fns {

using Calculator::Mtx;
using Calculator::RegStruct;
namespace GV = Global_Variables;

namespace {

constexpr const char* kMultTitle = "ERROR: [ x ] operation";
constexpr const char* kInvTitle = "ERROR: [ 1/x ] operation.";
// An inverse whose product with the matrix is this close to the identity is kept without trying the
// row-pivoted elimination.
constexpr double kTrustedResidual = 1e-9;
// A pivot of the row-pivoted elimination no larger than this many units in the last place of the largest
// element of its column is what rounding left of a zero: the matrix is singular.
constexpr double kZeroPivotUlps = 2.0;
constexpr const char* kIncompatible = "Incompatible Dimensions.";
constexpr const char* kResidualTitle = "ERROR: [MATRIX] 6, Residual";

/// Y op X element by element, shared by + and −: two matrices of equal extents, or a matrix and a number's
/// re; two numbers go to the complex routine.
template <typename Op, typename NumberOp>
RegStruct elementWise(const RegStruct& y, const RegStruct& x, Op op, NumberOp numberOp, const char* title) {
    if (y.isMatrix() && x.isMatrix()) {
        Mtx a = mFn_GetMtx(y);
        const Mtx b = mFn_GetMtx(x);
        if (a.rows != b.rows || a.cols != b.cols) {
            GV::SetError(title, "Different operands Dimensions.");
            return x;
        }
        for (size_t i = 0; i < a.v.size(); ++i)
            a.v[i] = op(a.v[i], b.v[i]);
        return storeResult(std::move(a));
    }
    if (x.isMatrix()) {
        Mtx b = mFn_GetMtx(x);
        for (double& e : b.v)
            e = op(y.re, e);
        return storeResult(std::move(b));
    }
    if (y.isMatrix()) {
        Mtx a = mFn_GetMtx(y);
        for (double& e : a.v)
            e = op(e, x.re);
        return storeResult(std::move(a));
    }
    return numberOp(y, x);
}

/// The Gauss-Jordan exchange step at k. The column is negated and divided first, and the update adds the
/// product with that divided column entry: this order fixes the last bits of every result.
void exchangeStep(Mtx& a, int64_t k) {
    const int64_t n = a.rows;
    const double p = a.at(k, k);
    for (int64_t i = 0; i < n; ++i)
        a.at(i, k) = -a.at(i, k) / p;
    for (int64_t i = 0; i < n; ++i) {
        if (i == k) continue;
        for (int64_t j = 0; j < n; ++j)
            if (j != k) a.at(i, j) = a.at(i, j) + a.at(i, k) * a.at(k, j);
    }
    for (int64_t j = 0; j < n; ++j)
        a.at(k, j) = a.at(k, j) / p;
    a.at(k, k) = 1 / p;
}

/// Inversion in place with pivots on the diagonal only: a zero pivot is deferred and retried, latest first,
/// once the other steps have changed the diagonal. False when a retried pivot is still zero.
bool diagonalInverse(Mtx& a) {
    std::vector<int64_t> deferred;
    for (int64_t k = 0; k < a.rows; ++k) {
        if (a.at(k, k) == 0)
            deferred.push_back(k);
        else
            exchangeStep(a, k);
    }
    while (!deferred.empty()) {
        const int64_t k = deferred.back();
        deferred.pop_back();
        if (a.at(k, k) == 0) return false;
        exchangeStep(a, k);
    }
    return true;
}

/// The largest magnitude in each column of a: the scale against which a pivot of that column is judged.
std::vector<double> columnScales(const Mtx& a) {
    std::vector<double> scale(static_cast<size_t>(a.cols), 0.0);
    for (int64_t i = 0; i < a.rows; ++i)
        for (int64_t j = 0; j < a.cols; ++j)
            scale[static_cast<size_t>(j)] = std::max(scale[static_cast<size_t>(j)], std::fabs(a.at(i, j)));
    return scale;
}

/// True when a pivot is zero at the scale of its column: no larger than a few units in the last place of
/// the column's largest element, which is all that rounding leaves of an exact zero.
bool zeroAtScale(double pivot, double columnScale) {
    const double ulp = std::nextafter(columnScale, INFINITY) - columnScale;
    return !(std::fabs(pivot) > kZeroPivotUlps * ulp);
}

/// Inversion in place with partial pivoting, for matrices the diagonal pivots cannot finish well (a row
/// exchange is needed, or a pivot was what cancellation left of an exact zero). Exchanging rows of the partly
/// inverted array permutes the operand's rows, so the inverse of the operand follows by exchanging the
/// columns back in reverse order. False when a pivot is zero at the scale of its column: the matrix is
/// singular.
bool pivotedInverse(Mtx& a) {
    const int64_t n = a.rows;
    const std::vector<double> scale = columnScales(a);
    std::vector<int64_t> swapped(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) {
        int64_t p = k;
        for (int64_t r = k + 1; r < n; ++r)
            if (std::fabs(a.at(r, k)) > std::fabs(a.at(p, k))) p = r;
        if (zeroAtScale(a.at(p, k), scale[static_cast<size_t>(k)])) return false;
        if (p != k)
            for (int64_t j = 0; j < n; ++j)
                std::swap(a.at(k, j), a.at(p, j));
        swapped[static_cast<size_t>(k)] = p;
        exchangeStep(a, k);
    }
    for (int64_t k = n - 1; k >= 0; --k) {
        const int64_t p = swapped[static_cast<size_t>(k)];
        if (p != k)
            for (int64_t i = 0; i < n; ++i)
                std::swap(a.at(i, k), a.at(i, p));
    }
    return true;
}

/// True when a times b is defined and not larger than the store holds: what the product kernel refuses.
bool productFits(const Mtx& a, const Mtx& b) {
    return a.cols == b.rows && sizeFits(a.rows, b.cols);
}

/// start − Σ a(i, k)·b(k, j), as accurate as if computed in twice the precision and then rounded: each
/// product's rounding error comes from a fused multiply-add, each sum's from the two-sum, and the errors are
/// added at the end. A residual is a small difference of large terms, which plain sums turn into noise.
double compensatedResidual(double start, const Mtx& a, const Mtx& b, int64_t i, int64_t j) {
    double sum = start;
    double error = 0.0;
    for (int64_t k = 0; k < a.cols; ++k) {
        const double product = a.at(i, k) * b.at(k, j);
        const double productError = std::fma(a.at(i, k), b.at(k, j), -product);
        const double next = sum - product;
        const double back = next - sum;
        const double sumError = (sum - (next - back)) + (-product - back);
        sum = next;
        error = error + (sumError - productError);
    }
    return sum + error;
}

/// How far inverse times a is from the identity: the largest magnitude of an element of the difference
/// (infinity when the inverse is not finite).
double inverseResidual(const Mtx& inverse, const Mtx& a) {
    const int64_t n = a.rows;
    double worst = 0.0;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            double s = 0.0;
            for (int64_t k = 0; k < n; ++k)
                s = s + inverse.at(i, k) * a.at(k, j);
            const double d = std::fabs(s - (i == j ? 1.0 : 0.0));
            if (!(d <= worst)) worst = std::isnan(d) ? INFINITY : d;
        }
    return worst;
}

} // namespace

RegStruct mAdd(const RegStruct& y, const RegStruct& x) {
    return elementWise(
        y, x, [](double a, double b) { return a + b; }, Complex_Fns::cAdd, "ERROR: [ + ] operation");
}

RegStruct mDif(const RegStruct& y, const RegStruct& x) {
    return elementWise(
        y, x, [](double a, double b) { return a - b; }, Complex_Fns::cDif, "ERROR: [ - ] operation");
}

RegStruct mChs(const RegStruct& x) {
    if (!x.isMatrix() || !isStoreLetter(x.letter())) return x;
    Mtx m = mFn_GetMtx(x);
    for (double& e : m.v)
        e = -e;
    Calculator::Matrix.write(x.letter()) = std::move(m);
    return x;
}

RegStruct mMult(const RegStruct& y, const RegStruct& x) {
    if (y.isMatrix() && x.isMatrix()) {
        Mtx p = mFn_Mult(mFn_GetMtx(y), mFn_GetMtx(x));
        if (GV::bError) return x;
        return storeResult(std::move(p));
    }
    if (y.isMatrix()) {
        Mtx a = mFn_GetMtx(y);
        for (double& e : a.v)
            e = e * x.re;
        return storeResult(std::move(a));
    }
    if (x.isMatrix()) {
        Mtx b = mFn_GetMtx(x);
        for (double& e : b.v)
            e = e * y.re;
        return storeResult(std::move(b));
    }
    return Complex_Fns::cMult(y, x);
}

RegStruct mDiv(const RegStruct& y, const RegStruct& x) {
    if (y.isMatrix() && x.isMatrix()) {
        const Mtx inv = mFn_Inv(mFn_GetMtx(x));
        if (GV::bError) return x;
        Mtx p = mFn_Mult(inv, mFn_GetMtx(y));
        if (GV::bError) return x;
        return storeResult(std::move(p));
    }
    if (y.isMatrix()) {
        if (x.re == 0) {
            GV::SetError("ERROR: [ ÷ ] operation", "Division by 0.");
            return x;
        }
        Mtx a = mFn_GetMtx(y);
        for (double& e : a.v)
            e = e / x.re;
        return storeResult(std::move(a));
    }
    if (x.isMatrix()) {
        Mtx inv = mFn_Inv(mFn_GetMtx(x));
        if (GV::bError) return x;
        for (double& e : inv.v)
            e = e * y.re;
        return storeResult(std::move(inv));
    }
    return Complex_Fns::cDiv(y, x);
}

RegStruct mRecip(const RegStruct& x) {
    if (!x.isMatrix()) return Complex_Fns::cRecip(x);
    Mtx inv = mFn_Inv(mFn_GetMtx(x));
    if (GV::bError) return x;
    return storeResult(std::move(inv));
}

Mtx mFn_Mult(const Mtx& a, const Mtx& b) {
    if (a.cols != b.rows) {
        GV::SetError(kMultTitle, kIncompatible);
        return b;
    }
    if (!sizeFits(a.rows, b.cols)) {
        GV::SetError(kMultTitle, kTooLargeMsg);
        return b;
    }
    Mtx c(a.rows, b.cols);
    for (int64_t i = 0; i < a.rows; ++i)
        for (int64_t j = 0; j < b.cols; ++j) {
            double s = 0.0;
            for (int64_t k = 0; k < a.cols; ++k)
                s = s + a.at(i, k) * b.at(k, j);
            c.at(i, j) = s;
        }
    return c;
}

Mtx mFn_Inv(Mtx a) {
    if (a.rows != a.cols) {
        GV::SetError(kInvTitle, "Not a Square Matrix.");
        return a;
    }
    if (a.rows == 1) {
        const bool zero = a.at(0, 0) == 0;
        a.at(0, 0) = Global_Methods::divideBy(1, a.at(0, 0));
        if (zero) GV::errTitle = kInvTitle; // divideBy writes the message only
        return a;
    }
    // The diagonal elimination is the calculator's own, and its result is kept whenever it is a true
    // inverse. It may stop at a zero pivot that a row exchange would avoid, or divide by what rounding left
    // of a zero; the row-pivoted elimination is tried then, and of two inverses the one nearer the identity
    // is kept. Only a zero pivot makes the matrix singular: an ill-conditioned matrix is still inverted,
    // however far its inverse is from exact.
    const Mtx original = a;
    const bool diagonalDone = diagonalInverse(a);
    const double diagonalResidual = diagonalDone ? inverseResidual(a, original) : INFINITY;
    if (diagonalResidual <= kTrustedResidual) return a;
    Mtx b = original;
    if (!pivotedInverse(b)) {
        GV::SetError(kInvTitle, "Singular Matrix.");
        return original;
    }
    if (!diagonalDone || inverseResidual(b, original) < diagonalResidual) return b;
    return a;
}

Mtx mFn_Transpose(const Mtx& a) {
    Mtx t(a.cols, a.rows);
    for (int64_t i = 0; i < a.rows; ++i)
        for (int64_t j = 0; j < a.cols; ++j)
            t.at(j, i) = a.at(i, j);
    return t;
}

RegStruct mTranspose(const RegStruct& x) {
    if (!x.isMatrix()) {
        GV::SetError("ERROR: [ [MATRIX] 4 operation", "No matrix in Stack-X.");
        return x;
    }
    return storeInPlace(x, mFn_Transpose(mFn_GetMtx(x)));
}

RegStruct mTransMult(const RegStruct& y, const RegStruct& x) {
    if (!y.isMatrix() || !x.isMatrix()) {
        GV::SetError("ERROR: [MATRIX] 5, function", "Improper Arguments.");
        return x;
    }
    const Mtx yt = mFn_Transpose(mFn_GetMtx(y));
    const Mtx b = mFn_GetMtx(x);
    const bool fits = productFits(yt, b);
    Mtx p = mFn_Mult(yt, b);
    if (!fits) return x;
    return storeResult(std::move(p));
}

RegStruct mResidual(const RegStruct& y, const RegStruct& x) {
    GV::errTitle = kResidualTitle;
    const char result = resultLetter();
    if (x.letter() == result || y.letter() == result) {
        GV::bError = true;
        GV::errMsg = "Result Matrix can't be an argument.";
        return x;
    }
    if (!x.isMatrix() || !y.isMatrix()) {
        GV::bError = true;
        GV::errMsg = "Argument is not Matrix.";
        return x;
    }
    const Mtx a = mFn_GetMtx(x);
    const Mtx b = mFn_GetMtx(y);
    if (!productFits(a, b)) {
        mFn_Mult(a, b); // refuses with the product's own message
        return x;
    }
    Mtx r = mFn_GetMtx(descriptorOf(result, Mtx()));
    if (r.rows != a.rows || r.cols != b.cols) {
        GV::bError = true;
        GV::errMsg = kIncompatible;
        return x;
    }
    for (int64_t i = 0; i < r.rows; ++i)
        for (int64_t j = 0; j < r.cols; ++j)
            r.at(i, j) = compensatedResidual(r.at(i, j), a, b, i, j);
    return storeResult(std::move(r));
}

RegStruct mRowNorm(const RegStruct& x) {
    if (!x.isMatrix()) return Complex_Fns::cModu(x);
    const Mtx m = mFn_GetMtx(x);
    double norm = 0.0;
    for (int64_t i = 0; i < m.rows; ++i) {
        double sum = 0.0;
        for (int64_t j = 0; j < m.cols; ++j)
            sum = sum + std::fabs(m.at(i, j));
        if (sum > norm) norm = sum;
    }
    return Calculator::Real(norm);
}

RegStruct mFrobenius(const RegStruct& x) {
    if (!x.isMatrix()) return Complex_Fns::cModu(x);
    const Mtx m = mFn_GetMtx(x);
    double sum = 0.0;
    for (double e : m.v)
        sum = e * e + sum;
    return Calculator::Real(std::sqrt(sum));
}

} // namespace Matrix_Fns
