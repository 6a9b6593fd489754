/*
 * Exercises transpose, transpose product, residual and the two norms on matrices kept in the
 * shared store. An operation gets descriptors, finds the matrices by letter and returns a
 * descriptor or a number. Transpose replaces its operand, while the product and the residual write
 * to the letter in resultMtx. Two-operand calls take Y first and X second, and a refusal returns
 * X, sets the pending error and leaves the store unchanged.
 */
#include "numeric/matrix_arith.h"

#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

constexpr const char* kResidualTitle = "ERROR: [MATRIX] 6, Residual";

class MatrixTransposeTest : public MatrixFixture {
  protected:
    // The base goes first, so that A and the RESULT letter are set in the fresh engine. A is 2 by
    // 3, not square, so swapped extents show up in the tests.
    void SetUp() override {
        MatrixFixture::SetUp();
        Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
        resultMtx = "E";
    }
};

} // namespace

TEST_F(MatrixTransposeTest, TransposeReplacesTheOperandWithFreshCounts) {
    // RESULT points at B only to show that transpose ignores it: B must still be absent
    // afterwards.
    resultMtx = "B";
    EXPECT_EQ(mTranspose(RegStruct{"mA", 7, 7}), Desc('A', 3, 2)); // stale counts are not read
    EXPECT_TRUE(Same(Stored('A'), M({{1, 4}, {2, 5}, {3, 6}})));
    EXPECT_FALSE(Matrix.contains('B'));
    EXPECT_EQ(mTranspose(D('C')), Desc('C', 0, 0)); // no matrix: an empty one, no error
    // The absent C now has an empty entry in the store, whereas Z below gets the same 0 by 0
    // answer but no entry.
    EXPECT_TRUE(Stored('C').empty());
    EXPECT_EQ(mTranspose(RegStruct{"mZ", 1, 1}), (RegStruct{"mZ", 0, 0}));
    EXPECT_FALSE(Matrix.contains('Z'));
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixTransposeTest, TransposeOfANumberIsRefused) {
    expectRefused([] { return mTranspose(Real(3)); }, Real(3), "ERROR: [ [MATRIX] 4 operation",
                  "No matrix in Stack-X.");
}

TEST_F(MatrixTransposeTest, TransposeTimesMatrix) {
    Matrix.write('B') = M({{1, 0, 0, 1}, {0, 1, 1, 0}});
    // The 3 by 2 transpose of A times the 2 by 4 B gives 3 by 4; element (0,1) is 1·0 + 4·1 = 4.
    EXPECT_EQ(mTransMult(D('A'), D('B')), Desc('E', 3, 4));
    EXPECT_TRUE(Same(Stored('E'), M({{1, 4, 4, 1}, {2, 5, 5, 2}, {3, 6, 6, 3}})));
    // RESULT = Y's letter: Aᵀ·A from the old A, which it then replaces.
    resultMtx = "A";
    // Operand and target are the same matrix here, so writing elements in place would spoil later
    // ones. Element (0,1) is 1·2 + 4·5 = 22.
    EXPECT_EQ(mTransMult(D('A'), D('A')), Desc('A', 3, 3));
    EXPECT_TRUE(Same(Stored('A'), M({{17, 22, 27}, {22, 29, 36}, {27, 36, 45}})));
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixTransposeTest, TransposeTimesMatrixRefusals) {
    // A·B would exist with this 3 by 3 B, but the transpose of A has 2 columns against B's 3 rows,
    // so a product that forgot to transpose would not be refused.
    Matrix.write('B') = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Matrix.write('E') = M({{5}});
    expectRefused([] { return mTransMult(D('A'), D('B')); }, D('B'), "ERROR: [ x ] operation",
                  "Incompatible Dimensions.");
    GV::bError = false;
    expectRefused([] { return mTransMult(Real(1), D('B')); }, D('B'), "ERROR: [MATRIX] 5, function",
                  "Improper Arguments.");
    // The next refusal expects the same two lines as the last one, so a leftover error would let
    // it pass unnoticed.
    GV::bError = false;
    expectRefused([] { return mTransMult(D('B'), Real(1)); }, Real(1), "ERROR: [MATRIX] 5, function",
                  "Improper Arguments.");
}

TEST_F(MatrixTransposeTest, ResidualSubtractsXTimesYFromResult) {
    Matrix.write('B') = M({{1}, {1}, {1}});
    Matrix.write('E') = M({{10}, {20}});
    // X stands on the left of the product: 10 − (1+2+3) = 4 and 20 − (4+5+6) = 5.
    EXPECT_EQ(mResidual(D('B'), D('A')), Desc('E', 2, 1));
    EXPECT_FALSE(GV::bError);
    EXPECT_TRUE(Same(Stored('E'), M({{4}, {5}})));
    EXPECT_EQ(GV::errTitle, kResidualTitle); // written on success too
}

TEST_F(MatrixTransposeTest, ResidualOfAGoodSolutionIsExactNotRoundingNoise) {
    // The expected residuals are the exact differences of the doubles (by rational arithmetic), rounded once.
    const double u = std::ldexp(1.0, -27);
    // In the second case each product is 1 − 2^-54, which a double rounds to 1, so rounding each
    // product would give 0. The exact sum is 2 − 2^-53, which leaves 2^-53, about 1.11e-16.
    struct Case {
        const char* name;
        Mtx x, y, result, want;
    } cases[] = {
        {"decimal system, solution 0 and 5", M({{0.1, 0.2}, {0.3, 0.4}}), M({{0}, {5}}), M({{1}, {2}}),
         M({{-5.551115123125783e-17}, {-1.1102230246251565e-16}})},
        {"products just below 1", M({{1 + u, 1 - u}}), M({{1 - u}, {1 + u}}), M({{2}}),
         M({{1.1102230246251565e-16}})},
        {"exact terms stay exact", M({{1, 2, 3}, {4, 5, 6}}), M({{1}, {1}, {1}}), M({{10}, {20}}),
         M({{4}, {5}})},
    };
    // All three matrices are written anew each time, since the residual overwrites E and the
    // extents differ between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix.write('A') = c.x;
        Matrix.write('B') = c.y;
        Matrix.write('E') = c.result;
        EXPECT_EQ(mResidual(D('B'), D('A')), Desc('E', c.want.rows, c.want.cols));
        EXPECT_TRUE(Same(Stored('E'), c.want));
    }
}

// Some cases break two rules at once to fix which is reported: the RESULT letter is checked before
// the argument types. In the case where only Y·X exists, that product would even fit E's 2 by 1.
// Changes made by setup last into later cases, so those that alter E stand at the end.
TEST_F(MatrixTransposeTest, ResidualRefusalsInTheirOrder) {
    Matrix.write('B') = M({{1}, {1}, {1}});
    Matrix.write('E') = M({{10}, {20}});
    struct Case {
        const char* name;
        RegStruct y, x;
        std::function<void()> setup;
        const char* title;
        const char* msg;
    } cases[] = {
        {"X is RESULT, Y a number", Real(1), D('E'), [] {}, kResidualTitle,
         "Result Matrix can't be an argument."},
        {"Y is RESULT", D('E'), D('A'), [] {}, kResidualTitle, "Result Matrix can't be an argument."},
        {"Y a number", Real(1), D('A'), [] {}, kResidualTitle, "Argument is not Matrix."},
        {"X a number", D('A'), Real(1), [] {}, kResidualTitle, "Argument is not Matrix."},
        {"only Y·X exists", D('A'), D('B'), [] {}, "ERROR: [ x ] operation", "Incompatible Dimensions."},
        {"RESULT absent", D('B'), D('A'), [] { Matrix.erase('E'); }, kResidualTitle,
         "Incompatible Dimensions."},
        {"RESULT of other extents", D('B'), D('A'),
         [] {
             // Two elements as before, but lying in a row: the extents must match, not just the
             // element count.
             Matrix.write('E') = M({{1, 2}});
         },
         kResidualTitle, "Incompatible Dimensions."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GV::bError = false;
        // Setup runs before expectRefused takes its copy of the store, so its own change does not
        // count as one made by the operation.
        c.setup();
        expectRefused([&] { return mResidual(c.y, c.x); }, c.x, c.title, c.msg);
    }
}

TEST_F(MatrixTransposeTest, ErrorPendingBeforeDoesNotStopTransposeProductOrResidual) {
    // Unlike × and ÷ of matrices, MATRIX 5 and 6 fail on the extents alone; the caller discards what they
    // return while the earlier error is pending, but the RESULT matrix is theirs all the same.
    Matrix.write('B') = M({{1, 0, 0, 1}, {0, 1, 1, 0}});
    GV::SetError("earlier", "pending");
    EXPECT_EQ(mTransMult(D('A'), D('B')), Desc('E', 3, 4));
    EXPECT_TRUE(Same(Stored('E'), M({{1, 4, 4, 1}, {2, 5, 5, 2}, {3, 6, 6, 3}})));
    EXPECT_TRUE(PendingError("earlier", "pending"));

    // The product left a 3 by 4 matrix in E, so both operands of the residual need fitting extents
    // again.
    Matrix.write('B') = M({{1}, {1}, {1}});
    Matrix.write('E') = M({{10}, {20}});
    EXPECT_EQ(mResidual(D('B'), D('A')), Desc('E', 2, 1));
    EXPECT_TRUE(Same(Stored('E'), M({{4}, {5}})));
    // Success writes the title but not the message, so the residual's title now stands beside the
    // earlier message.
    EXPECT_TRUE(PendingError(kResidualTitle, "pending"));
}

TEST_F(MatrixTransposeTest, Norms) {
    Matrix.write('B') = M({{1, -2}, {-3, 0.5}});
    Matrix.write('C') = M({{3, 4}});
    // The largest sum of magnitudes along a row: 1 + 2 = 3 against 3 + 0.5 = 3.5. Summing down the
    // columns would give 4.
    EXPECT_EQ(mRowNorm(D('B')), Real(3.5));
    EXPECT_EQ(mFrobenius(D('C')), Real(5));
    // D has no matrix, which counts as norm 0 and not as an error.
    EXPECT_EQ(mRowNorm(D('D')), Real(0));
    EXPECT_EQ(mFrobenius(D('D')), Real(0));
    // Squares are not scaled: an element whose square overflows gives an infinite norm.
    Matrix.write('C') = M({{1e200}});
    EXPECT_EQ(mFrobenius(D('C')).re, INFINITY);
    EXPECT_EQ(prgLine, 0);
    EXPECT_FALSE(GV::bError);
}

// The step a norm of a number skips is the MATRIX key's: the norm itself leaves the program line alone.
TEST_F(MatrixTransposeTest, NormOfANumberIsItsModulus) {
    using NormFn = RegStruct (*)(const RegStruct&);
    for (NormFn norm : {&mRowNorm, &mFrobenius}) {
        // Starts from a line other than 0, so that both a step and a reset would show.
        prgLine = 12;
        bFlag[8] = false;
        EXPECT_EQ(norm(Real(-3)), Real(3));
        // With flag 8 set the imaginary part counts too: the root of 9 + 16 is 5.
        bFlag[8] = true;
        EXPECT_EQ(norm(RegStruct{"c", 3, 4}), Real(5));
        EXPECT_EQ(prgLine, 12);
    }
    EXPECT_FALSE(GV::bError);
}
