#pragma once
// One-argument functions of the g layer: X is replaced by a function of X and the old X becomes LAST X.

namespace Calculator {

/// →H (step "43|2"): H.MMSS to decimal hours or degrees.
void Key4302();
/// →DEG (step "43|3"): radians to degrees.
void Key4303();
/// x² (step "43|11").
void Key4311();
/// LN (step "43|12").
void Key4312();
/// LOG (step "43|13").
void Key4313();
/// ABS (step "43|16"): the magnitude, a real value.
void Key4316();
/// HYP⁻¹ SIN, COS or TAN (step "43|22|" + "23", "24" or "25").
void Key4322();
/// SIN⁻¹ (step "43|23"), in the angle mode.
void Key4323();
/// COS⁻¹ (step "43|24"), in the angle mode.
void Key4324();
/// TAN⁻¹ (step "43|25"), in the angle mode.
void Key4325();
/// RND (step "43|34"): the real part rounded to the display decimals.
void Key4334();
/// INT (step "43|44"): the integer part of the real part.
void Key4344();

} // namespace Calculator
