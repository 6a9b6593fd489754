#pragma once
// The face's shared sound and error-box routines, as the engine calls them.

#include <cstdint>
#include <string_view>

namespace Global_Methods {

/// Plays sound n: 0 and 1 the clicks (only while bClickSnd, at iClickVol), 2 to 6 the effect sounds (only
/// while bEffSnd, at iEffVol), any other number the error sound at iEffVol whatever the switches say.
void PlaySound(int64_t n);

/// Shows the pending error: ends entry, echoes both lines to the tape (when printing), speaks them as one
/// text (when speech is on), shows the modal box and, once it is closed, clears the pending error.
void ShowErrorMessage();

} // namespace Global_Methods

namespace TapeContainer {
/// One tape row, with the tape's effect sound 6; the caller has tested Global_Variables::bPrint.
void PrintKey(std::string_view keys, std::string_view display);
} // namespace TapeContainer
