#pragma once
// One angle, held in radians, with the conversions between the calculator's angle units and the
// trigonometric functions. A caller makes one object per computation, asks it once and drops it.

#include <string>

/// Unit codes: "DEG", "RAD", "GRAD", "%" (slope × 100), "DMS" (D.MMSSss), "DMd" (D.MMmm); any other text
/// counts as radians.
class AngleBrain {
  public:
    /// The angle v given in unit.
    AngleBrain(double v, const std::string& unit);

    /// The angle converted into unit.
    double ValueInUnit(const std::string& unit) const;

    /// The sine, exactly 0 or ±1 at whole multiples of π/2, rounded to 16 significant digits. An angle given
    /// in degrees or grads is within 1 ulp before that rounding, however large or close to a right angle.
    double angleSIN() const;
    /// The cosine, exactly 0 or ±1 at whole multiples of π/2, rounded to 16 significant digits; as exact as
    /// the sine.
    double angleCOS() const;
    /// The tangent, 0 at multiples of π and ±9.999999999E+99 at odd multiples of π/2, rounded to 16 digits;
    /// as exact as the sine. In degrees and grads the pole takes the sign of the angle as given.
    double angleTAN() const;

    /// Sets the angle to arcsin(x) and returns it in the angle mode; |x| > 1 sets "ERROR: Illegal value" /
    /// "Arc-Sine of |X| > 1.0" and returns x, the angle unchanged.
    double angleASIN(double x);
    /// Sets the angle to arccos(x) and returns it in the angle mode; |x| > 1 fails like angleASIN.
    double angleACOS(double x);
    /// Sets the angle to arctan(x) and returns it in the angle mode.
    double angleATAN(double x);
    /// Sets the angle to that of the point (x, y), from −π to π, and returns it in the angle mode.
    double PolarAngle(double x, double y);

    /// The angle in radians.
    double value = 0.0;

  private:
    /// An angle in degrees or grads split into whole right angles and what is left, in radians.
    struct QuarterTurns {
        double hi, lo; // the remainder, at most half a right angle either way, in radians as hi + lo
        int quadrant;  // the whole right angles, modulo 4
        bool exact;    // the angle is a whole number of right angles
    };
    /// True while the angle is the one given in degrees or grads; an angle set afterwards is in radians.
    bool givenInTurns() const;
    QuarterTurns quarterTurns() const;

    double turn_ = 0.0;  // a whole turn in the unit the angle was given in; 0 for radians and the others
    double given_ = 0.0; // the angle as given, in that unit
    double convertedValue_ = 0.0;
};
