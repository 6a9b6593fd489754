#include "numeric/matrix_lu.h"

#include "engine/globals.h"
#include "engine/stack.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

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

} // namespace

Mtx mFn_LU(Mtx a) {
    const int64_t n = a.rows;
    const bool improper = n != a.cols || n < kMinLuSize;
    if (improper || !sizeFits(n, n + 1)) {
        GV::SetError("ERROR: [MATRIX] 9, function", improper ? "Improper Matrix Argument." : kTooLargeMsg);
        Calculator::EndOfEditing();
        return a;
    }
    SavedError saved;
    std::vector<int64_t> pivotRow(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) {
        // By signed value and against the diagonal element itself: the last row whose element is greater,
        // not the largest one.
        const double d = a.at(k, k);
        int64_t p = k;
        for (int64_t r = k; r < n; ++r)
            if (a.at(r, k) > d) p = r;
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

RegStruct mDeterminant(const RegStruct& x) {
    const Mtx lu = mFn_LU(mFn_GetMtx(x));
    if (GV::bError) return x;
    const int64_t n = lu.rows;
    double d = 1.0;
    for (int64_t i = 0; i < n; ++i)
        d = lu.at(i, i) * d;
    bool negative = false;
    for (int64_t r = 0; r < n; ++r)
        if (lu.at(r, n) != static_cast<double>(r)) negative = !negative;
    if (negative) d = -d;
    storeResult(lu);
    return Calculator::Real(d);
}

} // namespace Matrix_Fns
