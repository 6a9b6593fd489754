#pragma once
// Program listings as text: one line a program line, with its number, its key codes as the display shows
// them in program mode and its key names as the memory viewer lists them. The writer gives that form;
// the reader takes it back, and also what a person types: codes or key names, with or without line
// numbers.

#include "ground/state.h"

#include <array>
#include <string>
#include <string_view>

namespace ProgramListing {

/// A whole program memory: the step code of each line, 0 to 999.
using Program = std::array<std::string, Calculator::kPrgLines>;

/// The step code that line 0 holds for the "ALG" logic mode.
inline constexpr std::string_view kAlgLogic = "42|26";

/// The key codes of a step as the display shows them in program mode ("42,21,11", "44 .1", "U 44 11");
/// a step the display cannot show is given as stored.
std::string Codes(std::string_view step);

/// The listing of a program: "# Orvane-T3K program, N lines", "# logic ALG" when line 0 holds that logic
/// (line 0 written as "000-" when it holds anything else), then "NNN- codes  names" for the lines 001 to
/// the last non-empty one ("NNN-" for an empty line). UTF-8, LF line ends.
std::string Write(const Program& program);

/// The listing of program memory.
std::string WriteMemory();

/// Why a step code is not one the keys can store, or the empty text when it is one.
std::string StepFault(std::string_view step);

/// The step code a line of key names gives ("f LBL A" gives "42|21|11"), or the reason it gives none.
struct Step {
    std::string code;
    std::string fault; ///< empty when code is the step
};
Step StepFromNames(std::string_view names);

/// What reading a listing gave: the program, or the first line that could not be read.
struct ReadResult {
    bool ok = false;
    Program program{};
    std::string error; ///< "line 7: 'GTO Q': no label Q"
    int lastLine = 0;  ///< the last line that holds a step or was numbered
};

/// Reads a listing: the written form, or lines of codes ("42,21,11", "42 21 11", "42|21|11") or key names
/// ("f LBL A", "STO + 1"), each optionally led by its number "NNN-" (or "NNNU" as the program display shows
/// a USER step); a digit may be written as its code and its name ("7  7"); blank lines and "#" comments are
/// skipped, "# logic ALG" sets line 0. Without numbers the lines follow one another from 001; a gap in the
/// numbers leaves the lines between empty. Any line that cannot be read makes the whole text fail.
ReadResult Read(std::string_view text);

/// The one routine that replaces program memory with a program read from a listing: every line is
/// replaced and the current line becomes 0.
void Replace(const Program& program);

} // namespace ProgramListing
