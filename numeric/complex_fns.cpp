#include "numeric/complex_fns.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/text_util.h"
#include "numeric/angle.h"
#include "numeric/guarded.h"

#include <cfloat>
#include <cmath>
#include <complex>

namespace Complex_Fns {

using Calculator::RegStruct;

namespace {

using Detail::complexMode;
using Detail::retag;

constexpr int kOverflowFlag = 9;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kLogBase = 10.0;
// What the inverse hyperbolic tangent gives at ±1 instead of an infinity.
constexpr double kAtanhPole = 1E+100;

const RegStruct kI{"", 0.0, 1.0};
const RegStruct kNegI{"", 0.0, -1.0};
const RegStruct kNegHalfI{"", 0.0, -0.5};
const RegStruct kHalf{"", 0.5, 0.0};
const RegStruct kOne{"", 1.0, 0.0};

bool isZero(double re, double im) {
    return re == 0.0 && im == 0.0;
}

// A squared magnitude that overflowed or lost its precision in the subnormal range: the plain formulas
// would give a wrong result for finite, non-zero components, so those take the scaled forms instead.
bool squareOutOfRange(double sq, double re, double im) {
    return (sq < DBL_MIN || std::isinf(sq)) && std::isfinite(re) && std::isfinite(im) && !isZero(re, im);
}

// sqrt(re² + im²), without overflow or underflow of the squares.
double modulus(double re, double im) {
    const double sq = (re * re) + (im * im);
    if (squareOutOfRange(sq, re, im)) return std::hypot(re, im);
    return std::sqrt(sq);
}

// (a + bi) ÷ (c + di) by scaling with the larger divisor component; the divisor is not zero.
void scaledDivide(double a, double b, double c, double d, double& re, double& im) {
    if (std::fabs(c) >= std::fabs(d)) {
        const double r = d / c;
        const double den = c + d * r;
        re = (a + b * r) / den;
        im = (b - a * r) / den;
    } else {
        const double r = c / d;
        const double den = c * r + d;
        re = (a * r + b) / den;
        im = (b * r - a) / den;
    }
}

} // namespace

RegStruct cDiv(const RegStruct& a, const RegStruct& b) {
    const bool cplx = complexMode();
    // Real mode divides by the real part alone, whatever a stale imaginary part holds.
    if (cplx ? isZero(b.re, b.im) : b.re == 0.0) {
        Global_Variables::SetError("ERROR: [ ÷ ] operation", "Divisor Magnitude = 0.0");
        return a;
    }
    RegStruct r;
    if (cplx) {
        const double d = (b.re * b.re) + (b.im * b.im);
        if (squareOutOfRange(d, b.re, b.im) && std::isfinite(a.re) && std::isfinite(a.im)) {
            scaledDivide(a.re, a.im, b.re, b.im, r.re, r.im);
        } else {
            r.re = ((a.re * b.re) + (a.im * b.im)) / d;
            r.im = ((a.im * b.re) - (a.re * b.im)) / d;
        }
    } else {
        r.re = a.re / b.re;
    }
    return retag(r);
}

RegStruct cRecip(const RegStruct& a) {
    const bool cplx = complexMode();
    if (cplx ? isZero(a.re, a.im) : a.re == 0.0) {
        Global_Variables::SetError("ERROR: [ 1/x ] function.", "Argument Magnitude = 0.0");
        return RegStruct{};
    }
    RegStruct r;
    if (cplx) {
        const double d = (a.re * a.re) + (a.im * a.im);
        if (squareOutOfRange(d, a.re, a.im)) {
            scaledDivide(1.0, 0.0, a.re, a.im, r.re, r.im);
        } else {
            r.re = a.re / d;
            r.im = (-a.im) / d;
        }
    } else {
        r.re = 1.0 / a.re;
    }
    return retag(r);
}

RegStruct cPow(const RegStruct& a, const RegStruct& b) {
    if (complexMode()) return cExp(cMult(b, cLn(a)));
    RegStruct r;
    r.re = Global_Methods::raiseTo(a.re, b.re);
    return retag(r);
}

RegStruct cSqrt(const RegStruct& a) {
    if (complexMode()) {
        if (isZero(a.re, a.im)) return a;
        return cExp(cMult(kHalf, cLn(a)));
    }
    RegStruct r;
    r.re = Global_Methods::sqRoot(a.re);
    return retag(r);
}

RegStruct cExp(const RegStruct& a) {
    RegStruct r;
    const double e = std::exp(a.re);
    if (complexMode()) {
        const AngleBrain angle(a.im, "RAD");
        // An exact zero part stays zero when e overflows: 0 times infinity would be "not a number".
        const double c = angle.angleCOS();
        const double s = angle.angleSIN();
        r.re = c == 0.0 ? 0.0 : c * e;
        r.im = s == 0.0 ? 0.0 : s * e;
    } else {
        r.re = e;
    }
    return retag(r);
}

namespace {

// The common body of LN and LOG: ln of the argument, and in complex mode its angle, each divided by scale.
RegStruct logarithm(const RegStruct& a, const char* title, double scale) {
    const bool cplx = complexMode();
    // Real mode takes the logarithm of the real part alone, which must be positive.
    if (cplx ? isZero(a.re, a.im) : !(a.re > 0.0)) {
        Global_Variables::SetError(title, "Divisor Magnitude ≤ 0.0");
        return RegStruct{};
    }
    RegStruct r;
    if (cplx) {
        // The library's logarithm keeps its digits near |z| = 1, where log of the modulus cancels.
        r.re = std::log(std::complex<double>(a.re, a.im)).real() / scale;
        r.im = Argument(a) / scale;
    } else {
        r.re = std::log(a.re) / scale;
    }
    return retag(r);
}

} // namespace

// Dividing by 1.0 is exact, so LN shares the body of LOG.
RegStruct cLn(const RegStruct& a) {
    return logarithm(a, "ERROR: [ LN ] function.", 1.0);
}

RegStruct cLog(const RegStruct& a) {
    return logarithm(a, "ERROR: [ LOG ] function.", std::log(kLogBase));
}

RegStruct cModu(const RegStruct& a) {
    return RegStruct{"r", modulus(a.re, a.im), 0.0};
}

double Argument(const RegStruct& a) {
    if (a.re == 0.0 && a.im == 0.0) return 0.0;
    if (a.re == 0.0 && a.im < 0.0) return -kHalfPi;
    if (a.re == 0.0 && a.im > 0.0) return kHalfPi;
    if (a.re < 0.0 && a.im == 0.0) return kPi;
    if (a.re > 0.0 && a.im == 0.0) return 0.0;
    return std::atan2(a.im, a.re);
}

RegStruct cToPolar(const RegStruct& a) {
    RegStruct r;
    r.re = modulus(a.re, a.im);
    AngleBrain angle(0.0, Global_Variables::angMode);
    r.im = angle.PolarAngle(a.re, a.im);
    return retag(r);
}

RegStruct cToRect(const RegStruct& a) {
    RegStruct r;
    const AngleBrain angle(a.im, Global_Variables::angMode);
    r.re = angle.angleCOS() * a.re;
    r.im = angle.angleSIN() * a.re;
    return retag(r);
}

RegStruct cChs(const RegStruct& a) {
    RegStruct r = a;
    r.re = -a.re;
    return r;
}

RegStruct cFrac(const RegStruct& a) {
    RegStruct r = a;
    r.re = Global_Methods::fracPart(a.re);
    return r;
}

RegStruct cInt(const RegStruct& a) {
    RegStruct r = a;
    r.re = Global_Methods::intPart(a.re);
    return r;
}

RegStruct cRnd(const RegStruct& a) {
    RegStruct r = a;
    r.re = Global_Methods::roundTo(a.re, Settings_Vars::nDecs);
    return r;
}

// ---- Trigonometric and hyperbolic functions: real mode through the angle object or hypFn. Complex mode
// ---- works in radians whatever the angle mode, with the standard library's functions, which stay accurate
// ---- where the exponential and logarithmic formulas overflow or cancel. On a branch cut the side is chosen
// ---- to give the values those formulas give there, and their guards and messages are kept.

namespace {

using Cx = std::complex<double>;

Cx toCx(const RegStruct& z) {
    return {z.re, z.im};
}

RegStruct fromCx(const Cx& w) {
    return retag(RegStruct{"", w.real(), w.imag()});
}

// a·b where an exact zero factor wins over an infinite one, as in the exponential.
double timesExact(double a, double b) {
    return a == 0.0 || b == 0.0 ? 0.0 : a * b;
}

// The sine and cosine of a real angle in radians, through the angle object: exact at multiples of π/2.
struct SinCos {
    double sin, cos;
};

SinCos sinCosOf(double radians) {
    const AngleBrain angle(radians, "RAD");
    return {angle.angleSIN(), angle.angleCOS()};
}

// sin(x + iy) = sin x cosh y + i cos x sinh y, and the like: the real angle's exact values survive, and
// nothing overflows before the true value does.
RegStruct sine(const RegStruct& z) {
    const SinCos x = sinCosOf(z.re);
    return retag(RegStruct{"", timesExact(x.sin, std::cosh(z.im)), timesExact(x.cos, std::sinh(z.im))});
}

RegStruct cosine(const RegStruct& z) {
    const SinCos x = sinCosOf(z.re);
    return retag(RegStruct{"", timesExact(x.cos, std::cosh(z.im)), -timesExact(x.sin, std::sinh(z.im))});
}

RegStruct hypSine(const RegStruct& z) {
    const SinCos y = sinCosOf(z.im);
    return retag(RegStruct{"", timesExact(std::sinh(z.re), y.cos), timesExact(std::cosh(z.re), y.sin)});
}

RegStruct hypCosine(const RegStruct& z) {
    const SinCos y = sinCosOf(z.im);
    return retag(RegStruct{"", timesExact(std::cosh(z.re), y.cos), timesExact(std::sinh(z.re), y.sin)});
}

// A point on the real axis, put on the side of its branch cut that the logarithmic formulas take: below
// the axis right of the origin, above it left of the origin.
Cx realAxisSide(const RegStruct& z) {
    if (z.im != 0.0) return toCx(z);
    return {z.re, z.re > 0.0 ? -0.0 : 0.0};
}

} // namespace

RegStruct cSin(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(z.re, Global_Variables::angMode).angleSIN());
    return sine(z);
}

RegStruct cCos(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(z.re, Global_Variables::angMode).angleCOS());
    return cosine(z);
}

RegStruct cTan(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(z.re, Global_Variables::angMode).angleTAN());
    const RegStruct c = cosine(z);
    if (isZero(c.re, c.im)) return cDiv(sine(z), c); // refused: the sine comes back
    return fromCx(std::tan(toCx(z)));
}

RegStruct cASin(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(0.0, Global_Variables::angMode).angleASIN(z.re));
    return fromCx(std::asin(realAxisSide(z)));
}

RegStruct cACos(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(0.0, Global_Variables::angMode).angleACOS(z.re));
    return fromCx(std::acos(realAxisSide(z)));
}

RegStruct cATan(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(AngleBrain(0.0, Global_Variables::angMode).angleATAN(z.re));
    if (z.re == 0.0 && (z.im == 1.0 || z.im == -1.0)) {
        // The poles ±i: the logarithmic formula reports them through its division or its logarithm.
        const RegStruct dif = cDif(kI, z);
        const RegStruct sum = cAdd(kI, z);
        return retag(cMult(cLn(cDiv(dif, sum)), kNegHalfI));
    }
    // The cuts on the imaginary axis beyond ±i are taken from the right.
    return fromCx(std::atan(Cx(z.re == 0.0 ? 0.0 : z.re, z.im)));
}

RegStruct cHSin(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "SIN"));
    return hypSine(z);
}

RegStruct cHCos(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "COS"));
    return hypCosine(z);
}

RegStruct cHTan(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "TAN"));
    const RegStruct sum = hypCosine(z);
    if (isZero(sum.re, sum.im)) { // refused: the difference e^z − e^(−z) comes back
        const RegStruct s = hypSine(z);
        return cDiv(RegStruct{"", 2.0 * s.re, 2.0 * s.im}, sum);
    }
    return fromCx(std::tanh(toCx(z)));
}

RegStruct cHASin(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "ASIN"));
    // The cuts on the imaginary axis beyond ±i: above i from the right, below −i from the left.
    if (z.re == 0.0) return fromCx(std::asinh(Cx(z.im < 0.0 ? -0.0 : 0.0, z.im)));
    return fromCx(std::asinh(toCx(z)));
}

RegStruct cHACos(const RegStruct& z) {
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "ACOS"));
    // ln(z + sqrt(z² − 1)) is the principal value right of the imaginary axis and its negative left of it
    // (and on the axis below the origin); on the real axis it is the limit from below left of the origin.
    const Cx w = std::acosh(z.im == 0.0 ? Cx(z.re, z.re < 0.0 ? -0.0 : 0.0) : toCx(z));
    const bool negated = z.re < 0.0 || (z.re == 0.0 && z.im < 0.0);
    return fromCx(negated ? -w : w);
}

RegStruct cHATan(const RegStruct& z) {
    // Real mode looks at the real part alone: an imaginary part left over from complex mode plays no part.
    if ((z.re == 1.0 || z.re == -1.0) && (z.im == 0.0 || !complexMode())) {
        Calculator::bFlag[kOverflowFlag] = true;
        return RegStruct{"", Util::sgn(z.re) * kAtanhPole, 0.0};
    }
    if (!complexMode()) return Calculator::Real(Global_Methods::hypFn(z.re, "ATAN"));
    // The cuts on the real axis beyond ±1 are taken from above.
    return fromCx(std::atanh(Cx(z.re, z.im == 0.0 ? 0.0 : z.im)));
}

} // namespace Complex_Fns
