#pragma once
// What the runner prints: the display as the face shows it, values at full precision for --print, and the
// branches of a program whose label no line holds for --check.

#include "ground/state.h"
#include "persist/format/program_listing.h"
#include "runner/options.h"

#include <string>
#include <string_view>
#include <vector>

namespace RunnerReport {

/// What the face's display shows of a display string: its glyphs, the points and commas, and blank cells,
/// without the blanks around them.
std::string Shown(std::string_view dspLine);

/// The shortest text that reads back to the same double, the same in every locale ("0.1", "-2.5e-07").
std::string NumberText(double v);

/// A value: its number; "re im" for a complex value; "A 2 3" for the descriptor of a 2-by-3 matrix A.
std::string ValueText(const Calculator::RegStruct& v);

/// The lines of one --print item, from the calculator's state and dspLine.
std::vector<std::string> Lines(const RunnerOptions::PrintItem& item);

/// One line for each GTO, GSB, SOLVE or integral of the program whose label no line holds:
/// "line 004: GTO 7 (22 7): no LBL 7".
std::vector<std::string> MissingLabels(const ProgramListing::Program& program);

} // namespace RunnerReport
