#include "numeric/matrix_arith.h"

#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

constexpr const char* kInvTitle = "ERROR: [ 1/x ] operation.";

class MatrixInverseTest : public MatrixFixture {
  protected:
    void SetUp() override {
        MatrixFixture::SetUp();
        resultMtx = "E";
        Matrix.write('E') = M({{42}}); // a RESULT matrix that failures must leave alone
    }
    /// 1/x of m, stored as A: the RESULT matrix after a success.
    Mtx invert(const Mtx& m) {
        Matrix.write('A') = m;
        const RegStruct r = mRecip(D('A'));
        EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
        EXPECT_EQ(r, Desc('E', m.rows, m.cols));
        return Stored('E');
    }
};

} // namespace

TEST_F(MatrixInverseTest, InverseByDiagonalPivots) {
    EXPECT_TRUE(Near(invert(M({{2, 1}, {1, 3}})), M({{0.6, -0.2}, {-0.2, 0.4}})));
    EXPECT_TRUE(Same(invert(M({{4}})), M({{0.25}})));
    // The pivot column is negated first, so its zeros come out negative.
    EXPECT_TRUE(Same(invert(M({{2, 0}, {0, 4}})), M({{0.5, -0.0}, {-0.0, 0.25}})));
}

TEST_F(MatrixInverseTest, ZeroPivotsAreDeferredAndRetriedLatestFirst) {
    EXPECT_TRUE(Near(invert(M({{0, 2, 3}, {4, 5, 6}, {7, 8, 10}})),
                     M({{-0.4, -0.8, 0.6}, {-0.4, 4.2, -2.4}, {0.6, -2.8, 1.6}}),
                     32)); // the deferred order loses a few more bits than a plain elimination
    EXPECT_TRUE(Near(invert(M({{0, 3, 2, 1}, {0, 0, -1, 0}, {1, 1, 3, 2}, {3, -1, 1, 0}})),
                     M({{1.0 / 7, 3.0 / 7, -1.0 / 14, 5.0 / 14},
                        {3.0 / 7, 2.0 / 7, -3.0 / 14, 1.0 / 14},
                        {0, -1, 0, 0},
                        {-2.0 / 7, 8.0 / 7, 9.0 / 14, -3.0 / 14}})));
}

TEST_F(MatrixInverseTest, NearlySingularMatrixIsInvertedWithoutComplaint) {
    const Mtx inv = invert(M({{1, 2}, {2, 4.000000001}}));
    const double want[] = {4e9, -2e9, -2e9, 1e9};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(inv.v[i], want[i], 1e-6 * std::fabs(want[i])) << "element " << i;
}

TEST_F(MatrixInverseTest, MatrixNeedingARowExchangeIsInverted) {
    struct Case {
        const char* name;
        Mtx m, inverse;
    } cases[] = {
        {"swap", M({{0, 1}, {1, 0}}), M({{0, 1}, {1, 0}})},
        {"anti-diagonal", M({{0, 2}, {3, 0}}), M({{0, 1.0 / 3}, {0.5, 0}})},
        {"cycle", M({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}), M({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}})},
        {"dense", M({{0, 1, 2}, {1, 0, 3}, {4, -3, 8}}), M({{-4.5, 7, -1.5}, {-2, 4, -1}, {1.5, -2, 0.5}})},
        {"4x4", M({{0, 0, 1, 0}, {0, 0, 0, 2}, {3, 0, 0, 0}, {0, 4, 0, 0}}),
         M({{0, 0, 1.0 / 3, 0}, {0, 0, 0, 0.25}, {1, 0, 0, 0}, {0, 0.5, 0, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(invert(c.m), c.inverse));
    }
    // Division by such a matrix goes through the same inverse: inverse(X)·Y.
    Matrix.write('A') = M({{0, 1}, {1, 0}});
    Matrix.write('B') = M({{1, 2}, {3, 4}});
    EXPECT_EQ(mDiv(D('B'), D('A')), Desc('E', 2, 2));
    EXPECT_TRUE(Near(Stored('E'), M({{3, 4}, {1, 2}})));
}

TEST_F(MatrixInverseTest, PivotLeftAsRoundingNoiseIsNotDividedBy) {
    // Exact elimination on the diagonal meets a zero pivot here; in doubles it is 2.2E-16, and dividing by it
    // gives an "inverse" that is off by more than 1, although every true inverse entry is at most 0.5.
    const Mtx a = M({{3, -2, 0, 0}, {-2, 0, -2, 0}, {2, -2, -1, 2}, {-1, 2, -3, 2}});
    const Mtx inv = invert(a);
    ASSERT_FALSE(GV::bError);
    EXPECT_TRUE(Near(mFn_Mult(inv, a), M({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}})));
}

TEST_F(MatrixInverseTest, BadlyScaledMatricesAreInverted) {
    struct Case {
        const char* name;
        Mtx m, inverse;
    } cases[] = {
        {"diagonal", M({{1e-7, 0}, {0, 1e9}}), M({{1e7, 0}, {0, 1e-9}})},
        {"tiny pivot", M({{1e-20, 0}, {0, 1}}), M({{1e20, 0}, {0, 1}})},
        {"tiny after exchange", M({{0, 1e-20}, {1, 0}}), M({{0, 1}, {1e20, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(invert(c.m), c.inverse));
    }
}

TEST_F(MatrixInverseTest, SingularMatrixIsRefused) {
    struct Case {
        const char* name;
        Mtx m;
    } cases[] = {
        {"rank 1", M({{1, 2}, {2, 4}})},
        {"1..9", M({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})}, // no exact zero once rows are exchanged
        {"zeros", M({{0, 0}, {0, 0}})},
        {"equal columns", M({{0, 1, 1}, {1, 0, 0}, {2, 3, 3}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GV::bError = false;
        Matrix.write('A') = c.m;
        expectRefused([] { return mRecip(D('A')); }, D('A'), kInvTitle, "Singular Matrix.");
        GV::bError = false;
        Matrix.write('B') = Mtx(c.m.rows, 1, 1.0); // a Y that fits, so that only the inverse can fail
        expectRefused([] { return mDiv(D('B'), D('A')); }, D('A'), kInvTitle, "Singular Matrix.");
        GV::bError = false;
        expectRefused([] { return mDiv(Real(2), D('A')); }, D('A'), kInvTitle, "Singular Matrix.");
    }
}

TEST_F(MatrixInverseTest, OneByOneZeroIsRefusedWithTheInverseTitle) {
    Matrix.write('A') = M({{0}});
    GV::errTitle = "stale";
    expectRefused([] { return mRecip(D('A')); }, D('A'), kInvTitle, "Division by 0.0");
    GV::bError = false;
    expectRefused([] { return mDiv(D('A'), D('A')); }, D('A'), kInvTitle, "Division by 0.0");
}

TEST_F(MatrixInverseTest, NonSquareOrIncompatibleOperandsAreRefused) {
    Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
    Matrix.write('B') = M({{1, 2}, {3, 4}});
    Matrix.write('C') = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    expectRefused([] { return mRecip(D('A')); }, D('A'), kInvTitle, "Not a Square Matrix.");
    GV::bError = false;
    expectRefused([] { return mDiv(D('B'), D('A')); }, D('A'), kInvTitle, "Not a Square Matrix.");
    GV::bError = false;
    expectRefused([] { return mDiv(Real(1), D('A')); }, D('A'), kInvTitle, "Not a Square Matrix.");
    GV::bError = false;
    // inverse(X)·Y does not fit: the product's lines, not the division's.
    expectRefused([] { return mDiv(D('B'), D('C')); }, D('C'), "ERROR: [ x ] operation",
                  "Incompatible Dimensions.");
    GV::bError = false;
    // Dividing by a letter without a matrix inverts a 0 by 0 matrix, which fits no Y with elements.
    expectRefused([] { return mDiv(D('B'), D('D')); }, D('D'), "ERROR: [ x ] operation",
                  "Incompatible Dimensions.");
}

TEST_F(MatrixInverseTest, InverseOfALetterWithoutAMatrixIsEmpty) {
    EXPECT_EQ(mRecip(D('D')), Desc('E', 0, 0));
    EXPECT_FALSE(GV::bError);
    EXPECT_TRUE(Stored('E').empty());
}

TEST_F(MatrixInverseTest, DivisionSolvesFromTheLeft) {
    Matrix.write('A') = M({{2, 0}, {0, 4}});
    Matrix.write('B') = M({{2, 4}, {8, 12}});
    EXPECT_EQ(mDiv(D('B'), D('A')), Desc('E', 2, 2));
    EXPECT_TRUE(Same(Stored('E'), M({{1, 2}, {2, 3}})));
    EXPECT_EQ(mDiv(Real(5), D('A')), Desc('E', 2, 2));
    EXPECT_TRUE(Same(Stored('E'), M({{2.5, -0.0}, {-0.0, 1.25}})));
    Matrix.write('B') = M({{2, 4}});
    EXPECT_EQ(mDiv(D('B'), Real(2)), Desc('E', 1, 2));
    EXPECT_TRUE(Same(Stored('E'), M({{1, 2}})));
    // With RESULT = X's letter the inverse is taken from the old X.
    resultMtx = "A";
    EXPECT_EQ(mRecip(D('A')), Desc('A', 2, 2));
    EXPECT_TRUE(Same(Stored('A'), M({{0.5, -0.0}, {-0.0, 0.25}})));
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixInverseTest, MatrixDividedByAZeroNumberIsRefused) {
    Matrix.write('B') = M({{2, 4}});
    bFlag[8] = true;
    for (const RegStruct& x : {Real(0), Real(-0.0), RegStruct{"c", 0, 3}}) {
        SCOPED_TRACE("im " + std::to_string(x.im));
        GV::bError = false;
        expectRefused([&] { return mDiv(D('B'), x); }, x, "ERROR: [ ÷ ] operation", "Division by 0.");
    }
}

namespace {

/// The inverse in extended precision by Gauss-Jordan with partial pivoting: an independent reference for
/// matrices whose double inverse can only be right to a few digits.
std::vector<long double> referenceInverse(const Mtx& m) {
    const int64_t n = m.rows;
    std::vector<long double> a(static_cast<size_t>(n * 2 * n), 0.0L);
    const auto at = [&](int64_t i, int64_t j) -> long double& {
        return a[static_cast<size_t>(i * 2 * n + j)];
    };
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j)
            at(i, j) = m.at(i, j);
        at(i, n + i) = 1.0L;
    }
    for (int64_t k = 0; k < n; ++k) {
        int64_t p = k;
        for (int64_t r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(p, k))) p = r;
        for (int64_t j = 0; j < 2 * n; ++j)
            std::swap(at(k, j), at(p, j));
        const long double pivot = at(k, k);
        for (int64_t j = 0; j < 2 * n; ++j)
            at(k, j) /= pivot;
        for (int64_t i = 0; i < n; ++i) {
            if (i == k) continue;
            const long double f = at(i, k);
            for (int64_t j = 0; j < 2 * n; ++j)
                at(i, j) -= f * at(k, j);
        }
    }
    std::vector<long double> inv(static_cast<size_t>(n * n));
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j)
            inv[static_cast<size_t>(i * n + j)] = at(i, n + j);
    return inv;
}

} // namespace

TEST_F(MatrixInverseTest, IllConditionedMatricesAreInvertedToTheDigitsTheirConditionAllows) {
    // Two rows 1E-12 apart in an otherwise well-behaved 8 × 8 matrix.
    Mtx rowsApart(8, 8);
    for (int64_t i = 0; i < 8; ++i)
        for (int64_t j = 0; j < 8; ++j)
            rowsApart.at(i, j) = i == j ? 4.0 : 1.0 / static_cast<double>(1 + std::abs(i - j));
    for (int64_t j = 0; j < 8; ++j)
        rowsApart.at(7, j) = rowsApart.at(6, j);
    rowsApart.at(7, 7) = rowsApart.at(7, 7) + 1e-12;
    struct Case {
        const char* name;
        Mtx m;
        double relTol; // about the condition number times the rounding of a double
    } cases[] = {
        {"1..9 with 9.000000000001", M({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.000000000001}}), 1e-2},
        {"1..9 with 9.00000000000001", M({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.00000000000001}}), 0.5},
        {"8 x 8, two rows 1E-12 apart", rowsApart, 1e-2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mtx inv = invert(c.m);
        const std::vector<long double> want = referenceInverse(c.m);
        long double scale = 0;
        for (long double w : want)
            scale = std::max(scale, std::fabs(w));
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_LE(std::fabs(inv.v[i] - want[i]), c.relTol * scale) << "element " << i;
    }
}
