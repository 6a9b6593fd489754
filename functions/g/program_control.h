#pragma once
// Program control keys that are never stored as steps: BST, P/R and MEM.

namespace Calculator {

/// BST (g SST): steps the current line back by one (from line 0 to the last non-empty line) and leaves
/// the program line in dspLine while the key is held, in run mode as well. Executes nothing.
void Key4321();
/// P/R (g R/S): switches program mode on (showing the current line) or off (back to line 0); stack lift
/// keeps its value.
void Key4331();
/// MEM (g RCL): leaves " P-" + free lines as "000" + " r-99" in dspLine while the key is held, and speaks
/// the count when speech is on.
void Key4345();

} // namespace Calculator
