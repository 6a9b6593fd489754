#pragma once
// Stack movement, the end of number entry, and the ENTER, R-down and x-exchange-y keys.

#include "engine/display.h"
#include "ground/globals.h"
#include "ground/state.h"

#include <string_view>

namespace Calculator {

// Inline, as EchoEntry: nearly every program step moves the stack or echoes, and a call would cost more
// than the moves.
/// T = Z, Z = Y, Y = X; X keeps its value; disables stack lift.
inline void LiftStack() {
    Stk[kT] = Stk[kZ];
    Stk[kZ] = Stk[kY];
    Stk[kY] = Stk[kX];
    bLift = false;
}
/// X = Y, Y = Z, Z = T; T keeps its value; stack lift untouched.
inline void DropStack() {
    Stk[kX] = Stk[kY];
    Stk[kY] = Stk[kZ];
    Stk[kZ] = Stk[kT];
}
namespace StackDetail {
inline constexpr std::string_view kStatsMarker = "49"; // left by Σ+; survives the end of entry
/// Set by the executor while a step runs whose argument it has not written into parVal yet: the end of
/// entry, which empties parVal, makes the write needless.
inline bool argumentUnwritten = false;
// The steps shared by both ends of entry; stack lift is the caller's.
inline void endEntry() {
    bEdit = false;
    parVal.clear();
    argumentUnwritten = false;
    if (!LastFn.empty() && std::string_view(LastFn) != kStatsMarker) LastFn.clear();
    if (bPrgMode)
        DisplayPrg();
    else
        DisplayX();
}
} // namespace StackDetail

// Inline as well: nearly every step ends entry, and in a fast run the display's test is all it then costs.
/// Ends number entry, enables stack lift, clears LastFn unless it holds "49", rebuilds the display string.
inline void EndOfEditing() {
    bLift = true;
    StackDetail::endEntry();
}
/// As EndOfEditing, but stack lift keeps its value.
inline void EndOfEditNeutral() {
    StackDetail::endEntry();
}
/// EchoEntry's tape row.
void PrintEntryEcho();
/// When tape printing is on and a number is being keyed: a tape row ("", display text of X).
inline void EchoEntry() {
    if (Global_Variables::bPrint && bEdit) PrintEntryEcho();
}
/// CLx: X's real part becomes 0 (a matrix descriptor becomes real zero); ends entry with stack lift
/// disabled; never fails.
void ClearX();
/// ENTER (step "36").
void Key36();
/// R-down, roll down (step "33").
void Key33();
/// x-exchange-y (step "34").
void Key34();
/// R-down and X-exchange in a run of fast steps.
bool FastKey33(const DecodedStep& step, FastRun& run);
bool FastKey34(const DecodedStep& step, FastRun& run);

} // namespace Calculator
