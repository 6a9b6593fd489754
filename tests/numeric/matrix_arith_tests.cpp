/*
 * Tests matrix arithmetic on operands that are either plain numbers or descriptors naming a stored
 * matrix by letter. An operation looks up the matrices, writes its result under the letter in
 * resultMtx and returns a descriptor with the new extents; negation instead changes its operand in
 * place. Two plain numbers bypass the matrix store altogether. Refusals leave a title and message
 * in the global error state, which must be cleared before the next independent check. The cases
 * also cover empty operands, results that overwrite an operand, and the size limit.
 */
#include "numeric/matrix_arith.h"

#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <cmath>
#include <functional>
#include <string>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

using BinaryOp = std::function<RegStruct(const RegStruct&, const RegStruct&)>;

// Each test starts with B equal to ten times A and results going to C, so an element shows its
// origin: 11 is 1 + 10 and −9 is 1 − 10.
class MatrixArithTest : public MatrixFixture {
  protected:
    void SetUp() override {
        MatrixFixture::SetUp();
        Matrix.write('A') = M({{1, 2}, {3, 4}});
        Matrix.write('B') = M({{10, 20}, {30, 40}});
        resultMtx = "C";
    }
};

} // namespace

// ---- + and − ----

TEST_F(MatrixArithTest, AddAndSubtractMatricesAndNumbers) {
    // Operands are passed as y, then x, and the result is y op x, so 10−A begins with 10 − 1 = 9.
    // A complex number contributes its real part alone: A+(10+5i) equals A+10.
    struct Case {
        const char* name;
        BinaryOp op;
        RegStruct y, x;
        Mtx want;
    } cases[] = {
        {"A+B", mAdd, D('A'), D('B'), M({{11, 22}, {33, 44}})},
        {"A-B", mDif, D('A'), D('B'), M({{-9, -18}, {-27, -36}})},
        {"10-A", mDif, Real(10), D('A'), M({{9, 8}, {7, 6}})},
        {"A-10", mDif, D('A'), Real(10), M({{-9, -8}, {-7, -6}})},
        {"10+A", mAdd, Real(10), D('A'), M({{11, 12}, {13, 14}})},
        {"A+10", mAdd, D('A'), Real(10), M({{11, 12}, {13, 14}})},
        {"A+(10+5i)", mAdd, D('A'), RegStruct{"c", 10, 5}, M({{11, 12}, {13, 14}})},
    };
    // Both settings of the flag must give the same matrices.
    for (bool complexMode : {false, true}) {
        bFlag[8] = complexMode;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (complexMode ? " complex mode" : ""));
            // Removes the previous case's result, which could otherwise pass for this one's.
            Matrix.erase('C');
            EXPECT_EQ(c.op(c.y, c.x), Desc('C', 2, 2));
            EXPECT_FALSE(GV::bError);
            EXPECT_TRUE(Same(Stored('C'), c.want));
        }
    }
    EXPECT_TRUE(Same(Stored('A'), M({{1, 2}, {3, 4}}))); // operands untouched
}

TEST_F(MatrixArithTest, AddOrSubtractOfDifferentExtentsIsRefused) {
    Matrix.write('C') = M({{5}});
    // A is 2 by 2 and D is 2 by 3, so equal row counts are not enough.
    Matrix.write('D') = M({{1, 2, 3}, {4, 5, 6}});
    expectRefused([] { return mAdd(D('A'), D('D')); }, D('D'), "ERROR: [ + ] operation",
                  "Different operands Dimensions.");
    GV::bError = false;
    expectRefused([] { return mDif(D('D'), D('A')); }, D('A'), "ERROR: [ - ] operation",
                  "Different operands Dimensions.");
    GV::bError = false;
    // A letter without a matrix is a 0 by 0 matrix, which differs from every matrix with elements.
    expectRefused([] { return mAdd(D('E'), D('A')); }, D('A'), "ERROR: [ + ] operation",
                  "Different operands Dimensions.");
}

TEST_F(MatrixArithTest, EmptyOperandsGiveAnEmptyResult) {
    // C is filled beforehand so that an empty C afterwards can only come from the call. An empty
    // result is a success and replaces what was there.
    Matrix.write('C') = M({{5}});
    EXPECT_EQ(mAdd(D('D'), D('E')), Desc('C', 0, 0));
    EXPECT_TRUE(Stored('C').empty());
    Matrix.write('C') = M({{5}});
    EXPECT_EQ(mDif(Real(3), D('E')), Desc('C', 0, 0));
    EXPECT_TRUE(Stored('C').empty());
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixArithTest, ResultMayBeAnOperand) {
    // Reading and writing the same letter must not mix old and new elements: A + A gives 2, 4, 6,
    // 8, and A − A then gives zeros.
    resultMtx = "A";
    EXPECT_EQ(mAdd(D('A'), D('A')), Desc('A', 2, 2));
    EXPECT_TRUE(Same(Stored('A'), M({{2, 4}, {6, 8}})));
    EXPECT_EQ(mDif(D('A'), D('A')), Desc('A', 2, 2));
    EXPECT_TRUE(Same(Stored('A'), M({{0, 0}, {0, 0}})));
    // The result replaces A whole, whatever its extents were.
    Matrix.write('B') = M({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(mAdd(D('B'), Real(1)), Desc('A', 2, 3));
    EXPECT_TRUE(Same(Stored('A'), M({{2, 3, 4}, {5, 6, 7}})));
}

TEST_F(MatrixArithTest, TwoNumbersGoToTheComplexRoutines) {
    // A copy of the whole store, compared at the end to show that number-only operations create or
    // change no matrix.
    const auto before = Matrix;
    EXPECT_EQ(mAdd(Real(2), Real(3)), Real(5));
    EXPECT_EQ(mDif(Real(2), Real(3)), Real(-1));
    EXPECT_EQ(mMult(Real(2), Real(3)), Real(6));
    EXPECT_EQ(mDiv(Real(3), Real(2)), Real(1.5));
    EXPECT_EQ(mRecip(Real(4)), Real(0.25));
    EXPECT_EQ(Matrix, before);
}

// The result letter C keeps its 7, since negation writes to the operand's own letter. A zero
// element becomes −0.0.
TEST_F(MatrixArithTest, NegateInPlaceLeavesResultAlone) {
    Matrix.write('A') = M({{1, -2}, {0, 4}});
    Matrix.write('C') = M({{7}});
    EXPECT_EQ(mChs(D('A')), D('A'));
    EXPECT_TRUE(Same(Stored('A'), M({{-1, 2}, {-0.0, -4}})));
    EXPECT_TRUE(Same(Stored('C'), M({{7}})));
    EXPECT_EQ(mChs(D('E')), D('E')); // no matrix: stays empty, no error
    EXPECT_TRUE(mFn_GetMtx(D('E')).empty());
    // Z has no matrix here; the descriptor comes back as given and no entry for Z may appear.
    EXPECT_EQ(mChs(RegStruct{"mZ", 1, 1}), (RegStruct{"mZ", 1, 1}));
    EXPECT_FALSE(Matrix.contains('Z'));
    EXPECT_FALSE(GV::bError);
}

// ---- × ----

TEST_F(MatrixArithTest, MultiplyMatrices) {
    Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
    Matrix.write('B') = M({{1, 0}, {0, 1}, {1, 1}});
    // The first row gives 1·1 + 2·0 + 3·1 = 4 and 1·0 + 2·1 + 3·1 = 5. Y has as many columns as X
    // has rows.
    EXPECT_EQ(mMult(D('A'), D('B')), Desc('C', 2, 2));
    EXPECT_TRUE(Same(Stored('C'), M({{4, 5}, {10, 11}})));
    // With RESULT = Y's letter the product is made from the old Y before it is replaced.
    resultMtx = "A";
    EXPECT_EQ(mMult(D('A'), D('B')), Desc('A', 2, 2));
    EXPECT_TRUE(Same(Stored('A'), M({{4, 5}, {10, 11}})));
}

TEST_F(MatrixArithTest, MultiplyByANumberUsesItsRealPart) {
    bFlag[8] = true;
    Matrix.write('D') = M({{1}});
    // The imaginary part is ignored even in complex mode, on either side: 3+4i times 1 stores 3,
    // and A times −2+9i is A times −2.
    EXPECT_EQ(mMult(RegStruct{"c", 3, 4}, D('D')), Desc('C', 1, 1));
    EXPECT_TRUE(Same(Stored('C'), M({{3}})));
    EXPECT_EQ(mMult(D('A'), RegStruct{"c", -2, 9}), Desc('C', 2, 2));
    EXPECT_TRUE(Same(Stored('C'), M({{-2, -4}, {-6, -8}})));
}

TEST_F(MatrixArithTest, MultiplyOfIncompatibleMatricesIsRefused) {
    Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
    Matrix.write('C') = M({{5}});
    // Both operands are 2 by 3, so three columns meet two rows.
    expectRefused([] { return mMult(D('A'), D('A')); }, D('A'), "ERROR: [ x ] operation",
                  "Incompatible Dimensions.");
}

TEST_F(MatrixArithTest, ErrorPendingBeforeAMatrixProductStopsIt) {
    // The flag is deliberately left set across all three calls. The operands are valid, so only
    // the pending error can stop them, and its title and message must survive.
    GV::SetError("earlier", "pending");
    expectRefused([] { return mMult(D('A'), D('B')); }, D('B'), "earlier", "pending");
    expectRefused([] { return mDiv(D('A'), D('B')); }, D('B'), "earlier", "pending");
    expectRefused([] { return mRecip(D('B')); }, D('B'), "earlier", "pending");
}

TEST_F(MatrixArithTest, ProductBeyondTheElementLimitIsRefused) {
    // The limit applies to the product, not the operands: 1001 · 1000 = 1,001,000 elements are
    // refused, while 1000 · 1000 = 1,000,000 below are accepted.
    Matrix.write('D') = Mtx(1001, 1, 1.0);
    Matrix.write('E') = Mtx(1, 1000, 2.0);
    expectRefused([] { return mMult(D('D'), D('E')); }, D('E'), "ERROR: [ x ] operation",
                  "Matrix too large.");
    GV::bError = false;
    Matrix.write('D') = Mtx(1, 1001, 1.0); // Dᵀ·E would be 1001 by 1000
    expectRefused([] { return mTransMult(D('D'), D('E')); }, D('E'), "ERROR: [ x ] operation",
                  "Matrix too large.");
    GV::bError = false;
    Matrix.write('D') = Mtx(1000, 1, 1.0); // exactly the limit
    EXPECT_EQ(mMult(D('D'), D('E')), Desc('C', 1000, 1000));
    EXPECT_FALSE(GV::bError);
    // The last element, counted from zero, is 1 · 2 = 2.
    EXPECT_EQ(Stored('C').at(999, 999), 2);
}
