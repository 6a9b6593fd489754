/*
 * Tests the conversions between three ways of storing a complex matrix in real elements: real part
 * above imaginary part, a doubled block form, and real and imaginary columns side by side. Each
 * conversion rewrites the matrix its descriptor names, so the tests load B, convert, and read B
 * back. Conversions are paired with their inverses to show that nothing is lost. Unsuitable shapes
 * are refused with a title specific to the operation.
 */
#include "numeric/matrix_complex.h"

#include "numeric/matrix_store.h"
#include "tests/numeric/matrix_test_support.h"

#include <string>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

namespace {

using Transform = RegStruct (*)(const RegStruct&);

class MatrixComplexTest : public MatrixFixture {
  protected:
    void SetUp() override {
        MatrixFixture::SetUp();
        resultMtx = "E"; // the transforms work in place: RESULT plays no part
    }
    /// Applies t to m stored as B and returns B afterwards, checking the returned counts.
    Mtx apply(Transform t, const Mtx& m) {
        Matrix.write('B') = m;
        // The descriptor carries 0 by 0 on purpose: the conversion has to take the extents from
        // the stored matrix and return the new ones.
        const RegStruct r = t(RegStruct{"mB", 0, 0});
        EXPECT_FALSE(GV::bError) << GV::errTitle << " / " << GV::errMsg;
        const Mtx out = Stored('B');
        EXPECT_EQ(r, Desc('B', out.rows, out.cols));
        EXPECT_FALSE(Matrix.contains('E'));
        return out;
    }
};

} // namespace

TEST_F(MatrixComplexTest, PartitionedToBlockAndBack) {
    // The upper half X = {1, 2; 3, 4} is real and the lower half Y = {5, 6; 7, 8} imaginary. The
    // block form is X, −Y above Y, X, so its left half is the original matrix, which is all the
    // way back needs.
    const Mtx zp = M({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    const Mtx zn = apply(mZpToZn, zp);
    EXPECT_TRUE(Same(zn, M({{1, 2, -5, -6}, {3, 4, -7, -8}, {5, 6, 1, 2}, {7, 8, 3, 4}})));
    EXPECT_TRUE(Same(apply(mZnToZp, zn), zp));
    // The right half is dropped unread.
    EXPECT_TRUE(Same(apply(mZnToZp, M({{1, 99}, {3, -7}})), M({{1}, {3}})));
    // Each MATRIX 2 doubles the element count.
    EXPECT_EQ(apply(mZpToZn, Mtx(10, 10, 1.0)).cols, 20);
}

TEST_F(MatrixComplexTest, SideBySideToPartitionedAndBack) {
    // One row holding 1+2i and 3+4i becomes the real row 1, 3 above the imaginary row 2, 4.
    EXPECT_TRUE(Same(apply(mZcToZp, M({{1, 2, 3, 4}})), M({{1, 3}, {2, 4}})));
    const Mtx zc = M({{1, 2}, {3, 4}, {5, 6}});
    const Mtx zp = apply(mZcToZp, zc);
    EXPECT_TRUE(Same(zp, M({{1}, {3}, {5}, {2}, {4}, {6}})));
    EXPECT_TRUE(Same(apply(mZpToZc, zp), zc));
    EXPECT_TRUE(Same(apply(mZpToZc, M({{1, 3}, {2, 4}})), M({{1, 2, 3, 4}})));
}

// Side-by-side input needs an even column count and partitioned input an even row count; MATRIX 2
// and 3 also refuse odd column counts. Zero is even, yet empty matrices are refused too. Where the
// operand is C, B holds a valid matrix, so the refusal comes from C having none.
TEST_F(MatrixComplexTest, InconsistentDimensionsAreRefused) {
    const char* kZn = "ERROR: [MATRIX] 2, Complex transformation";
    const char* kZp = "ERROR: [MATRIX] 3, Complex transformation";
    const char* kPyx = "ERROR: [Py,x] Matrix transformation";
    const char* kCyx = "ERROR: [Cy,x] Matrix transformation";
    struct Case {
        const char* name;
        Transform t;
        RegStruct x;
        Mtx b;
        const char* title;
    } cases[] = {
        {"MATRIX 2 on 2x1", mZpToZn, D('B'), M({{1}, {2}}), kZn},
        {"MATRIX 2 on 2x3", mZpToZn, D('B'), Mtx(2, 3), kZn},
        {"MATRIX 2 on a number", mZpToZn, Real(2), Mtx(2, 2), kZn},
        {"MATRIX 2 on no matrix", mZpToZn, D('C'), Mtx(2, 2), kZn},
        {"MATRIX 3 on 3x2", mZnToZp, D('B'), Mtx(3, 2), kZp},
        {"MATRIX 3 on 2x1", mZnToZp, D('B'), Mtx(2, 1), kZp},
        {"MATRIX 3 on a number", mZnToZp, Real(2), Mtx(2, 2), kZp},
        {"Py,x on 2x3", mZcToZp, D('B'), Mtx(2, 3), kPyx},
        {"Py,x on 0x2", mZcToZp, D('B'), Mtx(0, 2), kPyx},
        {"Py,x on no matrix", mZcToZp, D('C'), Mtx(2, 2), kPyx},
        {"Cy,x on 3x2", mZpToZc, D('B'), Mtx(3, 2), kCyx},
        {"Cy,x on 2x0", mZpToZc, D('B'), Mtx(2, 0), kCyx},
        {"Cy,x on no matrix", mZpToZc, D('C'), Mtx(2, 2), kCyx},
        {"Cy,x outside A to E", mZpToZc, RegStruct{"mZ", 2, 2}, Mtx(2, 2), kCyx},
    };
    // Z gets a well-shaped matrix, so it is refused for its letter alone.
    Matrix.write('Z') = Mtx(2, 2, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GV::bError = false;
        Matrix.write('B') = c.b;
        expectRefused([&] { return c.t(c.x); }, c.x, c.title, "Inconsistent dimensions.");
    }
}

TEST_F(MatrixComplexTest, BlockFormBeyondTheElementLimitIsRefused) {
    // These 1,000,000 elements can be stored and both extents are even, but the block form would
    // need 2,000,000.
    Matrix.write('B') = Mtx(2, 500'000, 1.0);
    expectRefused([] { return mZpToZn(D('B')); }, D('B'), "ERROR: [MATRIX] 2, Complex transformation",
                  "Matrix too large.");
}
