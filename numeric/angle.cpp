#include "numeric/angle.h"

#include "ground/globals.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegPerHalfTurn = 180.0;
constexpr double kGradPerHalfTurn = 200.0;
constexpr double kDegPerTurn = 360.0;
constexpr double kGradPerTurn = 400.0;
// π/180 and π/200 each as the nearest double plus the nearest double to what that leaves out.
constexpr double kRadPerDegreeHi = 0.017453292519943295;
constexpr double kRadPerDegreeLo = 2.9486522708701687e-19;
constexpr double kRadPerGradHi = 0.015707963267948967;
constexpr double kRadPerGradLo = -7.754553812077691e-19;
constexpr double kSlopeScale = 100.0;
constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerDegree = 3600.0;
// Guards against a representation error just below a whole degree or minute.
constexpr double kDmsNudge = 1E-11;
// Seconds are cut to a millionth after adding a tenth of a millionth.
constexpr double kMicro = 1000000.0;
constexpr double kMicroNudge = 0.1;
// Seconds (or decimal minutes) above this carry into the next minute (or degree).
constexpr double kCarryAbove = 59.99;
constexpr double kMinutesMax = 59.0;
// The tangent at an odd multiple of π/2.
constexpr double kTanPole = 9.999999999E+99;
// Decimals after the leading digit when a trigonometric result is rounded to 16 significant digits.
constexpr int kTrigDecimals = 15;

// r rounded to 16 significant digits; zero (of either sign) comes back as +0.
double roundTrig(double r) {
    if (r == 0.0) return 0.0;
    if (!std::isfinite(r)) return r;
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::scientific, kTrigDecimals);
    double out = r;
    std::from_chars(buf, res.ptr, out);
    return out;
}

} // namespace

AngleBrain::AngleBrain(double v, const std::string& unit) {
    const double s = v < 0.0 ? -1.0 : 1.0;
    if (unit == "DEG") {
        value = (v * kPi) / kDegPerHalfTurn;
    } else if (unit == "GRAD") {
        value = (v * kPi) / kGradPerHalfTurn;
    } else if (unit == "%") {
        value = std::atan(v / kSlopeScale);
    } else if (unit == "DMS") {
        const double a = std::fabs(v) + kDmsNudge;
        const double d = Global_Methods::intPart(a);
        const double m = Global_Methods::intPart(Global_Methods::fracPart(a) * 100.0);
        const double sec = Global_Methods::fracPart(a * 100.0) * 100.0;
        const double degrees = (d + m / kMinutesPerDegree) + sec / kSecondsPerDegree;
        value = ((s * degrees) * kPi) / kDegPerHalfTurn;
    } else if (unit == "DMd") {
        const double a = std::fabs(v);
        const double d = Global_Methods::intPart(a);
        const double degrees = d + (Global_Methods::fracPart(a) * 100.0) / kMinutesPerDegree;
        value = ((s * degrees) * kPi) / kDegPerHalfTurn;
    } else {
        value = v;
    }
    if (unit == "DEG") turn_ = kDegPerTurn;
    if (unit == "GRAD") turn_ = kGradPerTurn;
    given_ = v;
    convertedValue_ = value;
}

double AngleBrain::ValueInUnit(const std::string& unit) const {
    const double s = value < 0.0 ? -1.0 : 1.0;
    if (unit == "DEG") return (kDegPerHalfTurn * value) / kPi;
    if (unit == "GRAD") return (kGradPerHalfTurn * value) / kPi;
    if (unit == "%") return std::tan(value) * kSlopeScale;
    if (unit == "DMS") {
        const double a = (std::fabs(value) * kDegPerHalfTurn) / kPi;
        double d = std::floor(a + kDmsNudge);
        const double r = a - d;
        double m = std::floor(r * kMinutesPerDegree + kDmsNudge);
        double sec =
            std::floor(((r - m / kMinutesPerDegree) * kSecondsPerDegree) * kMicro + kMicroNudge) / kMicro;
        if (sec > kCarryAbove) {
            m = m + 1.0;
            sec = 0.0;
        }
        if (m > kMinutesMax) {
            d = d + 1.0;
            m = 0.0;
        }
        return s * ((m / 100.0 + d) + sec / 10000.0);
    }
    if (unit == "DMd") {
        const double a = (std::fabs(value) * kDegPerHalfTurn) / kPi;
        double d = std::floor(a + kDmsNudge);
        double m = (a - d) * kMinutesPerDegree + kDmsNudge;
        if (m > kCarryAbove) {
            m = 0.0;
            d = d + 1.0;
        }
        return s * (m / 100.0 + d);
    }
    return value;
}

namespace {

// Where an angle lies among the multiples of a right angle: p = 0 means a whole multiple of π, p ≠ 0 and
// q = 0 an odd multiple of π/2. Both are exact tests of the parts fracPart gives.
enum class RightAngle { WholePi, OddHalfPi, Other };

RightAngle rightAngleOf(double value) {
    if (Global_Methods::fracPart(value / kPi) == 0.0) return RightAngle::WholePi;
    if (Global_Methods::fracPart(2.0 * (value / kPi)) == 0.0) return RightAngle::OddHalfPi;
    return RightAngle::Other;
}

} // namespace

bool AngleBrain::givenInTurns() const {
    return turn_ != 0.0 && std::isfinite(given_) && value == convertedValue_;
}

AngleBrain::QuarterTurns AngleBrain::quarterTurns() const {
    // An angle in degrees or grads is split exactly, in its own unit, into whole right angles and a
    // remainder of at most half a right angle: only the remainder goes through π, so an angle near any
    // right angle keeps its last digits. fmod is exact, and so is the subtraction of the right angles,
    // because the remainder is a multiple of the reduced angle's last place.
    const double quarter = turn_ / 4.0;
    const double inTurn = std::fmod(given_, turn_);
    const double quarters = std::nearbyint(inTurn / quarter);
    const double rest = inTurn - quarters * quarter;
    const int quadrant = (static_cast<int>(quarters) % 4 + 4) % 4;

    // The remainder in radians as an unevaluated sum hi + lo, good to about 32 digits: the product with the
    // leading part of π/180 (or π/200) is split exactly with fma, the trailing part adds its share.
    const bool degrees = turn_ == kDegPerTurn;
    const double perUnitHi = degrees ? kRadPerDegreeHi : kRadPerGradHi;
    const double perUnitLo = degrees ? kRadPerDegreeLo : kRadPerGradLo;
    const double product = rest * perUnitHi;
    const double error = std::fma(rest, perUnitHi, -product) + rest * perUnitLo;
    const double hi = product + error;
    const double lo = error - (hi - product);
    return {hi, lo, quadrant, rest == 0.0};
}

namespace {

// sin, cos and tan of hi + lo, a remainder of at most π/4: the double functions of hi with a first-order
// correction for lo, summed once in extended precision (within 1 ulp); the tangent, whose slope reaches 2,
// in extended precision throughout.
double sinOf(double hi, double lo) {
    return static_cast<double>(static_cast<long double>(std::sin(hi)) +
                               static_cast<long double>(std::cos(hi)) * lo);
}

double cosOf(double hi, double lo) {
    return static_cast<double>(static_cast<long double>(std::cos(hi)) -
                               static_cast<long double>(std::sin(hi)) * lo);
}

long double tanOf(double hi, double lo) {
    return std::tan(static_cast<long double>(hi) + lo);
}

} // namespace

double AngleBrain::angleSIN() const {
    if (givenInTurns()) {
        const QuarterTurns q = quarterTurns();
        if (q.exact) return roundTrig(q.quadrant == 1 ? 1.0 : q.quadrant == 3 ? -1.0 : 0.0);
        switch (q.quadrant) {
        case 0: return roundTrig(sinOf(q.hi, q.lo));
        case 1: return roundTrig(cosOf(q.hi, q.lo));
        case 2: return roundTrig(-sinOf(q.hi, q.lo));
        default: return roundTrig(-cosOf(q.hi, q.lo));
        }
    }
    switch (rightAngleOf(value)) {
    case RightAngle::WholePi: return roundTrig(0.0);
    case RightAngle::OddHalfPi: return roundTrig(Util::sgn(std::sin(value)));
    case RightAngle::Other: break;
    }
    return roundTrig(std::sin(value));
}

double AngleBrain::angleCOS() const {
    if (givenInTurns()) {
        const QuarterTurns q = quarterTurns();
        if (q.exact) return roundTrig(q.quadrant == 0 ? 1.0 : q.quadrant == 2 ? -1.0 : 0.0);
        switch (q.quadrant) {
        case 0: return roundTrig(cosOf(q.hi, q.lo));
        case 1: return roundTrig(-sinOf(q.hi, q.lo));
        case 2: return roundTrig(-cosOf(q.hi, q.lo));
        default: return roundTrig(sinOf(q.hi, q.lo));
        }
    }
    switch (rightAngleOf(value)) {
    case RightAngle::WholePi: return roundTrig(Util::sgn(std::cos(value)));
    case RightAngle::OddHalfPi: return roundTrig(0.0);
    case RightAngle::Other: break;
    }
    return roundTrig(std::cos(value));
}

double AngleBrain::angleTAN() const {
    if (givenInTurns()) {
        const QuarterTurns q = quarterTurns();
        // At an odd right angle the pole takes the sign of the angle as given.
        if (q.exact) return roundTrig(q.quadrant % 2 == 0 ? 0.0 : kTanPole * Util::sgn(given_));
        // Beside an odd right angle the tangent is −cot of the remainder.
        const long double t = tanOf(q.hi, q.lo);
        return roundTrig(static_cast<double>(q.quadrant % 2 == 0 ? t : -1.0L / t));
    }
    switch (rightAngleOf(value)) {
    case RightAngle::WholePi: return roundTrig(0.0);
    case RightAngle::OddHalfPi: return roundTrig(kTanPole * Util::sgn(std::tan(value)));
    case RightAngle::Other: break;
    }
    return roundTrig(std::tan(value));
}

double AngleBrain::angleASIN(double x) {
    if (std::fabs(x) > 1.0) {
        Global_Variables::SetError("ERROR: Illegal value", "Arc-Sine of |X| > 1.0");
        return x;
    }
    value = std::asin(x);
    return ValueInUnit(Global_Variables::angMode);
}

double AngleBrain::angleACOS(double x) {
    if (std::fabs(x) > 1.0) {
        Global_Variables::SetError("ERROR: Illegal value", "Arc-Cosine of |X| > 1.0");
        return x;
    }
    value = std::acos(x);
    return ValueInUnit(Global_Variables::angMode);
}

double AngleBrain::angleATAN(double x) {
    value = std::atan(x);
    return ValueInUnit(Global_Variables::angMode);
}

double AngleBrain::PolarAngle(double x, double y) {
    if (x == 0.0 && y == 0.0)
        value = 0.0;
    else if (x == 0.0 && y < 0.0)
        value = -kHalfPi;
    else if (x == 0.0 && y > 0.0)
        value = kHalfPi;
    else if (x < 0.0 && y == 0.0)
        value = kPi;
    else if (x > 0.0 && y == 0.0)
        value = 0.0;
    else
        value = std::atan2(y, x);
    return ValueInUnit(Global_Variables::angMode);
}
