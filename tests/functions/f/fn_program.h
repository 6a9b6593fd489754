#pragma once
// A fixture for the operations that evaluate a stored program as a function: step codes by name, a
// program loader and a counting prologue.

#include "ground/globals.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

namespace FnTestSupport {

// Step codes of the keys the test functions use.
inline const std::string kLbl = "42|21|";
inline const std::string kRtn = "43|32";
inline const std::string kSquare = "43|11";
inline const std::string kSqrt = "11";
inline const std::string kRecip = "15";
inline const std::string kSin = "23";
inline const std::string kCos = "24";
inline const std::string kPi = "43|26";
inline const std::string kPlus = "40";
inline const std::string kMinus = "30";
inline const std::string kTimes = "20";
inline const std::string kDivide = "10";
inline const std::string kSwap = "34";
inline const std::string kRollDown = "33";
inline const std::string kPoint = "48";
inline const std::string kRnd = "43|34";
inline const std::string kSolve = "42|10|";
inline const std::string kIntegrate = "42|20|";

// Records every point the function is evaluated at: X into the register I names, then I + 1. R9 counts the
// evaluations when I starts outside the registers used; leaves x in X.
inline const std::vector<std::string> kRecordPoint = {"44|24", "1", "44|40|25", kRollDown};
// Counts the evaluations in R9; leaves x in X.
inline const std::vector<std::string> kCountCall = {"1", "44|40|9", kRollDown};

class FnTest : public TestSupport::EngineTest {
  protected:
    // Writes steps into program memory from line `at` on.
    void load(const std::vector<std::string>& steps, size_t at = 1) {
        for (size_t i = 0; i < steps.size(); ++i)
            Calculator::PrgLst[at + i] = steps[i];
    }
    // A function: its label step, the prologue, the body and RTN, from line `at` on.
    void loadFunction(const std::string& label, const std::vector<std::string>& prologue,
                      const std::vector<std::string>& body, size_t at = 1) {
        std::vector<std::string> steps{kLbl + label};
        steps.insert(steps.end(), prologue.begin(), prologue.end());
        steps.insert(steps.end(), body.begin(), body.end());
        steps.push_back(kRtn);
        load(steps, at);
    }
    void setXY(double y, double x) {
        Calculator::Stk[Calculator::kY] = Calculator::Real(y);
        Calculator::Stk[Calculator::kX] = Calculator::Real(x);
    }
    // The points the recording prologue saw, from R10 on.
    std::vector<double> recorded() const {
        std::vector<double> out;
        for (int64_t r = 10; r < static_cast<int64_t>(Calculator::IdxReg.re); ++r)
            out.push_back(Calculator::Regs[static_cast<size_t>(r)].re);
        return out;
    }
    void startRecording() { Calculator::IdxReg = Calculator::Real(10); }
};

} // namespace FnTestSupport
