#pragma once
// The matrix text form saved in the state and memory files: "R-1|C-1@" followed by the rows, separated by
// carriage returns, each row's elements in saved number text separated by TABs.

#include "ground/state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Matrix_Fns {

/// The text form of m; the empty text for a matrix without rows or columns.
std::string MtxToString(const Calculator::Mtx& m);
/// Appends the text form of m to out with the row and element separators written as given: a file format
/// that escapes the carriage return and the TAB gets its text at once, without a second pass over it.
void AppendMtxText(std::string& out, const Calculator::Mtx& m, std::string_view rowSep,
                   std::string_view cellSep);

/// The matrix a text form describes. Never fails: missing cells read as 0, extra ones are ignored, and a
/// head describing more than kMaxElements elements gives an empty matrix.
Calculator::Mtx StringToMtx(std::string_view text);
/// The same into out, asking stop (when given) every few thousand elements whether to give up: false, and
/// out empty, when it did. The cost follows the elements the head describes, whatever lies beyond them.
bool StringToMtx(std::string_view text, Calculator::Mtx& out, bool (*stop)());

/// True when a text form's head describes more than kMaxElements elements, which StringToMtx refuses.
bool TooLargeForStore(std::string_view text);

/// The number of elements a text form's head describes (0 for the empty text), or kMaxElements + 1 for any
/// head beyond that.
int64_t ElementCount(std::string_view text);

} // namespace Matrix_Fns
