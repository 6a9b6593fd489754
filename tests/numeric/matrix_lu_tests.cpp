#include "numeric/matrix_lu.h"

#include "dispatch/calculator_reset.h"
#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <cmath>
#include <string>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

class MatrixLuTest : public MatrixFixture {
  protected:
    void SetUp() override {
        MatrixFixture::SetUp();
        resultMtx = "E";
    }
    /// MATRIX 9 on m stored as A: the determinant, checked to be a real value.
    double det(const Mtx& m) {
        Matrix.write('A') = m;
        const RegStruct d = mDeterminant(D('A'));
        EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
        EXPECT_EQ(d.Ty, "r");
        EXPECT_EQ(d.im, 0);
        return d.re;
    }
};

} // namespace

TEST_F(MatrixLuTest, DeterminantAndLuFormWithRowExchanges) {
    EXPECT_NEAR(det(M({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}})), -3, 1e-14);
    // Step 0 takes row 2 (7 > 1, the last greater one), step 1 row 2 again.
    EXPECT_TRUE(
        Near(Stored('E'), M({{7, 8, 10, 2}, {1.0 / 7, 6.0 / 7, 11.0 / 7, 2}, {4.0 / 7, 0.5, -0.5, 2}})));
    EXPECT_TRUE(Same(Stored('A'), M({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}))); // the operand is read as a copy
}

TEST_F(MatrixLuTest, PivotIsTheLastGreaterElementBySignedValue) {
    // Row 1 (5 > 2) is passed over for row 2 (3 > 2), although 5 is the largest.
    det(M({{2, 1, 1}, {5, 1, 2}, {3, 4, 1}}));
    const Mtx lu = Stored('E');
    EXPECT_EQ(lu.at(0, 3), 2);
    EXPECT_EQ(lu.at(0, 0), 3);
    // −1 is not greater than 0: row 0 keeps its zero pivot, which becomes 1e-10.
    EXPECT_NEAR(det(M({{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}})), 1, 1e-15);
    EXPECT_EQ(Stored('E').at(0, 0), 1e-10);
    EXPECT_EQ(Stored('E').at(0, 3), 0);
}

TEST_F(MatrixLuTest, SingularMatrices) {
    EXPECT_EQ(det(M({{2, 0, 1}, {1, 3, 2}, {1, 1, 1}})), 0); // exact: the last pivot is 0
    const Mtx lu = Stored('E');
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(lu.at(r, 3), r) << "pivot record of row " << r;
    // A zero column: the LU form's pivot becomes 1e-10, but the value comes from an elimination by magnitude,
    // which finds the column empty: exactly 0, not the -2e-10 that the raised pivot would give.
    EXPECT_EQ(det(M({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}})), 0);
    EXPECT_EQ(Stored('E').at(0, 0), 1e-10);
    const double d = det(M({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    EXPECT_NE(d, 0);
    EXPECT_LT(std::fabs(d), 1e-14);
}

// Ending entry after a refusal is the MATRIX key's: the decomposition leaves entry as it is.
TEST_F(MatrixLuTest, ImproperOperandsAreRefused) {
    struct Case {
        const char* name;
        RegStruct x;
        Mtx a;
    } cases[] = {
        {"2x2", D('A'), M({{1, 2}, {3, 4}})},
        {"3x4", D('A'), M({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}})},
        {"1x1", D('A'), M({{5}})},
        {"number", Real(5), M({{5}})},
        {"no matrix", D('B'), M({{5}})},
        {"letter outside A to E", RegStruct{"mZ", 3, 3}, M({{5}})},
    };
    Matrix.write('Z') = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GV::bError = false;
        Matrix.write('A') = c.a;
        Matrix.write('E') = M({{42}});
        bEdit = true;
        bLift = false;
        expectRefused([&] { return mDeterminant(c.x); }, c.x, "ERROR: [MATRIX] 9, function",
                      "Improper Matrix Argument.");
        EXPECT_TRUE(bEdit);
        EXPECT_FALSE(bLift);
    }
}

TEST_F(MatrixLuTest, ResultMayBeTheOperand) {
    resultMtx = "A";
    det(M({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}));
    EXPECT_EQ(Stored('A').rows, 3);
    EXPECT_EQ(Stored('A').cols, 4);
}

TEST_F(MatrixLuTest, ErrorPendingBeforeTheDecompositionIsKept) {
    // Its zero pivot makes the elimination divide by 0 and clear the flag as it goes.
    const Mtx zeroPivot = M({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}});
    GV::SetError("ERROR: earlier", "Still pending.");
    const Mtx lu = mFn_LU(zeroPivot);
    EXPECT_TRUE(PendingError("ERROR: earlier", "Still pending."));
    EXPECT_EQ(lu.cols, 4);
    // So MATRIX 9 after an unshown error stores nothing and returns X.
    Matrix.write('A') = zeroPivot;
    Matrix.write('E') = M({{42}});
    expectRefused([] { return mDeterminant(D('A')); }, D('A'), "ERROR: earlier", "Still pending.");
    // Without an earlier error the fields come out as they went in: no stray division message.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    GV::errTitle = "title";
    mFn_LU(zeroPivot);
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(GV::errTitle, "title");
    EXPECT_EQ(GV::errMsg, "");
}

TEST_F(MatrixLuTest, LuFormBeyondTheElementLimitIsRefused) {
    // 1000 by 1000 is the largest matrix; its LU form would have 1000 more elements.
    const Mtx a(1000, 1000, 1.0);
    EXPECT_TRUE(Same(mFn_LU(a), a));
    EXPECT_TRUE(PendingError("ERROR: [MATRIX] 9, function", "Matrix too large."));
}

TEST_F(MatrixLuTest, DeterminantIsAsExactAsDoublesAllow) {
    // Each value is the exact determinant (by cofactor expansion); the signed pivot choice meets a zero or a
    // small pivot in every one of them.
    const auto pascal = [](int n) {
        Mtx m(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m.at(i, j) = std::round(std::tgamma(i + j + 1) / (std::tgamma(i + 1) * std::tgamma(j + 1)));
        return m;
    };
    struct Case {
        const char* name;
        Mtx m;
        double want;
    } cases[] = {
        {"zero pivot, -90", M({{-2, 1, 0, -3}, {3, -3, 3, -1}, {0, 1, -3, 0}, {0, -3, 0, -3}}), -90},
        {"unit lower times upper", M({{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), -1},
        {"2 3 1 / 1 2 1 / 1 1 1", M({{2, 3, 1}, {1, 2, 1}, {1, 1, 1}}), 1},
        {"Pascal 5", pascal(5), 1},
        {"Pascal 6", pascal(6), 1},
        {"rows reversed", M({{7, 3, 1}, {5, 1, 0}, {1, 0, 0}}), -1},
        {"Wilson", M({{5, 7, 6, 5}, {7, 10, 8, 7}, {6, 8, 10, 9}, {5, 7, 9, 10}}), 1},
        {"not whole numbers", M({{0, 0.5, 0.25}, {0.5, 0, 0.5}, {0.25, 0.5, 0}}), 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(det(c.m), c.want, 1e-15 * std::fabs(c.want));
    }
    // The stored LU form is still the one the signed choice gives: the zero pivot raised to 1e-10.
    det(M({{-2, 1, 0, -3}, {3, -3, 3, -1}, {0, 1, -3, 0}, {0, -3, 0, -3}}));
    EXPECT_EQ(Stored('E').at(0, 4), 3);
    EXPECT_EQ(Stored('E').at(0, 0), 1e-10);
}
