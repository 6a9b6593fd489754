/*
 * Checks the text form of a matrix in both directions: MtxToString writes it and StringToMtx reads
 * it back. The head before @ holds the last row and column index, not the counts; tabs part the
 * elements of a row and carriage returns part the rows. The writer has one exact form, while the
 * reader accepts damaged text and answers an oversized head with an empty matrix.
 */
#include "numeric/matrix_text.h"

#include "tests/numeric/matrix_test_support.h"

#include <string>

using namespace Calculator;
using namespace MatrixTest;
using namespace Matrix_Fns;

TEST(MatrixTextTest, WriterProducesTheExactForm) {
    EXPECT_EQ(MtxToString(M({{1, 2, 3}, {4, 5, 6}})),
              "1|2@+1.0E+00\t+2.0E+00\t+3.0E+00\r+4.0E+00\t+5.0E+00\t+6.0E+00");
    EXPECT_EQ(MtxToString(M({{-0.25}})), "0|0@-2.5E-01");
    EXPECT_EQ(MtxToString(M({{1}})), "0|0@+1.0E+00"); // nothing after the last element
    EXPECT_EQ(MtxToString(M({{1}, {2}})), "1|0@+1.0E+00\r+2.0E+00");
    // One zero extent is enough for empty text, so a 0 by 3 matrix would read back as 0 by 0.
    EXPECT_EQ(MtxToString(Mtx()), "");
    EXPECT_EQ(MtxToString(Mtx(0, 3)), "");
    EXPECT_EQ(MtxToString(Mtx(3, 0)), "");
}

TEST(MatrixTextTest, ReaderIsTolerant) {
    struct Case {
        std::string text;
        Mtx want;
    } cases[] = {
        {"", Mtx()},
        {"1|1@+1.0E+00", M({{1, 0}, {0, 0}})},
        {"0|1@+1.0E+00\t+2.0E+00\t+3.0E+00", M({{1, 2}})},
        {"1|0@+5.0E+00\r+6.0E+00\r+7.0E+00", M({{5}, {6}})},
        {"0|2@abc\t+2.5E+00xyz\t", M({{0, 2.5, 0}})},
        {"2|2", M({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})},
        {"2.9|0.5@1\r2\r3\r4", M({{1}, {2}, {3}})},
        {"-1.5|0@1", Mtx(0, 1)},
        {"0|-1@1", Mtx(1, 0)},
        {"0|1@1\t2@9\t9", M({{1, 2}})},
        {"0|1|7@1\t2\t3", M({{1, 2}})}, // a second bar ends the column field
        {"@5\t6", M({{5}})},            // missing head fields read as 0: one row, one column
        {"0@1\t2", M({{1}})},
        {"1|1@\r3\t4", M({{0, 0}, {3, 4}})},
        {"abc|def@1", M({{1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_TRUE(Same(StringToMtx(c.text), c.want));
    }
}

TEST(MatrixTextTest, WrittenTextReadsBackToSixteenDigits) {
    const Mtx m = M({{1, 0.5, 100}, {-2.25, 1.0 / 3, 0.1 + 0.2}, {-1e-300, 6.02214076E+23, 1e100}});
    const Mtx back = StringToMtx(MtxToString(m));
    Mtx want = m;
    want.at(1, 2) = 0.3; // 0.30000000000000004 is written with 16 digits
    EXPECT_TRUE(Same(back, want));
    // Digits are lost only on the first writing: 0.3 gives the same text again.
    EXPECT_EQ(MtxToString(back), MtxToString(m));
}

// 999|1000 asks for 1000 by 1001, just over the limit that the last case meets. A head of -1 rows
// does not excuse a huge column index.
TEST(MatrixTextTest, HostileHeadGivesAnEmptyMatrix) {
    for (const std::string text :
         {"999999999|999999999@1", "1E300|1E300@1", "9223372036854775807|0@1", "1E30|0@",
          "0|9223372036854775807@", "999|1000@", "0|1000000@", "-1|99999999999@"}) {
        SCOPED_TRACE("text \"" + text + "\"");
        EXPECT_TRUE(Same(StringToMtx(text), Mtx()));
    }
    const Mtx limit = StringToMtx("999|999@7"); // exactly the largest matrix allowed
    EXPECT_EQ(limit.rows, 1000);
    EXPECT_EQ(limit.cols, 1000);
    EXPECT_EQ(limit.at(0, 0), 7);
}
