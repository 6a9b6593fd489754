#pragma once
// Stack movement, the end of number entry, and the ENTER, R-down and x-exchange-y keys.

namespace Calculator {

/// T = Z, Z = Y, Y = X; X keeps its value; disables stack lift.
void LiftStack();
/// X = Y, Y = Z, Z = T; T keeps its value; stack lift untouched.
void DropStack();
/// Ends number entry, enables stack lift, clears LastFn unless it holds "49", rebuilds the display string.
void EndOfEditing();
/// As EndOfEditing, but stack lift keeps its value.
void EndOfEditNeutral();
/// When tape printing is on and a number is being keyed: a tape row ("", display text of X).
void EchoEntry();
/// CLx: X's real part becomes 0 (a matrix descriptor becomes real zero); ends entry with stack lift
/// disabled; never fails.
void ClearX();
/// ENTER (step "36").
void Key36();
/// R-down, roll down (step "33").
void Key33();
/// x-exchange-y (step "34").
void Key34();

} // namespace Calculator
