/*
 * Computes the gamma function and its logarithm in double arithmetic, choosing a method by the
 * size of the argument. GammaFn hands large magnitudes to GammaStirF and shifts the others into a
 * short interval, gathering the factors passed on the way in one product. GammaLN takes the
 * logarithm of GammaFn while that is far from overflow, then sums a series directly. Nothing is
 * kept between calls.
 */
#include "numeric/gamma.h"

#include "numeric/guarded.h"

#include <cmath>

namespace Gamma {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSqrtTwoPi = 2.5066282746310007;
constexpr double kLnSqrtTwoPi = 0.9189385332046728;
constexpr double kEulerGamma = 0.5772156649015329;
// Above this x^(x − 0.5) would overflow before the division by e^x, so the power is taken in two halves.
constexpr double kStirlingSplit = 143.01608;
// Above this magnitude Stirling's formula is used.
constexpr double kStirlingFrom = 33.0;
// Arguments this close to 0 (or a pole) leave the recurrence by the small-argument formula.
constexpr double kSmallArg = 1E-9;
// From here ln Γ comes from the asymptotic series instead of ln(Γ).
constexpr double kLnSeriesFrom = 140.0;
// From here the short series is enough.
constexpr double kLnShortSeriesFrom = 1000.0;
// Above this the series adds nothing.
constexpr double kLnNoSeriesAbove = 1E8;

constexpr double kStir[] = {0.08333333333334822, 0.0034722222160545866, -0.0026813261780578124,
                            -0.00022954996161337813, 0.0007873113957930937};

// Ascending powers.
constexpr double kP[] = {1.0,
                         0.4942148268014971,
                         0.20744822764843598,
                         0.04763678004571372,
                         0.010421379756176158,
                         0.0011913514700658638,
                         0.00016011952247675185};
constexpr double kQ[] = {1.0,
                         0.0714304917030273,
                         -0.23459179571824335,
                         0.035823639860549865,
                         0.011813978522206043,
                         -0.004456419138517973,
                         0.0005396055804933034,
                         -2.3158187332412014E-05};

constexpr double kLnA[] = {0.0833333333333332, -0.002777777777300997, 0.0007936503404577169,
                           -0.0005950619042843014, 0.0008116141674705084};
constexpr double kLnShort[] = {0.08333333333333333, -0.002777777777777778, 0.0007936507936507938};

// Works from the highest coefficient down, so c[0] is the constant term. The index is tested
// before it is decremented, which lets the unsigned count stop after 0.
template <size_t N> double horner(const double (&c)[N], double x) {
    double r = c[N - 1];
    for (size_t i = N - 1; i-- > 0;)
        r = r * x + c[i];
    return r;
}

} // namespace

double GammaStirF(double x) {
    const double w = 1.0 / x;
    const double c = 1.0 + w * (kStir[0] + w * (kStir[1] + w * (kStir[2] + w * (kStir[3] + w * kStir[4]))));
    const double e = std::exp(x);
    double y;
    if (x > kStirlingSplit) {
        // The exponent is half of x − 0.5. Dividing by e^x between the two factors keeps x = 150
        // near 1E260, where the whole power would reach about 1E325.
        const double v = std::pow(x, 0.5 * x - 0.25);
        y = v * (v / e);
    } else {
        y = std::pow(x, x - 0.5) / e;
    }
    return kSqrtTwoPi * y * c;
}

double GammaFn(double x) {
    const double q = std::fabs(x);
    if (q > kStirlingFrom) {
        if (x >= 0.0) return GammaStirF(x);
        const double n = Global_Methods::intPart(q);
        // Γ alternates in sign between negative whole numbers: x = −33.5 has n = 33 and is
        // positive, −34.5 is negative.
        const double s = std::fmod(n, 2.0) == 0.0 ? -1.0 : 1.0;
        double z = q - n;
        if (z > 0.5) z = q - (n + 1.0);
        const double w = std::fabs(q * std::sin(kPi * z));
        return s * (kPi / (w * GammaStirF(q)));
    }
    double f = 1.0;
    // Γ(x) = (x − 1)·Γ(x − 1): 5 ends with x = 2 and f = 4·3·2 = 24.
    while (x >= 3.0) {
        x = x - 1.0;
        f = x * f;
    }
    bool small = false;
    while (x < 0.0) {
        if (x > -kSmallArg) {
            small = true;
            break;
        }
        f = f / x;
        x = x + 1.0;
    }
    while (!small && x < 2.0) {
        if (x < kSmallArg) {
            small = true;
            break;
        }
        // Upward the factor is the x being left: 0.5 gives f = 1 / 0.5 / 1.5 and x = 2.5.
        f = f / x;
        x = x + 1.0;
    }
    // Near 0, 1/Γ(x) is about x + γx². A whole x ≤ 0 arrives here as exactly 0 and yields an
    // infinity.
    if (small) return f / ((1.0 + kEulerGamma * x) * x);
    if (x == 2.0) return f;
    x = x - 2.0;
    return f * horner(kP, x) / horner(kQ, x);
}

double GammaLN(double x) {
    if (x < 0.0) return x;
    if (x < kLnSeriesFrom) return std::log(GammaFn(x));
    // Working in logarithms avoids Γ itself, which overflows a double soon after 171.
    const double l = (x - 0.5) * std::log(x) - x + kLnSqrtTwoPi;
    if (x > kLnNoSeriesAbove) return l;
    const double p = 1.0 / (x * x);
    if (x >= kLnShortSeriesFrom) return l + ((kLnShort[2] * p + kLnShort[1]) * p + kLnShort[0]) / x;
    return l + (kLnA[0] + p * (kLnA[1] + p * (kLnA[2] + p * (kLnA[3] + p * kLnA[4])))) / x;
}

} // namespace Gamma
