#include "numeric/matrix_lu.h"

#include "ground/globals.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Matrix_Fns {

using Calculator::Mtx;
using Calculator::RegStruct;
namespace GV = Global_Variables;

namespace {

/// The smallest matrix the decomposition accepts is 3 by 3.
constexpr int64_t kMinLuSize = 3;
/// What an exactly zero pivot is raised to, so that the elimination can go on.
constexpr double kZeroPivotNudge = 1e-10;

/// The pending error, kept across the decomposition: its divisions clear the flag as they go.
struct SavedError {
    bool flag = GV::bError;
    std::string title = GV::errTitle;
    std::string msg = GV::errMsg;
    void restore() {
        GV::bError = flag;
        GV::errTitle = std::move(title);
        GV::errMsg = std::move(msg);
    }
};

/// The multiplier A(r, k) / A(k, k); a zero pivot is first raised by kZeroPivotNudge.
double multiplier(Mtx& a, int64_t r, int64_t k) {
    GV::bError = false;
    double f = Global_Methods::divideBy(a.at(r, k), a.at(k, k));
    if (GV::bError) {
        a.at(k, k) = a.at(k, k) + kZeroPivotNudge;
        GV::bError = false;
        f = Global_Methods::divideBy(a.at(r, k), a.at(k, k));
    }
    return f;
}

// Whole numbers below this magnitude, and their products, are exact in a double, as is the difference of
// two such products.
constexpr double kExactProduct = 4503599627370496.0; // 2^52

bool wholeNumbers(const Mtx& a) {
    for (double e : a.v)
        if (!(std::fabs(e) < kExactProduct) || e != std::trunc(e)) return false;
    return true;
}

/// The row of the largest magnitude in column k from row k down.
int64_t largestInColumn(const Mtx& a, int64_t k) {
    int64_t p = k;
    for (int64_t r = k + 1; r < a.rows; ++r)
        if (std::fabs(a.at(r, k)) > std::fabs(a.at(p, k))) p = r;
    return p;
}

/// Moves the row with the largest magnitude in column k (from row k down) into row k, flipping `negative` on
/// an exchange. False when that column is all zero there: the determinant is 0.
bool raisePivot(Mtx& a, int64_t k, bool& negative) {
    const int64_t p = largestInColumn(a, k);
    if (a.at(p, k) == 0) return false;
    if (p != k) {
        for (int64_t c = 0; c < a.rows; ++c)
            std::swap(a.at(k, c), a.at(p, c));
        negative = !negative;
    }
    return true;
}

/// The determinant of whole numbers by the fraction-free elimination with pivots of largest magnitude:
/// every value it forms is a minor of a, and every step is exact while the products stay below
/// kExactProduct. Nothing when one does not.
std::optional<double> exactDeterminant(Mtx a) {
    const int64_t n = a.rows;
    bool negative = false;
    double previous = 1.0;
    for (int64_t k = 0; k + 1 < n; ++k) {
        if (!raisePivot(a, k, negative)) return 0.0;
        const double pivot = a.at(k, k);
        for (int64_t r = k + 1; r < n; ++r)
            for (int64_t c = k + 1; c < n; ++c) {
                const double keep = a.at(r, c) * pivot;
                const double take = a.at(r, k) * a.at(k, c);
                if (!(std::fabs(keep) < kExactProduct && std::fabs(take) < kExactProduct))
                    return std::nullopt;
                a.at(r, c) = (keep - take) / previous;
            }
        previous = pivot;
    }
    const double det = a.at(n - 1, n - 1);
    return negative ? -det : det;
}

/// The determinant by the elimination whose pivots are the largest magnitudes of their columns: exact for
/// whole numbers where the fraction-free form stays exact, by the usual elimination otherwise.
double pivotedDeterminant(Mtx a) {
    if (wholeNumbers(a))
        if (const std::optional<double> exact = exactDeterminant(a)) return *exact;
    const int64_t n = a.rows;
    bool negative = false;
    double det = 1.0;
    for (int64_t k = 0; k < n; ++k) {
        if (!raisePivot(a, k, negative)) return 0.0;
        const double pivot = a.at(k, k);
        for (int64_t r = k + 1; r < n; ++r) {
            const double f = a.at(r, k) / pivot;
            for (int64_t c = k + 1; c < n; ++c)
                a.at(r, c) = a.at(r, c) - a.at(k, c) * f;
        }
        det = det * pivot;
    }
    return negative ? -det : det;
}

/// The LU form of a (square, at least 3 rows), and whether a step divided by a pivot smaller than the
/// largest magnitude of its column (a zero included): the signed choice then lost digits that a choice by
/// magnitude keeps.
Mtx luForm(Mtx a, bool& poorPivot) {
    const int64_t n = a.rows;
    poorPivot = false;
    SavedError saved;
    std::vector<int64_t> pivotRow(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) {
        // By signed value and against the diagonal element itself: the last row whose element is greater,
        // not the largest one.
        const double d = a.at(k, k);
        int64_t p = k;
        for (int64_t r = k; r < n; ++r)
            if (a.at(r, k) > d) p = r;
        if (k + 1 < n && std::fabs(a.at(p, k)) < std::fabs(a.at(largestInColumn(a, k), k))) poorPivot = true;
        if (k + 1 < n && a.at(p, k) == 0) poorPivot = true;
        pivotRow[static_cast<size_t>(k)] = p;
        if (p != k)
            for (int64_t c = 0; c < n; ++c)
                std::swap(a.at(k, c), a.at(p, c));
        for (int64_t r = k + 1; r < n; ++r) {
            const double f = multiplier(a, r, k);
            for (int64_t c = k; c < n; ++c)
                a.at(r, c) = a.at(r, c) - a.at(k, c) * f;
            a.at(r, k) = f;
        }
    }
    saved.restore();

    Mtx lu(n, n + 1);
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j)
            lu.at(i, j) = a.at(i, j);
        lu.at(i, n) = static_cast<double>(pivotRow[static_cast<size_t>(i)]);
    }
    return lu;
}

/// False, after setting the refusal, when a cannot be decomposed.
bool decomposable(const Mtx& a) {
    const int64_t n = a.rows;
    const bool improper = n != a.cols || n < kMinLuSize;
    if (!improper && sizeFits(n, n + 1)) return true;
    GV::SetError("ERROR: [MATRIX] 9, function", improper ? "Improper Matrix Argument." : kTooLargeMsg);
    return false;
}

} // namespace

Mtx mFn_LU(Mtx a) {
    if (!decomposable(a)) return a;
    bool poorPivot = false;
    return luForm(std::move(a), poorPivot);
}

RegStruct mDeterminant(const RegStruct& x) {
    const Mtx a = mFn_GetMtx(x);
    if (!decomposable(a) || GV::bError) return x;
    bool poorPivot = false;
    const Mtx lu = luForm(a, poorPivot);
    const int64_t n = lu.rows;
    double d = 1.0;
    for (int64_t i = 0; i < n; ++i)
        d = lu.at(i, i) * d;
    bool negative = false;
    for (int64_t r = 0; r < n; ++r)
        if (lu.at(r, n) != static_cast<double>(r)) negative = !negative;
    if (negative) d = -d;
    // The stored LU form stays the signed choice's; only the value is taken from the better elimination.
    if (poorPivot) d = pivotedDeterminant(a);
    storeResult(lu);
    return Calculator::Real(d);
}

} // namespace Matrix_Fns
