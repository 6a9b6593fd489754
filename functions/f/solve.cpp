#include "functions/f/solve.h"

#include "engine/display.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "functions/f/eval.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"

#include <cmath>
#include <utility>

namespace Calculator {

namespace {
namespace GV = Global_Variables;

constexpr double kZeroEstimate = 1e-5;  // both estimates 0 become ∓ this
constexpr double kEqualSpread = 8;      // equal estimates a become a ∓ |a/8|
constexpr double kSecantLimit = 100;    // a secant step is limited to this many widths
constexpr double kRootValue = 1e-99;    // |f| below this is a root
constexpr double kOverflowLimit = 1e99; // |f| or |x| above this overflows
constexpr int64_t kPassesSinceBisection = 1000;

void raise(const char* msg) {
    GV::bError = true;
    GV::errMsg = msg;
}
} // namespace

void Key4210() {
    using Util::sgn;
    FnEval::Session s(FnEval::kSolve);
    if (!s.preamble()) return;
    EndOfEditing();
    s.saveContext(false);

    double a = Stk[kY].re;
    double b = Stk[kX].re;
    if (a == 0 && b == 0) {
        a = -kZeroEstimate;
        b = kZeroEstimate;
    } else if (a == b) {
        a = a - std::fabs(a / kEqualSpread);
        b = b + std::fabs(b / kEqualSpread);
    } else if (a > b) {
        std::swap(a, b);
    }

    const char* startFailure = "Function error for initial estimations.";
    double fa = 0;
    double fb = 0;
    s.searchStart(a, fa, true);
    if (s.aborted()) return s.failNoReturn();
    // A first estimate that cannot be evaluated fails at once; the second search must not hide it.
    if (GV::bError) return s.failStart(startFailure);
    const int64_t triesB = s.searchStart(b, fb, false);
    if (s.aborted()) return s.failNoReturn();
    if (GV::bError) return s.failStart(startFailure);

    s.progressStart(triesB);
    int64_t k = 0;
    int64_t passes = 0;
    bool done = false;
    double x = 0;
    double fx = 0;
    while (!done && k < kPassesSinceBisection && passes < solvePassCap) {
        ++passes;
        s.passStart();
        if (sgn(fa) != sgn(fb)) {
            k = 0;
            x = (a + b) / 2;
        } else if (fa != fb) {
            x = (a * fb - b * fa) / (fb - fa);
            const double d = kSecantLimit * std::fabs(b - a);
            if (std::fabs(x) > d) x = a + sgn(x) * d;
        } else {
            x = a + kSecantLimit * std::fabs(b - a);
        }

        fx = s.eval(x);
        if (s.aborted()) return s.failNoReturn();
        if (GV::bError) {
            GV::bError = false;
            const double sum = fa + fb;
            x = sum != 0 ? (a * fb + b * fa) / sum : (a + b) / 2;
            fx = s.eval(x);
            if (s.aborted()) return s.failNoReturn();
            if (GV::bError) done = true;
        }

        if (!std::isfinite(x)) {
            // Only an estimate run off to infinity or NaN gets here; it would never end the search.
            raise("Estimation Overflow.");
            x = FnEval::capped(x);
            done = true;
        } else if (std::fabs(fx) < kRootValue) {
            done = true;
        } else if (!std::isfinite(fx) || std::fabs(fx) > kOverflowLimit) {
            raise("Function Overflow.");
            done = true;
        } else if (x == a || x == b || a == b) {
            // The interval cannot shrink any more. With a sign change (or a zero) between a and b the root
            // is found to the last digit: the end point nearer to it is the answer, with no message.
            if (sgn(fa) != sgn(fb) || fa == 0 || fb == 0) {
                const bool takeA =
                    std::fabs(fa) < std::fabs(fb) || (std::fabs(fa) == std::fabs(fb) && x == a);
                x = takeA ? a : b;
                fx = takeA ? fa : fb;
            } else {
                raise("Search Interval Underflow.");
            }
            done = true;
        } else if (fx == fa && fx == fb) {
            raise("Function value doesn't change with  new estimation.");
            done = true;
        } else if (std::fabs(x) > kOverflowLimit) {
            raise("Estimation Overflow.");
            x = sgn(x) * FnEval::kOverflowValue;
            done = true;
        } else if (fa * fx < 0) {
            b = x;
            fb = fx;
        } else if (fb * fx < 0) {
            a = x;
            fa = fx;
        } else if (std::fabs(fa) < std::fabs(fb) && std::fabs(fx) != std::fabs(fa) &&
                   std::fabs(fx) != std::fabs(fb)) {
            b = x;
            fb = fx;
        } else {
            a = x;
            fa = fx;
        }
        if (a > b) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        ++k;
        s.passEnd();
    }

    const bool passCapHit = !done && passes >= solvePassCap;
    GV::errTitle = s.title();
    if (!GV::bError && (k >= kPassesSinceBisection || passCapHit))
        raise("Unable to find a root using given estimates.");
    Stk[kX].re = x;
    Stk[kZ].re = FnEval::capped(fx);
    s.restoreContext();
    EndOfEditing();
    PrintX("[SOLVE] " + s.label() + "  \u2192");
}

} // namespace Calculator
