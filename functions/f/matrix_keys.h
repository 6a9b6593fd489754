#pragma once
// The matrix keys of the f layer: MATRIX n, DIM and RESULT.

namespace Calculator {

/// MATRIX n (step "42|16|" + digit): one of the ten matrix utilities.
void Key4216();
/// DIM (step "42|23|" + "11".."15", "25" or "24"): dimensions a matrix to |Y| rows by |X| columns.
void Key4223();
/// RESULT (step "42|26|" + "11".."15"): chooses the matrix that receives matrix results.
void Key4226();

} // namespace Calculator
