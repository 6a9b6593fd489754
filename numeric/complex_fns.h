#pragma once
// Complex arithmetic and functions on calculator values. Complex mode (flag 8) decides, at the moment of
// computing, whether a value is its real part alone or re + i·im; the operands' tags are never consulted.
// Failures set the pending error; no function reads or clears it.

#include "ground/state.h"

namespace Complex_Fns {

namespace Detail {
inline constexpr int kComplexFlag = 8;
inline bool complexMode() {
    return Calculator::bFlag[kComplexFlag];
}
// The last step of most functions: a result without an imaginary part (−0 included) is a real value.
inline Calculator::RegStruct retag(Calculator::RegStruct r) {
    if (r.im == 0.0) r.Ty = "r";
    return r;
}
} // namespace Detail

// Inline, the three of them: a program's arithmetic steps run them at every pass.
/// a + b (the result keeps a's tag unless its imaginary part is 0, then "r").
inline Calculator::RegStruct cAdd(const Calculator::RegStruct& a, const Calculator::RegStruct& b) {
    Calculator::RegStruct r = a;
    r.re = a.re + b.re;
    r.im = Detail::complexMode() ? a.im + b.im : 0.0;
    return Detail::retag(r);
}
/// a − b (the result keeps a's tag unless its imaginary part is 0, then "r").
inline Calculator::RegStruct cDif(const Calculator::RegStruct& a, const Calculator::RegStruct& b) {
    Calculator::RegStruct r = a;
    r.re = a.re - b.re;
    r.im = Detail::complexMode() ? a.im - b.im : 0.0;
    return Detail::retag(r);
}
/// a × b.
inline Calculator::RegStruct cMult(const Calculator::RegStruct& a, const Calculator::RegStruct& b) {
    Calculator::RegStruct r;
    if (Detail::complexMode()) {
        r.re = (a.re * b.re) - (a.im * b.im);
        r.im = (a.re * b.im) + (a.im * b.re);
    } else {
        r.re = a.re * b.re;
    }
    return Detail::retag(r);
}
/// a ÷ b; a zero divisor sets "ERROR: [ ÷ ] operation" / "Divisor Magnitude = 0.0" and returns a.
Calculator::RegStruct cDiv(const Calculator::RegStruct& a, const Calculator::RegStruct& b);
/// 1 ÷ a; a zero operand sets "ERROR: [ 1/x ] function." / "Argument Magnitude = 0.0" and returns the empty
/// value.
Calculator::RegStruct cRecip(const Calculator::RegStruct& a);
/// a to the power b.
Calculator::RegStruct cPow(const Calculator::RegStruct& a, const Calculator::RegStruct& b);
/// The square root of a (complex mode: a itself when it is 0).
Calculator::RegStruct cSqrt(const Calculator::RegStruct& a);
/// e to the power a.
Calculator::RegStruct cExp(const Calculator::RegStruct& a);
/// The natural logarithm; a zero (real mode: non-positive) operand sets "ERROR: [ LN ] function." and returns
/// the empty value.
Calculator::RegStruct cLn(const Calculator::RegStruct& a);
/// The common logarithm; fails like cLn under "ERROR: [ LOG ] function.".
Calculator::RegStruct cLog(const Calculator::RegStruct& a);
/// The modulus as a real value, in both modes.
Calculator::RegStruct cModu(const Calculator::RegStruct& a);
/// The angle of the point (a.re, a.im) in radians, from −π to π.
double Argument(const Calculator::RegStruct& a);
/// Modulus in re, angle in the angle mode in im.
Calculator::RegStruct cToPolar(const Calculator::RegStruct& a);
/// The rectangular form of a radius in re and an angle (in the angle mode) in im.
Calculator::RegStruct cToRect(const Calculator::RegStruct& a);
/// The real part negated; tag and imaginary part kept.
Calculator::RegStruct cChs(const Calculator::RegStruct& a);
/// The fractional part of the real part; tag and imaginary part kept.
Calculator::RegStruct cFrac(const Calculator::RegStruct& a);
/// The integer part of the real part; tag and imaginary part kept.
Calculator::RegStruct cInt(const Calculator::RegStruct& a);
/// The real part rounded to the display decimals (Settings_Vars::nDecs); tag and imaginary part kept.
Calculator::RegStruct cRnd(const Calculator::RegStruct& a);

/// Sine (real mode: of an angle in the angle mode; complex mode: in radians).
Calculator::RegStruct cSin(const Calculator::RegStruct& z);
/// Cosine.
Calculator::RegStruct cCos(const Calculator::RegStruct& z);
/// Tangent.
Calculator::RegStruct cTan(const Calculator::RegStruct& z);
/// Inverse sine (real mode: an angle in the angle mode).
Calculator::RegStruct cASin(const Calculator::RegStruct& z);
/// Inverse cosine.
Calculator::RegStruct cACos(const Calculator::RegStruct& z);
/// Inverse tangent.
Calculator::RegStruct cATan(const Calculator::RegStruct& z);
/// Hyperbolic sine.
Calculator::RegStruct cHSin(const Calculator::RegStruct& z);
/// Hyperbolic cosine.
Calculator::RegStruct cHCos(const Calculator::RegStruct& z);
/// Hyperbolic tangent.
Calculator::RegStruct cHTan(const Calculator::RegStruct& z);
/// Inverse hyperbolic sine.
Calculator::RegStruct cHASin(const Calculator::RegStruct& z);
/// Inverse hyperbolic cosine.
Calculator::RegStruct cHACos(const Calculator::RegStruct& z);
/// Inverse hyperbolic tangent; at ±1 + 0i sets flag 9 and returns ±1E+100 with an empty tag, no error.
Calculator::RegStruct cHATan(const Calculator::RegStruct& z);

} // namespace Complex_Fns
