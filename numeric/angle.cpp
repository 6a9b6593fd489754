#include "numeric/angle.h"

#include "engine/globals.h"
#include "engine/text_util.h"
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

double AngleBrain::trigRadians() const {
    if (turn_ == 0.0 || !(value == convertedValue_)) return value;
    return (std::fmod(given_, turn_) * kPi) / (turn_ / 2.0);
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

double AngleBrain::angleSIN() const {
    const double radians = trigRadians();
    switch (rightAngleOf(radians)) {
    case RightAngle::WholePi: return roundTrig(0.0);
    case RightAngle::OddHalfPi: return roundTrig(Util::sgn(std::sin(radians)));
    case RightAngle::Other: break;
    }
    return roundTrig(std::sin(radians));
}

double AngleBrain::angleCOS() const {
    const double radians = trigRadians();
    switch (rightAngleOf(radians)) {
    case RightAngle::WholePi: return roundTrig(Util::sgn(std::cos(radians)));
    case RightAngle::OddHalfPi: return roundTrig(0.0);
    case RightAngle::Other: break;
    }
    return roundTrig(std::cos(radians));
}

double AngleBrain::angleTAN() const {
    const double radians = trigRadians();
    switch (rightAngleOf(radians)) {
    case RightAngle::WholePi: return roundTrig(0.0);
    case RightAngle::OddHalfPi: return roundTrig(kTanPole * Util::sgn(std::tan(radians)));
    case RightAngle::Other: break;
    }
    return roundTrig(std::tan(radians));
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
