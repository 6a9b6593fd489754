/*
 * Turns calculator state and program listings into lines of text and leaves the printing to the
 * caller. Lines reads the shared state as it stands at the call, building numbers through
 * ValueText and NumberText. MissingLabels works on the program handed to it, so a listing can be
 * checked before it replaces program memory.
 */
#include "runner/report.h"

#include "engine/listing.h"
#include "ground/key_codes.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"
#include "persist/format/key_names.h"

#include <charconv>
#include <string_view>

namespace RunnerReport {

namespace C = Calculator;

namespace {

constexpr std::string_view kGlyphs = "0123456789-ABCDEINPRUcor.,";
// Indexed by the stack constants themselves, so it must follow their values, while kStackOrder
// sets the order of printing.
constexpr std::string_view kStackNames[] = {"LASTX", "X", "Y", "Z", "T"};
constexpr int kStackOrder[] = {C::kX, C::kY, C::kZ, C::kT, C::kLastX};

// The steps that call a label: GTO, GSB (and f A to E, stored as GSB), SOLVE and the integral.
constexpr std::string_view kCallHeads[] = {"22|", "32|", "42|10|", "42|20|"};
constexpr std::string_view kLabelHead = "42|21|";

std::string line(std::string_view name, std::string_view value) {
    return std::string(name) + " " + std::string(value);
}

// A label's argument as a person writes it: "7", ".5", "A".
std::string labelText(std::string_view arg) {
    // A two-character argument is a key code that may stand for a letter. The test for "." keeps
    // ".5" from being read as one, and a code without a letter is shown as it is.
    const char letter =
        arg.size() == 2 && arg[0] != '.' ? Matrix_Fns::letterOfKeyCode(Util::codeValue(arg)) : 0;
    return letter ? std::string(1, letter) : std::string(arg);
}

// The listing's names of a step without their brackets: "GTO 7", "f SOLVE A".
std::string plainNames(std::string_view step) {
    std::string out;
    for (const std::string& w : KeyNames::Split(C::PrgToKeySeq(step)))
        out += (out.empty() ? "" : " ") + w;
    return out;
}

} // namespace

// Blanks between glyphs stay, only the outer ones go: " 12 3 " has its first glyph at 1 and its
// last at 4, so 4 characters, "12 3", are kept. A display with no glyphs gives an empty text.
std::string Shown(std::string_view d) {
    std::string s;
    for (char c : d)
        s += kGlyphs.find(c) == std::string_view::npos ? ' ' : c;
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Without a format argument to_chars picks the shortest text that reads back the same. It writes
// no closing null, hence the string made from the range; 32 bytes are enough for any double.
std::string NumberText(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// The matrix test comes first because a descriptor keeps its rows in re and its columns in im.
std::string ValueText(const C::RegStruct& v) {
    if (v.isMatrix()) return std::string(1, v.letter()) + " " + NumberText(v.re) + " " + NumberText(v.im);
    if (v.Ty == "c") return NumberText(v.re) + " " + NumberText(v.im);
    return NumberText(v.re);
}

std::vector<std::string> Lines(const RunnerOptions::PrintItem& item) {
    using RunnerOptions::Print;
    std::vector<std::string> out;
    switch (item.what) {
    case Print::Display: out.push_back(Shown(C::dspLine)); break;
    case Print::X: out.push_back(line("X", ValueText(C::Stk[C::kX]))); break;
    case Print::Stack:
        for (int i : kStackOrder)
            out.push_back(line(kStackNames[i], ValueText(C::Stk[static_cast<size_t>(i)])));
        break;
    case Print::Regs:
        for (int i = 0; i < C::kRegCount; ++i) {
            const C::RegStruct& r = C::Regs[static_cast<size_t>(i)];
            // A descriptor is listed even when both its sizes are 0; a plain zero is left out.
            if (r.re != 0 || r.im != 0 || r.isMatrix())
                out.push_back(line("R" + Util::intText(i), ValueText(r)));
        }
        if (C::IdxReg.re != 0 || C::IdxReg.im != 0 || C::IdxReg.isMatrix())
            out.push_back(line("I", ValueText(C::IdxReg)));
        break;
    case Print::Flags:
        for (int i = 0; i < C::kFlagCount; ++i)
            out.push_back(line("F" + Util::intText(i), C::bFlag[static_cast<size_t>(i)] ? "1" : "0"));
        break;
    case Print::Matrix: {
        const std::string letter(1, item.letter);
        // find leaves the store unchanged when the letter has no entry; a default Mtx then
        // supplies the sizes.
        const auto it = C::Matrix.find(item.letter);
        const C::Mtx m = it == C::Matrix.end() ? C::Mtx{} : it->second;
        out.push_back(line(letter, Util::intText(m.rows) + " " + Util::intText(m.cols)));
        // Indexes count from 0 inside and from 1 in the text: a 2-by-3 matrix runs A1,1 A1,2 A1,3
        // A2,1 and so on.
        for (int64_t r = 0; r < m.rows; ++r)
            for (int64_t c = 0; c < m.cols; ++c)
                out.push_back(
                    line(letter + Util::intText(r + 1) + "," + Util::intText(c + 1), NumberText(m.at(r, c))));
        break;
    }
    }
    return out;
}

// Collects all labels first, since a call may stand before its label. What follows the head is
// compared as text: "22|7" is satisfied by "42|21|7".
std::vector<std::string> MissingLabels(const ProgramListing::Program& program) {
    std::vector<std::string> labels;
    for (const std::string& step : program)
        if (step.starts_with(kLabelHead)) labels.push_back(step.substr(kLabelHead.size()));
    auto held = [&](std::string_view arg) {
        for (const std::string& l : labels)
            if (l == arg) return true;
        return false;
    };
    std::vector<std::string> out;
    for (size_t n = 1; n < program.size(); ++n) {
        const std::string& step = program[n];
        for (std::string_view head : kCallHeads) {
            if (!step.starts_with(head)) continue;
            const std::string_view arg = std::string_view(step).substr(head.size());
            // A single argument: "I" (25) names the label through the index register at run time.
            if (arg.find('|') != std::string_view::npos || arg == Keys::kIndexText || held(arg)) break;
            out.push_back("line " + Util::fmt000(static_cast<int64_t>(n)) + ": " + plainNames(step) +
                          ": no LBL " + labelText(arg));
            // No head is the beginning of another, so a step matches one at most.
            break;
        }
    }
    return out;
}

} // namespace RunnerReport
