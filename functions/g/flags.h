#pragma once
// The user flags 0 to 9: SF, CF and F? (shown as "FS?"). Flag 8 is complex mode, flag 9 the overflow flag.

namespace Calculator {

/// SF n (step "43|4|" + n, n a digit or "25" for I): sets the flag; SF 8 from real mode tags the stack "c".
void Key4304();
/// CF n (step "43|5|" + n): clears the flag; CF 8 always tags the stack "r" and zeroes its imaginary parts.
void Key4305();
/// F? n (step "43|6|" + n): a clear flag skips the next program line.
void Key4306();

} // namespace Calculator
