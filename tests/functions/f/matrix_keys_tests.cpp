/*
 * Covers the MATRIX, DIM and RESULT keys and, for the size limit of the store, STO MATRIX. The
 * tests place matrices in the shared Matrix store, put descriptors or numbers in X and Y, choose
 * the operation or letter through parVal and call the handler. A descriptor is only a register
 * value with a tag such as mA and two dimensions, so it can outlive the matrix it names. Failure
 * is reported through GV::bError and its texts, and the tests also check what a refused call
 * leaves untouched.
 */
#include "engine/executor.h"
#include "functions/f/matrix_keys.h"
#include "functions/storage/sto_rcl_matrix.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <cfloat>
#include <string>
#include <vector>

using namespace Calculator;
using TestSupport::TapeRow;
namespace GV = Global_Variables;

namespace {

class MatrixKeysTest : public TestSupport::EngineTest {
  protected:
    static Mtx rows2x3() {
        Mtx m(2, 3);
        // Elements are held row by row, and their number must equal rows times columns. Six
        // different values make a moved or lost element visible.
        m.v = {1, 2, 3, 4, 5, 6};
        return m;
    }
};

} // namespace

TEST_F(MatrixKeysTest, MatrixZeroDeletesEveryMatrixAndNothingElse) {
    GV::bPrint = true;
    Matrix.write('A') = rows2x3();
    Matrix.write('D') = Mtx(1, 1, 7.0);
    // The result matrix is chosen by name, so deleting D does not change the choice.
    resultMtx = "D";
    Regs[0] = Real(2);
    Stk[kX] = RegStruct{"mA", 2, 3};
    parVal = "0";
    Key4216();
    EXPECT_TRUE(Matrix.empty());
    EXPECT_EQ(resultMtx, "D");
    EXPECT_EQ(Regs[0], Real(2));
    EXPECT_EQ(Stk[kX], (RegStruct{"mA", 2, 3})); // now names an absent matrix
    // The tape describes X after the deletion, so the descriptor that still says 2 by 3 is printed
    // as 0, 0.
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[MATRIX] [0] →", "A 0, 0"}}));
}

TEST_F(MatrixKeysTest, MatrixOneResetsTheIndexRegistersToRealOne) {
    GV::bPrint = true;
    bFlag[8] = true;
    // A complex value here shows that the register is replaced as a whole, tag included, and not
    // just its real part.
    Regs[0] = RegStruct{"c", 3, 4};
    Regs[1] = Real(9);
    Stk[kX] = RegStruct{"c", 2, 1};
    const auto before = Stk;
    parVal = "1";
    Key4216();
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Regs[1], Real(1));
    // The operation works on R0 and R1 alone, so the stack, Last X included, has to come through
    // unchanged.
    EXPECT_EQ(Stk, before);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[MATRIX] [1] →", "+2.0000+i•1.0000"}}));
}

TEST_F(MatrixKeysTest, TransposedProductGoesToTheResultMatrix) {
    GV::bPrint = true;
    Matrix.write('A') = Mtx(2, 2, 1.0);
    Matrix.write('B') = Mtx(2, 1, 2.0);
    resultMtx = "C";
    // Y names the matrix that gets transposed and X the right-hand factor. Each element of the
    // result is 1 * 2 + 1 * 2 = 4, in a 2 by 1 matrix.
    Stk[kY] = RegStruct{"mA", 2, 2};
    Stk[kX] = RegStruct{"mB", 2, 1};
    parVal = "5";
    Key4216();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX].Ty, "mC");
    EXPECT_EQ(Stk[kLastX], (RegStruct{"mB", 2, 1}));
    // Y stays in place although the operation takes two arguments: the result replaces X and the
    // stack does not drop.
    EXPECT_EQ(Stk[kY], (RegStruct{"mA", 2, 2}));
    ASSERT_EQ(Matrix.count('C'), 1u);
    EXPECT_EQ(Matrix['C'].v, (std::vector<double>{4, 4}));
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[MATRIX] [5] →", "C 2, 1"}})); // the new X
}

TEST_F(MatrixKeysTest, RowNormOfANumberSkipsTheNextLine) {
    Stk[kX] = Real(-3);
    prgLine = 10;
    parVal = "7";
    Key4216();
    EXPECT_EQ(Stk[kX], Real(3));
    EXPECT_EQ(Stk[kLastX], Real(-3));
    // The skip lets a program tell a number from a matrix, since a matrix argument goes on with
    // the next line.
    EXPECT_EQ(prgLine, 11);
}

TEST_F(MatrixKeysTest, EitherNormOfANumberIsItsModulusAndSkipsTheNextLine) {
    struct Case {
        const char* arg;
        RegStruct x;
        double modulus;
    };
    const Case cases[] = {
        {"7", Real(-3), 3},
        {"8", Real(-3), 3},
        {"7", RegStruct{"c", 3, 4}, 5},
        {"8", RegStruct{"c", 3, 4}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MATRIX ") + c.arg + " of " + c.x.Ty);
        // Flag 8 is set for the complex cases only, so the real ones run with it clear.
        bFlag[8] = c.x.Ty == "c";
        Stk[kX] = c.x;
        prgLine = 12;
        parVal = c.arg;
        Key4216();
        // For 3+4i the modulus is the square root of 9 + 16, which is 5, and it is stored as a
        // real number.
        EXPECT_EQ(Stk[kX], Real(c.modulus));
        EXPECT_EQ(prgLine, 13);
    }
    // A norm of a matrix leaves the program line where it is.
    Matrix.write('A') = rows2x3();
    Stk[kX] = RegStruct{"mA", 2, 3};
    prgLine = 12;
    parVal = "8";
    Key4216();
    EXPECT_EQ(prgLine, 12);
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixKeysTest, NormThatOverflowsIsStoredAsTheLargestNumber) {
    // The row sum of two such elements exceeds the range of a double. The overflow is signalled by
    // flag 9 and not by an error.
    Mtx m(1, 2, DBL_MAX);
    Matrix.write('A') = m;
    Stk[kX] = RegStruct{"mA", 1, 2};
    parVal = "7";
    Key4216();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Stk[kX].re, DBL_MAX);
    EXPECT_TRUE(bFlag[9]);
}

TEST_F(MatrixKeysTest, FailedUtilitiesLeaveXAndStillPrint) {
    struct Case {
        const char* arg;
        const char* title;
        const char* msg;
    };
    const std::vector<Case> cases = {
        {"2", "ERROR: [MATRIX] 2, Complex transformation", "Inconsistent dimensions."},
        {"4", "ERROR: [ [MATRIX] 4 operation", "No matrix in Stack-X."},
        {"5", "ERROR: [MATRIX] 5, function", "Improper Arguments."},
        {"9", "ERROR: [MATRIX] 9, function", "Improper Matrix Argument."},
        {"x", "ERROR: [MATRIX] function.", "Invalid argument."}, // only from a hand-edited step
        {"", "ERROR: [MATRIX] function.", "Invalid argument."},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MATRIX ") + c.arg);
        GV::bError = false;
        host.rows.clear();
        Stk[kX] = Real(2);
        Stk[kY] = Real(3);
        // Differs from X, so a failed operation that still saved X to Last X would be noticed.
        Stk[kLastX] = Real(-1);
        const auto before = Stk;
        bEdit = true; // 2 is being keyed
        parVal = c.arg;
        Key4216();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, c.title);
        EXPECT_EQ(GV::errMsg, c.msg);
        EXPECT_EQ(Stk, before);
        EXPECT_FALSE(bEdit);
        // The open entry is ended before the operation runs, which prints the 2 without a key
        // name. The operation then prints its own row even though it failed, with X unchanged.
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"", "+2.0000"},
                                                   {std::string("[MATRIX] [") + c.arg + "] →", "+2.0000"}}));
    }
}

TEST_F(MatrixKeysTest, DimensionsComeFromTheMagnitudesOfYAndX) {
    struct Case {
        double y, x;
        int64_t rows, cols; // -1: refused
        const char* display;
    };
    // Each dimension is the integer part of the magnitude, so -2.7 gives 2. A zero on either side
    // makes the matrix 0 by 0, whatever the other number is, and the limit of 100 applies to the
    // product: 10 by 10 passes and 11 by 10 is refused.
    const std::vector<Case> cases = {
        {2, 3, 2, 3, "A(2,3)"},
        {-2.7, 3.2, 2, 3, "A(2,3)"},
        {2.9999999999999, 1, 3, 1, "A(3,1)"}, // integer part after rounding to 11 digits
        {10, 10, 10, 10, "A(10,10)"},
        {1, 100, 1, 100, "A(1,100)"},
        {100, 1, 100, 1, "A(100,1)"},
        {0, 0, 0, 0, "A(0,0)"},
        {5, 0, 0, 0, "A(0,0)"},
        {0, 5, 0, 0, "A(0,0)"}, // no rows: empty, as no columns is
        {0.5, 7, 0, 0, "A(0,0)"},
        {1e300, 0, 0, 0, "A(0,0)"},
        {11, 10, -1, -1, ""},
        {101, 1, -1, -1, ""},
        {1e19, 1, -1, -1, ""},                    // beyond the 64-bit range
        {4294967296.0, 4294967296.0, -1, -1, ""}, // a product of 2^64 would wrap to 0
        {1e300, 1e300, -1, -1, ""},
    };
    GV::bPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.y) + " by " + testing::PrintToString(c.x));
        GV::bError = false;
        host.rows.clear();
        // Restored for each case, so a refused call can be shown to leave the old matrix and an
        // accepted one to replace its shape.
        Matrix.write('A') = rows2x3();
        Stk[kY] = Real(c.y);
        Stk[kX] = Real(c.x);
        const auto before = Stk;
        parVal = "11";
        bLift = false;
        Key4223();
        EXPECT_EQ(Stk, before);
        // The lift is enabled on both outcomes, unlike the tape row, which is printed only on
        // success.
        EXPECT_TRUE(bLift);
        if (c.rows < 0) {
            EXPECT_TRUE(GV::bError);
            EXPECT_EQ(GV::errTitle, "ERROR: [DIM]  function.");
            EXPECT_EQ(GV::errMsg, "Number of Elements > 100.");
            EXPECT_EQ(Matrix['A'], rows2x3());
            EXPECT_TRUE(host.rows.empty());
            continue;
        }
        EXPECT_FALSE(GV::bError) << GV::errMsg;
        EXPECT_EQ(Matrix['A'].rows, c.rows);
        EXPECT_EQ(Matrix['A'].cols, c.cols);
        EXPECT_EQ(Matrix['A'].v.size(), static_cast<size_t>(c.rows * c.cols));
        EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[DIM] → ", c.display}}));
    }
}

TEST_F(MatrixKeysTest, DimensioningKeepsTheElementsRowByRow) {
    Matrix.write('A') = rows2x3();
    Stk[kY] = Real(3);
    Stk[kX] = Real(2);
    parVal = "11";
    Key4223();
    // Only the shape changes: the sequence 1 to 6 now reads as the rows 1 2, 3 4 and 5 6, so an
    // element can end up at another row and column.
    EXPECT_EQ(Matrix['A'].v, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Matrix['A'].cols, 2);
    // Y still holds 3 because DIM does not consume its arguments, so this asks for 3 by 3 and the
    // three new elements are appended as zeros.
    Stk[kX] = Real(3);
    parVal = "11";
    Key4223();
    EXPECT_EQ(Matrix['A'].v, (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 0, 0}));

    // A matrix that did not exist is created with zeros.
    Matrix.clear();
    Stk[kY] = Real(2);
    Stk[kX] = Real(2);
    parVal = "15";
    Key4223();
    EXPECT_EQ(Matrix['E'], Mtx(2, 2));
}

TEST_F(MatrixKeysTest, DimensionArgumentsIAndIndirect) {
    GV::bPrint = true;
    Stk[kY] = Real(2);
    Stk[kX] = Real(2);

    // Only the letter of the descriptor counts. Its 0 by 0 size is ignored and D is created with
    // the dimensions from Y and X.
    IdxReg = RegStruct{"mD", 0, 0};
    parVal = "25";
    Key4223();
    EXPECT_EQ(Matrix['D'], Mtx(2, 2));

    IdxReg = Real(4); // a number in I names no matrix
    parVal = "25";
    bLift = false;
    Key4223();
    // Nothing is dimensioned and no error is raised, but the key still enables the lift.
    EXPECT_TRUE(bLift);

    parVal = "24";
    Key4223();
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"This function is not requiered. The calculator always has "
                                        "100 storage registers and 1000 program steps."}));
    // These checks cover all three calls: the one matrix and the one tape row both come from the
    // first.
    EXPECT_EQ(Matrix.size(), 1u);
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[DIM] → ", "D(2,2)"}}));
    EXPECT_FALSE(GV::bError);
}

TEST_F(MatrixKeysTest, DimensionRefusesDescriptorsBeforeAnythingElse) {
    GV::bPrint = true;
    for (bool inX : {true, false}) {
        SCOPED_TRACE(inX ? "descriptor in X" : "descriptor in Y");
        GV::bError = false;
        Stk[kX] = inX ? RegStruct{"mA", 1, 1} : Real(2);
        Stk[kY] = inX ? Real(2) : RegStruct{"mA", 1, 1};
        // With numbers in X and Y this argument brings up the message box, so an empty message
        // list shows that the descriptor check comes first.
        parVal = "24";
        bLift = false;
        Key4223();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, "ERROR: [DIM]  function.");
        EXPECT_EQ(GV::errMsg, "Incompatible Matrix arguments.");
        EXPECT_TRUE(host.messages.empty()); // the error, not the message box
        EXPECT_TRUE(Matrix.empty());
        EXPECT_TRUE(bLift);
        EXPECT_TRUE(host.rows.empty());
    }
}

TEST_F(MatrixKeysTest, ResultChoosesTheResultMatrix) {
    GV::bPrint = true;
    parVal = "13";
    Key4226();
    EXPECT_EQ(resultMtx, "C");
    // An argument that is no matrix letter selects A. Running it after C shows a real change and
    // not a leftover value.
    parVal = "7";
    Key4226();
    EXPECT_EQ(resultMtx, "A");
    EXPECT_EQ(host.rows, (std::vector<TapeRow>{{"[RESULT]→", "[ C ]"}, {"[RESULT]→", "[ A ]"}}));
}

TEST_F(MatrixKeysTest, StoredMatrixSteps) {
    // The last part of a step is the argument the handler gets: 1 for MATRIX, 12 for B and 14 for
    // D.
    PrgLst[1] = "42|16|1";
    PrgLst[2] = "42|23|12";
    PrgLst[3] = "42|26|14";
    Stk[kY] = Real(1);
    Stk[kX] = Real(3);
    prgLine = 1;
    for (int i = 0; i < 3; ++i)
        ExecuteCommand();
    EXPECT_EQ(Regs[0], Real(1));
    EXPECT_EQ(Matrix['B'], Mtx(1, 3));
    EXPECT_EQ(resultMtx, "D");
    // Each of the three steps advances the line by one, from 1 to 4.
    EXPECT_EQ(prgLine, 4);
    EXPECT_FALSE(GV::bError);
}

// The store as a whole keeps its limit: with it full, a DIM, a STO MATRIX copy and a MATRIX 2 that
// would pass it are refused with "Matrix too large." and change no matrix; one that replaces a letter's
// elements by no more than it held goes through.
TEST_F(MatrixKeysTest, KeysNeverGrowTheStorePastItsLimit) {
    // Written straight into the store, since DIM would refuse more than 100 elements. The sizes
    // add up to 1000000 + 999996 + 4, which fills the store exactly.
    Matrix.write('A') = Mtx(1000, 1000, 1.0);
    Matrix.write('B') = Mtx(999996, 1, 2.0);
    Matrix.write('C') = Mtx(2, 2, 3.0); // 2000000 elements in all
    const auto before = Matrix;
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // globals.
        void (*run)();
    };
    const std::vector<Row> rows = {
        {"DIM D to 10 x 10",
         [] {
             // 100 elements are within the limit of DIM itself, so the refusal comes from the
             // total of the store.
             Stk[kY] = Real(10);
             Stk[kX] = Real(10);
             parVal = "14";
             Key4223();
         }},
        {"STO MATRIX D from A",
         [] {
             Stk[kX] = RegStruct{"mA", 1000, 1000};
             parVal = "14";
             Key4416();
         }},
        {"MATRIX 2 on C",
         [] {
             Stk[kX] = RegStruct{"mC", 2, 2};
             parVal = "2";
             Key4216();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GV::bError = false;
        // Each row starts from the full store, so its result does not depend on the row before it.
        Matrix = before;
        row.run();
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errMsg, "Matrix too large.");
        // The whole store is compared, so a half-finished change or an empty D left behind would
        // be found.
        EXPECT_TRUE(Matrix == before);
    }
    // DIM within what the letter held is no growth.
    GV::bError = false;
    Matrix = before;
    // 1 by 4 needs the same four elements as the 2 by 2 it replaces, so the total stays at the
    // limit.
    Stk[kY] = Real(1);
    Stk[kX] = Real(4);
    parVal = "13";
    Key4223();
    EXPECT_FALSE(GV::bError);
    EXPECT_EQ(Matrix['C'].cols, 4);
}
