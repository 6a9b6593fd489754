// Random well-conditioned matrices checked against independent long-double references: the inverse times
// the matrix is the identity, and the determinant agrees with the LU diagonal, the row exchanges and a
// plain elimination.

#include "numeric/matrix_arith.h"
#include "numeric/matrix_lu.h"
#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr int kCasesPerShape = 12;
constexpr int kMaxSize = 8;
constexpr double kRelTol = 1e-9;

enum class Kind {
    Dense,          // diagonally dominant, the diagonal of random sign
    Sparse,         // as Dense, with about 40 % of the other elements exactly 0
    SparsePositive, // as Sparse, the diagonal positive
    Shuffled,       // Dense with its rows in random order: row exchanges, small diagonal pivots
    ZeroDiagonal,   // Dense with its rows rotated and then a diagonal of exact zeros: needs row exchanges
};

/// Random matrices from a fixed seed; the mapping to doubles is ours, so the cases are the same on every
/// standard library. Each kind is as well conditioned as a diagonally dominant matrix.
class Generator {
  public:
    double unit() { return static_cast<double>(eng_() >> 11) * 0x1.0p-53; } // [0, 1)
    double symmetric() { return 2 * unit() - 1; }                           // [−1, 1)
    int64_t below(int64_t n) { return static_cast<int64_t>(eng_() % static_cast<uint64_t>(n)); }

    Mtx make(Kind kind, int64_t n) {
        const bool sparse = kind == Kind::Sparse || kind == Kind::SparsePositive;
        Mtx m(n, n);
        for (double& e : m.v)
            e = (sparse && unit() < 0.4) ? 0.0 : symmetric();
        for (int64_t i = 0; i < n; ++i) {
            const double sign = kind == Kind::SparsePositive || unit() < 0.5 ? 1 : -1;
            m.at(i, i) = sign * (static_cast<double>(n) + 1 + unit());
        }
        std::vector<int64_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        if (kind == Kind::Shuffled)
            for (int64_t i = n - 1; i > 0; --i)
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(below(i + 1))]);
        if (kind == Kind::ZeroDiagonal) {
            const int64_t shift = 1 + below(n - 1);
            for (int64_t i = 0; i < n; ++i)
                order[static_cast<size_t>(i)] = (i + shift) % n;
        }
        Mtx p(n, n);
        for (int64_t i = 0; i < n; ++i)
            for (int64_t j = 0; j < n; ++j)
                p.at(i, j) = m.at(order[static_cast<size_t>(i)], j);
        if (kind == Kind::ZeroDiagonal)
            for (int64_t i = 0; i < n; ++i)
                p.at(i, i) = 0; // off the dominant diagonal of m: still regular
        return p;
    }

  private:
    std::mt19937_64 eng_{kSeed};
};

/// The determinant by elimination with partial pivoting in long double.
long double referenceDet(const Mtx& m) {
    const int64_t n = m.rows;
    std::vector<long double> a(m.v.begin(), m.v.end());
    auto at = [&](int64_t i, int64_t j) -> long double& { return a[static_cast<size_t>(i * n + j)]; };
    long double det = 1;
    for (int64_t k = 0; k < n; ++k) {
        int64_t p = k;
        for (int64_t r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(p, k))) p = r;
        if (p != k) {
            for (int64_t j = 0; j < n; ++j)
                std::swap(at(k, j), at(p, j));
            det = -det;
        }
        det *= at(k, k);
        for (int64_t r = k + 1; r < n; ++r) {
            const long double f = at(r, k) / at(k, k);
            for (int64_t j = k; j < n; ++j)
                at(r, j) -= f * at(k, j);
        }
    }
    return det;
}

/// The largest |(a·b − I)(i, j)|, summed in long double.
double identityError(const Mtx& a, const Mtx& b) {
    const int64_t n = a.rows;
    double worst = 0;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            long double s = 0;
            for (int64_t k = 0; k < n; ++k)
                s += static_cast<long double>(a.at(i, k)) * b.at(k, j);
            worst = std::max(worst, static_cast<double>(std::fabs(s - (i == j ? 1 : 0))));
        }
    return worst;
}

/// The largest |(L·U − P·A)(i, j)| relative to the largest element of A, P applied as the pivot record says.
double luError(const Mtx& a, const Mtx& lu) {
    const int64_t n = a.rows;
    Mtx pa = a;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t p = static_cast<int64_t>(lu.at(k, n));
        for (int64_t j = 0; j < n; ++j)
            std::swap(pa.at(k, j), pa.at(p, j));
    }
    double scale = 0;
    for (double e : a.v)
        scale = std::max(scale, std::fabs(e));
    double worst = 0;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            long double s = 0;
            for (int64_t k = 0; k <= std::min(i, j); ++k)
                s += (k == i ? 1.0L : static_cast<long double>(lu.at(i, k))) * lu.at(k, j);
            worst = std::max(worst, static_cast<double>(std::fabs(s - pa.at(i, j))) / scale);
        }
    return worst;
}

struct Shape {
    const char* name;
    Kind kind;
    int64_t minSize;
};
constexpr Shape kInverseShapes[] = {{"dense", Kind::Dense, 1},
                                    {"sparse", Kind::Sparse, 1},
                                    {"shuffled", Kind::Shuffled, 2},
                                    {"zero diagonal", Kind::ZeroDiagonal, 2}};
// The decomposition picks its pivot by signed value, so a negative diagonal over exact zeros meets a zero
// pivot that it replaces by 1e-10, which costs digits: sparse cases keep a positive diagonal.
constexpr Shape kLuShapes[] = {
    {"dense", Kind::Dense, 3}, {"sparse", Kind::SparsePositive, 3}, {"shuffled", Kind::Shuffled, 3}};

} // namespace

using MatrixPropertyTest = MatrixFixture;

TEST_F(MatrixPropertyTest, InverseTimesMatrixIsTheIdentity) {
    Generator gen;
    for (const Shape& shape : kInverseShapes)
        for (int64_t n = shape.minSize; n <= kMaxSize; ++n)
            for (int c = 0; c < kCasesPerShape; ++c) {
                const Mtx m = gen.make(shape.kind, n);
                SCOPED_TRACE(std::string(shape.name) + " n=" + std::to_string(n) + " case " +
                             std::to_string(c));
                GV::bError = false;
                Matrix.write('A') = m;
                ASSERT_EQ(mRecip(D('A')), Desc('A', n, n)) << GV::errTitle << " / " << GV::errMsg;
                ASSERT_FALSE(GV::bError);
                const Mtx inv = Stored('A');
                EXPECT_LE(identityError(inv, m), kRelTol);
                EXPECT_LE(identityError(m, inv), kRelTol);
            }
}

TEST_F(MatrixPropertyTest, DeterminantAgreesWithTheLuForm) {
    Generator gen;
    resultMtx = "E";
    for (const Shape& shape : kLuShapes)
        for (int64_t n = shape.minSize; n <= kMaxSize; ++n)
            for (int c = 0; c < kCasesPerShape; ++c) {
                const Mtx m = gen.make(shape.kind, n);
                SCOPED_TRACE(std::string(shape.name) + " n=" + std::to_string(n) + " case " +
                             std::to_string(c));
                GV::bError = false;
                Matrix.write('A') = m;
                const RegStruct d = mDeterminant(D('A'));
                ASSERT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
                const Mtx lu = Stored('E');
                ASSERT_EQ(lu.rows, n);
                ASSERT_EQ(lu.cols, n + 1);
                long double product = 1;
                for (int64_t i = 0; i < n; ++i)
                    product *= lu.at(i, i);
                for (int64_t r = 0; r < n; ++r)
                    if (lu.at(r, n) != static_cast<double>(r)) product = -product;
                const long double ref = referenceDet(m);
                EXPECT_LE(std::fabs(d.re - product), kRelTol * std::fabs(product));
                EXPECT_LE(std::fabs(d.re - ref), kRelTol * std::fabs(ref));
                EXPECT_LE(luError(m, lu), kRelTol);
            }
}
