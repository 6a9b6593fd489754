/*
 * Checks how matrices are read from, written to and reshaped for the global store `Matrix`, and
 * what happens when a request is refused. The usual path is to write a matrix straight into the
 * store, call one function, then compare both the store and the global error fields with what is
 * expected. The error flag outlives a call, so cases that expect a refusal clear it first;
 * otherwise an earlier failure could pass for a new one. Element calls count rows and columns from
 * 1, while `Mtx::at` counts from 0.
 */
#include "numeric/matrix_store.h"

#include "dispatch/calculator_reset.h"
#include "tests/numeric/matrix_test_support.h"
#include "tests/support/engine_test.h"

#include <cstdint>
#include <limits>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;
namespace GV = Global_Variables;

using MatrixStoreTest = TestSupport::EngineTest;

TEST_F(MatrixStoreTest, OperandCopyOfANumberIsItsRealPart) {
    EXPECT_TRUE(Same(mFn_GetMtx(Real(3.5)), M({{3.5}})));
    // The imaginary part 3 is dropped without an error, and a default register below gives a 1 by
    // 1 zero, not an empty matrix.
    EXPECT_TRUE(Same(mFn_GetMtx(RegStruct{"c", 2, 3}), M({{2}})));
    EXPECT_TRUE(Same(mFn_GetMtx(RegStruct{}), M({{0}})));
}

TEST_F(MatrixStoreTest, OperandCopyOfADescriptorIsIndependentOfTheStore) {
    Matrix.write('A') = M({{1, 2}, {3, 4}});
    Mtx copy = mFn_GetMtx(D('A'));
    EXPECT_TRUE(Same(copy, M({{1, 2}, {3, 4}})));
    copy.at(0, 0) = 99;
    EXPECT_EQ(Stored('A').at(0, 0), 1);
    EXPECT_TRUE(Same(mFn_GetMtx(D('B')), Mtx()));
    EXPECT_FALSE(Matrix.contains('B')); // reading creates no entry
    Matrix.write('C') = Mtx(0, 3);
    EXPECT_EQ(mFn_GetMtx(D('C')).cols, 3); // an empty matrix keeps its other extent
}

TEST_F(MatrixStoreTest, DescriptorOutsideTheStoreLettersIsAnEmptyMatrix) {
    // Both entries exist, so an empty result shows that the tag is checked before any lookup. The
    // one-character tag "m" must not be taken as naming the entry 'm'.
    Matrix.write('Z') = M({{7}}); // say, from a damaged state file
    Matrix.write('m') = M({{8}});
    EXPECT_TRUE(Same(mFn_GetMtx(RegStruct{"mZ", 1, 1}), Mtx()));
    EXPECT_TRUE(Same(mFn_GetMtx(RegStruct{"m", 1, 1}), Mtx()));
}

// The stored element is the left operand: 10 - 4 gives 6 and 10 ÷ 4 gives 2.5. An unknown
// operation such as "?" acts as a plain store, and the value's imaginary part 9 does not reach the
// matrix.
TEST_F(MatrixStoreTest, ElementStoreCombinesByOperationText) {
    struct Case {
        std::string op;
        double element, value, want;
    } cases[] = {
        {"", 10, 4, 4},   {"+", 10, 4, 14},  {"-", 10, 4, 6},
        {"x", 10, 4, 40}, {"÷", 10, 4, 2.5}, {"?", 10, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("op \"" + c.op + "\"");
        Matrix.write('A') = M({{0, 0}, {0, c.element}});
        STOItem(RegStruct{"c", c.value, 9}, c.op, "A", 2, 2);
        EXPECT_FALSE(GV::bError);
        EXPECT_TRUE(Same(Stored('A'), M({{0, 0}, {0, c.want}})));
    }
}

// Here X is the left operand and the element the right one, the reverse of storing, so "-" with X
// = 10 and element 4 gives 6.
TEST_F(MatrixStoreTest, ElementRecallCombinesByOperationTextAndKeepsTagAndImaginaryPart) {
    struct Case {
        std::string op;
        double x, element, want;
    } cases[] = {
        {"", 5, 7, 7},    {"+", 10, 4, 14},  {"-", 10, 4, 6},
        {"x", 10, 4, 40}, {"÷", 10, 4, 2.5}, {"?", 10, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("op \"" + c.op + "\"");
        Matrix.write('D') = M({{1, c.element}});
        EXPECT_EQ(RCLItem(RegStruct{"c", c.x, 2}, c.op, "D", 1, 2), (RegStruct{"c", c.want, 2}));
        EXPECT_FALSE(GV::bError);
    }
}

TEST_F(MatrixStoreTest, ElementTitlesAreWrittenOnEveryCall) {
    Matrix.write('A') = M({{1}});
    // An error is set up beforehand to show that a successful call replaces only the title. A
    // title alone is therefore no sign of failure; the flag is.
    GV::bError = true;
    GV::errMsg = "earlier";
    STOItem(Real(2), "", "A", 1, 1);
    EXPECT_EQ(GV::errTitle, "ERROR: [STO] matrix element");
    EXPECT_TRUE(GV::bError); // left as it was, not cleared
    EXPECT_EQ(GV::errMsg, "earlier");
    STOItem(Real(2), "÷", "A", 1, 1);
    EXPECT_EQ(GV::errTitle, "ERROR: [STO][ ÷ ] [A ]matrix element");
    RCLItem(Real(2), "", "A", 1, 1);
    EXPECT_EQ(GV::errTitle, "ERROR: [RCL] matrix element");
    RCLItem(Real(2), "÷", "A", 1, 1);
    EXPECT_EQ(GV::errTitle, "ERROR: [RCL][ ÷ ] matrix element");
}

TEST_F(MatrixStoreTest, ElementOutsideTheMatrixIsRefusedWithoutChange) {
    // The extremes guard the step from 1-based to 0-based: subtracting 1 from the smallest value
    // would overflow, so the range has to be checked first.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        std::string letter;
        int64_t row, col;
    } cases[] = {
        {"A", 0, 1},    {"A", 1, 0},    {"A", 3, 1},       {"A", 1, 4},
        {"A", kMin, 1}, {"A", 1, kMax}, {"A", kMax, kMin}, {"B", 1, 1}, // no matrix under B
        {"C", 1, 1},                                                    // an entry holding a 0 by 3 matrix
        {"Z", 1, 1}, // not a store letter, though an entry exists
        {"", 1, 1},     {"AB", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter + " " + std::to_string(c.row) + "," + std::to_string(c.col));
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
        Matrix.write('C') = Mtx(0, 3);
        Matrix.write('Z') = M({{1}});
        const auto before = Matrix;
        STOItem(Real(9), "", c.letter, c.row, c.col);
        EXPECT_TRUE(PendingError("ERROR: [STO] matrix element", "Index out of bounds."));
        EXPECT_EQ(Matrix, before); // in particular no entry for B
        // The store call left the same message behind, so only a cleared flag proves that the
        // recall raises the error itself.
        GV::bError = false;
        EXPECT_EQ(RCLItem(Real(9), "+", c.letter, c.row, c.col), Real(9));
        EXPECT_TRUE(PendingError("ERROR: [RCL][ + ] matrix element", "Index out of bounds."));
    }
}

TEST_F(MatrixStoreTest, LastRowAndColumnAreReachable) {
    Matrix.write('A') = M({{1, 2, 3}, {4, 5, 6}});
    STOItem(Real(9), "", "A", 2, 3);
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(RCLItem(Real(0), "", "A", 2, 3), Real(9));
}

// The divisor differs by direction: storing divides by the value given, recalling divides by the
// element, here the 0 in column 2.
TEST_F(MatrixStoreTest, DivisionByAZeroIsRefused) {
    Matrix.write('A') = M({{10, 0}});
    STOItem(Real(-0.0), "÷", "A", 1, 1); // negative zero counts as zero
    EXPECT_TRUE(PendingError("ERROR: [STO][ ÷ ] [A ]matrix element", "Division by 0."));
    EXPECT_TRUE(Same(Stored('A'), M({{10, 0}})));
    GV::bError = false;
    const RegStruct x{"r", 5, 0};
    EXPECT_EQ(RCLItem(x, "÷", "A", 1, 2), x);
    EXPECT_TRUE(PendingError("ERROR: [RCL][ ÷ ] matrix element", "Division by 0."));
}

// Elements keep their place in the flat row-by-row list, not their row and column: going from 2 by
// 3 to 3 by 2 moves the 3 from the end of row 0 to the start of row 1. Surplus elements are cut
// off, missing ones become 0, and a negative extent counts as 0.
TEST_F(MatrixStoreTest, ReshapeKeepsRowMajorOrder) {
    const Mtx a = M({{1, 2, 3}, {4, 5, 6}});
    struct Case {
        int64_t rows, cols;
        Mtx want;
    } cases[] = {
        {3, 2, M({{1, 2}, {3, 4}, {5, 6}})},
        {2, 2, M({{1, 2}, {3, 4}})},
        {2, 4, M({{1, 2, 3, 4}, {5, 6, 0, 0}})},
        {3, 3, M({{1, 2, 3}, {4, 5, 6}, {0, 0, 0}})},
        {0, 4, Mtx(0, 4)},
        {2, 0, Mtx(2, 0)},
        {-2, 3, Mtx(0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        EXPECT_TRUE(Same(mDim(a, c.rows, c.cols), c.want));
    }
    EXPECT_TRUE(Same(mDim(Mtx(), 2, 2), M({{0, 0}, {0, 0}})));
    EXPECT_TRUE(Same(mDim(Mtx(0, 3), 1, 2), M({{0, 0}})));
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixStoreTest, ReshapeBeyondTheElementLimitIsRefused) {
    const Mtx a = M({{1, 2}});
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The first pair is just over the limit with 1,001,000 elements. The last multiplies to 2^64,
    // which wraps to 0 in 64 bits and would pass a check on the product alone.
    for (auto [rows, cols] : {std::pair<int64_t, int64_t>{1001, 1000}, {kMax, 2}, {4294967296, 4294967296}}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        GV::bError = false;
        EXPECT_TRUE(Same(mDim(a, rows, cols), a));
        EXPECT_TRUE(PendingError("ERROR: [DIM]  function.", "Matrix too large."));
    }
    GV::bError = false;
    EXPECT_EQ(mDim(a, 1000, 1000).v.size(), 1'000'000u); // the limit itself is allowed
    EXPECT_FALSE(GV::bError);
}

TEST(MatrixSizeTest, ElementCountIsCheckedWithoutOverflow) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    EXPECT_TRUE(sizeFits(1000, 1000));
    EXPECT_TRUE(sizeFits(0, 1'000'000));
    EXPECT_TRUE(sizeFits(1'000'000, 1));
    EXPECT_FALSE(sizeFits(1000, 1001));
    EXPECT_FALSE(sizeFits(0, 1'000'001)); // an extent alone may not exceed the limit either
    EXPECT_FALSE(sizeFits(kMax, kMax));   // the product would wrap to 1
    // The square is just above the largest signed 64-bit value, so a wrapped product would be
    // negative and seem to fit.
    EXPECT_FALSE(sizeFits(3037000500, 3037000500));
    EXPECT_FALSE(sizeFits(-1, 5));
}

TEST_F(MatrixStoreTest, ResultsGoUnderAStoreLetterOnly) {
    resultMtx = "C";
    EXPECT_EQ(storeResult(M({{1, 2}})), Desc('C', 1, 2));
    EXPECT_TRUE(Same(Stored('C'), M({{1, 2}})));
    resultMtx = "Q"; // never set by the calculator itself; a damaged file could
    // An unusable result letter falls back to A, and the returned descriptor names A, so it still
    // matches where the matrix went.
    EXPECT_EQ(storeResult(M({{3}})), Desc('A', 1, 1));
    EXPECT_FALSE(Matrix.contains('Q'));
    // In-place storing has no such fallback: nothing is stored, yet the returned register keeps
    // its tag and takes the new extents 1 and 2.
    EXPECT_EQ(storeInPlace(RegStruct{"mZ", 0, 0}, M({{1, 2}})), (RegStruct{"mZ", 1, 2}));
    EXPECT_EQ(storeInPlace(RegStruct{"rB", 0, 0}, M({{1, 2}})), (RegStruct{"rB", 1, 2})); // not a descriptor
    EXPECT_FALSE(Matrix.contains('Z'));
    EXPECT_FALSE(Matrix.contains('B'));
}
