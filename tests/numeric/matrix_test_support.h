#pragma once
// Shared helpers of the matrix tests: building matrices from rows, element comparisons (exact with the sign
// of zero, or within a few ulps of the largest element) and the pending-error check.

#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

namespace MatrixTest {

using Calculator::Mtx;
using Calculator::RegStruct;

/// A matrix from its rows.
inline Mtx M(std::initializer_list<std::initializer_list<double>> rows) {
    const int64_t r = static_cast<int64_t>(rows.size());
    const int64_t c = r == 0 ? 0 : static_cast<int64_t>(rows.begin()->size());
    Mtx m(r, c);
    int64_t i = 0;
    for (const auto& row : rows) {
        int64_t j = 0;
        for (double e : row)
            m.at(i, j++) = e;
        ++i;
    }
    return m;
}

/// A descriptor of letter whose counts are deliberately not the matrix's: operations must find the matrix
/// by its letter alone.
inline RegStruct D(char letter) {
    return RegStruct{std::string("m") + letter, -1, -1};
}

/// The descriptor an operation returns for a rows-by-cols matrix under letter.
inline RegStruct Desc(char letter, int64_t rows, int64_t cols) {
    return RegStruct{std::string("m") + letter, static_cast<double>(rows), static_cast<double>(cols)};
}

/// Same extents and bit-for-bit equal elements (a −0 expected is a −0 got).
inline ::testing::AssertionResult Same(const Mtx& got, const Mtx& want) {
    if (got.rows != want.rows || got.cols != want.cols)
        return ::testing::AssertionFailure()
               << "extents " << got.rows << "x" << got.cols << ", want " << want.rows << "x" << want.cols;
    for (int64_t i = 0; i < want.rows; ++i)
        for (int64_t j = 0; j < want.cols; ++j) {
            const double g = got.at(i, j), w = want.at(i, j);
            if (!(g == w && std::signbit(g) == std::signbit(w)))
                return ::testing::AssertionFailure()
                       << "element (" << i << "," << j << ") is " << g << ", want " << w;
        }
    return ::testing::AssertionSuccess();
}

/// Same extents and every element within ulps units of the last place of the largest expected element.
inline ::testing::AssertionResult Near(const Mtx& got, const Mtx& want, double ulps = 8) {
    if (got.rows != want.rows || got.cols != want.cols)
        return ::testing::AssertionFailure()
               << "extents " << got.rows << "x" << got.cols << ", want " << want.rows << "x" << want.cols;
    double scale = 0;
    for (double w : want.v)
        scale = std::max(scale, std::fabs(w));
    const double tol = ulps * DBL_EPSILON * scale;
    for (int64_t i = 0; i < want.rows; ++i)
        for (int64_t j = 0; j < want.cols; ++j)
            if (!(std::fabs(got.at(i, j) - want.at(i, j)) <= tol))
                return ::testing::AssertionFailure() << "element (" << i << "," << j << ") is "
                                                     << got.at(i, j) << ", want " << want.at(i, j);
    return ::testing::AssertionSuccess();
}

/// The pending error is set with exactly these two lines.
inline ::testing::AssertionResult PendingError(const std::string& title, const std::string& msg) {
    namespace GV = Global_Variables;
    if (GV::bError && GV::errTitle == title && GV::errMsg == msg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pending " << GV::bError << " \"" << GV::errTitle << "\" / \""
                                         << GV::errMsg << "\", want \"" << title << "\" / \"" << msg << "\"";
}

/// The stored matrix of letter (fails the test when there is none).
inline Mtx Stored(char letter) {
    auto it = Calculator::Matrix.find(letter);
    EXPECT_NE(it, Calculator::Matrix.end()) << "no matrix under " << letter;
    return it == Calculator::Matrix.end() ? Mtx() : it->second;
}

/// A fresh engine, and the check that a refused operation returned X and left the store as it was.
class MatrixFixture : public TestSupport::EngineTest {
  protected:
    void expectRefused(const std::function<RegStruct()>& op, const RegStruct& x, const std::string& title,
                       const std::string& msg) {
        const auto before = Calculator::Matrix;
        EXPECT_EQ(op(), x);
        EXPECT_TRUE(PendingError(title, msg));
        EXPECT_EQ(Calculator::Matrix, before);
    }
};

} // namespace MatrixTest
