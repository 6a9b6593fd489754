#include "functions/f/integrate.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Calculator {

namespace {
namespace GV = Global_Variables;

constexpr int64_t kMaxDecimals = 10;    // the raised decimals never exceed this
constexpr int64_t kMinNewPoints = 8;    // levels run at least until a level adds this many points
constexpr int64_t kMaxNewPoints = 9000; // no level starts once the next one would add more
constexpr double kHalf = 0.5;

void printRow(const FnEval::Session& s) {
    PrintX("[\u222By,x] " + s.label() + " \u2192");
}

// Half a unit of the given decimal of the best value's mantissa.
double relativeTolerance(double best, int64_t dec) {
    return kHalf * std::pow(10.0, std::log10(std::fabs(best)) - static_cast<double>(dec));
}
} // namespace

void Key4220() {
    FnEval::Session s(FnEval::kIntegrate);
    if (!s.preamble()) return;

    if (Stk[kX].re == Stk[kY].re) {
        Stk[kT] = Stk[kY];
        Stk[kZ] = Stk[kX];
        Stk[kX].re = 0;
        Stk[kY].re = 0;
        EndOfEditing();
        printRow(s);
        s.restoreLine();
        return;
    }

    s.saveContext(true);
    const RegStruct savedX = Stk[kX];
    const RegStruct savedY = Stk[kY];
    const int64_t dec = std::min<int64_t>(Settings_Vars::nDecs, kMaxDecimals - 1) + 1;
    Settings_Vars::nDecs = dec;

    double lo = Stk[kX].re;
    double hi = Stk[kY].re;
    if (lo > hi) std::swap(lo, hi);

    const char* startFailure = "Function error for Integral limits.";
    double flo = 0;
    double fhi = 0;
    s.searchStart(lo, flo, true);
    if (s.aborted()) return s.failNoReturn();
    // A lower limit that cannot be evaluated fails at once; the upper limit's search must not hide it.
    if (GV::bError) return s.failStart(startFailure);
    const int64_t triesHi = s.searchStart(hi, fhi, false);
    if (s.aborted()) return s.failNoReturn();
    if (GV::bError || triesHi == FnEval::kStartTries) return s.failStart(startFailure);

    const std::string& mode = Settings_Vars::fixMode;
    const bool relative = mode == "SCI" || mode == "ENG";
    double tol = 0;
    if (mode == "ALL")
        tol = kHalf * std::pow(10.0, 1.0 - static_cast<double>(Settings_Vars::nDigits));
    else if (!relative)
        tol = kHalf * std::pow(10.0, static_cast<double>(-dec));

    double h = hi - lo;
    std::vector<double> r{(flo + fhi) * h / 2};
    std::vector<double> q{0};
    int64_t n = 1;
    s.progressStart(triesHi);

    double best = 0;
    double prev = 0;
    do {
        s.passStart();
        q[0] = r[0];
        q.push_back(0);
        r.push_back(0);
        h /= 2;
        double sum = 0;
        for (int64_t i = 1; i <= n; ++i) {
            const double v = s.eval(lo + static_cast<double>(2 * i - 1) * h);
            if (s.aborted()) return s.failNoReturn();
            Stk[kLastX] = Stk[kX];
            sum += v;
        }
        n *= 2;
        r[0] = q[0] / 2 + h * sum;
        for (size_t j = 1; j < r.size(); ++j) {
            q[j] = r[j];
            const double divisor = std::ldexp(1.0, static_cast<int>(2 * j)) - 1; // 4^j − 1
            r[j] = r[j - 1] + (r[j - 1] - q[j - 1]) / divisor;
        }
        if (relative) tol = relativeTolerance(r.back(), dec);
        best = r.back();
        prev = q[q.size() - 2];
        s.passEnd();
    } while (n < kMaxNewPoints && (std::fabs(best - prev) > tol || n < kMinNewPoints));

    // An integral that ran off to infinity or NaN is no result to hand back silently.
    if (!std::isfinite(best)) GV::SetError(s.title(), "Function Overflow.");
    Stk[kX].re = FnEval::capped(best);
    Stk[kY].re = FnEval::capped(2 * std::fabs(best - prev));
    Stk[kZ] = savedX;
    Stk[kT] = savedY;
    s.restoreContext();
    EndOfEditing();
    printRow(s);
}

} // namespace Calculator
