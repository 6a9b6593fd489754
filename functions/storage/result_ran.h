#pragma once
// The RESULT matrix choice and recall, and the recall of the random seed.

namespace Calculator {

/// STO RESULT (step "44|26"): the matrix described in X becomes the RESULT matrix.
void Key4426();

/// RCL RESULT (step "45|26"): the RESULT matrix's descriptor into X, lifting when lift is enabled.
void Key4526();

/// RCL RAN# (step "45|36"): the random generator's seed into X as a real number.
void Key4536();

} // namespace Calculator
