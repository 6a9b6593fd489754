#pragma once
// One-argument functions of the f layer: X is replaced by a function of X and the old X becomes LAST X.

#include <string>

namespace Calculator {

/// The function name HYP and HYP⁻¹ show for their argument: "SIN", "COS" or "TAN" for "23" to "25", else "".
std::string HypFunctionName(const std::string& arg);

/// x! (step "42|0"): Γ(x + 1) of the real part; 9.999999999E+99 from 70 on; a pole is an error.
void Key4200();
/// →H.MS (step "42|2"): decimal hours or degrees to H.MMSS.
void Key4202();
/// →RAD (step "42|3"): degrees to radians.
void Key4203();
/// HYP SIN, COS or TAN (step "42|22|" + "23", "24" or "25").
void Key4222();
/// FRAC (step "42|44"): the fractional part of the real part.
void Key4244();

} // namespace Calculator
