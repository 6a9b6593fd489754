#pragma once
// The display strings of run mode and program mode, the display text of a value and its saved form.

#include "ground/state.h"

#include <cmath>
#include <string>
#include <string_view>

namespace Calculator {

/// Builds dspLine from X: the display text of X laid out in nDigits + 1 cells (a matrix descriptor shows
/// its letter and counts).
inline void DisplayX();
/// Builds dspLine from the current program line: a blank, the line as three digits, and the step's key
/// codes right-aligned in seven cells. A line outside program memory is first set to 0.
void DisplayPrg();
/// The seven cells DisplayPrg shows after the line number for a step ("-42,21,11", "U 44 11"); a step of
/// an unexpected shape gives a dash and six blanks.
std::string StepDisplay(std::string_view step);

/// While an instance lives (a fast-mode tick, a long evaluation), the display string of X is not rebuilt at
/// every end of entry but once, when the outermost instance ends, and only when no entry was begun since
/// (an entry writes its own display). Scopes nest.
class DisplayDeferral {
  public:
    DisplayDeferral();
    ~DisplayDeferral();
    DisplayDeferral(const DisplayDeferral&) = delete;
    DisplayDeferral& operator=(const DisplayDeferral&) = delete;
};

namespace DisplayState {
/// The DisplayDeferral instances alive, and whether a rebuild was deferred under them.
inline int deferralDepth = 0;
inline bool stale = false;
/// Below this magnitude no number can show as overflow, whatever the display format.
inline constexpr double kNoOverflowBelow = 9e99;
} // namespace DisplayState

/// Called first by DisplayX: true when the rebuild is deferred (a DisplayDeferral is alive), so DisplayX
/// returns at once. A value that may show as overflow is built at once, so that its step sets flag 9.
/// Inline, as DisplayX: every step of a fast run ends entry, and the test is all it then costs.
inline bool DeferDisplayX() {
    namespace D = DisplayState;
    if (D::deferralDepth == 0) return false;
    const RegStruct& x = Stk[kX];
    // The magnitude first: nearly every value is below it, and then the tag needs no look.
    if (!(std::fabs(x.re) < D::kNoOverflowBelow) && !x.isMatrix()) {
        D::stale = false; // built now, with its overflow flag
        return false;
    }
    D::stale = true;
    return true;
}

/// DisplayX's rebuild, done now.
void BuildDisplayX();

inline void DisplayX() {
    if (!DeferDisplayX()) BuildDisplayX();
}

} // namespace Calculator

namespace Global_Methods {

/// The display text of a value: "A 2, 3" for a descriptor (counts of the stored matrix), the display text
/// of re for a number, followed in complex mode by the sign of im, "i•" and the digits of im.
std::string DspReg(const Calculator::RegStruct& v);

/// The saved value form: tag, "|", xStr(re), "|", xStr(im).
std::string toUTF8(const Calculator::RegStruct& v);

} // namespace Global_Methods
