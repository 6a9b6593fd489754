#pragma once
// Helpers shared by the tests of the STO and RCL forms: a fixture with a few matrices at hand, and a
// snapshot of everything a storage operation may change, compared bit for bit (NaN included).

#include "engine/display.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <bit>
#include <cstdint>
#include <map>
#include <string>

namespace StorageTest {

using namespace Calculator;
namespace GV = Global_Variables;
using TestSupport::TapeRow;

/// A rows-by-cols matrix holding 1, 2, 3, ... in row-major order.
inline Mtx counting(int64_t rows, int64_t cols, double first = 1.0) {
    Mtx m(rows, cols);
    for (size_t i = 0; i < m.v.size(); ++i)
        m.v[i] = first + static_cast<double>(i);
    return m;
}

inline bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
inline bool same(const RegStruct& a, const RegStruct& b) {
    return a.Ty == b.Ty && sameBits(a.re, b.re) && sameBits(a.im, b.im);
}

/// Everything a storage operation may change, but the entry state and the pending error.
struct Snapshot {
    std::array<RegStruct, kStackSize> stk = Stk;
    std::array<RegStruct, kRegCount> regs = Regs;
    RegStruct idx = IdxReg;
    std::map<char, Mtx> matrices = Matrix;
    std::string result = resultMtx;
    int64_t line = prgLine;
    double seed = randNum.seed();

    /// The first difference from the current state, or "" when there is none.
    std::string diff() const {
        for (int i = 0; i < kStackSize; ++i)
            if (!same(stk[i], Stk[i])) return "stack entry " + std::to_string(i);
        for (int i = 0; i < kRegCount; ++i)
            if (!same(regs[i], Regs[i])) return "register " + std::to_string(i);
        if (!same(idx, IdxReg)) return "I";
        if (matrices != Matrix) return "matrix store";
        if (result != resultMtx) return "RESULT letter";
        if (line != prgLine) return "program line";
        if (!sameBits(seed, randNum.seed())) return "seed";
        return "";
    }
};

class StorageFixture : public TestSupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        prgLine = 0;
    }
    /// X, Y, Z and T as real numbers.
    /// The pending error as it stands.
    static void expectError(const std::string& title, const std::string& msg) {
        EXPECT_TRUE(GV::bError);
        EXPECT_EQ(GV::errTitle, title);
        EXPECT_EQ(GV::errMsg, msg);
    }
    /// Number entry has ended and stack lift is enabled.
    static void expectEntryEnded() {
        EXPECT_FALSE(bEdit);
        EXPECT_TRUE(bLift);
        EXPECT_TRUE(parVal.empty());
    }
    /// Starts "number entry" of x as the entry module leaves it: X holds the number, lift enabled.
    static void keyIn(double x) {
        Stk[kX] = Real(x);
        bEdit = true;
        bLift = true;
    }
    static std::string dsp(const RegStruct& v) { return Global_Methods::DspReg(v); }
};

} // namespace StorageTest
