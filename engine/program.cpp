/*
 * Stores keyed steps in program memory and finds label steps in it. A store first pulls the
 * current line back to the end of the program, then advances it and writes there, shifting later
 * lines down in insert mode. A label search scans memory directly, or, while a freeze lives, goes
 * through a list of label lines built at the first search. Both ways visit the lines in the same
 * circular order and so give the same answer.
 */
#include "engine/program.h"

#include "engine/display.h"
#include "engine/face_services.h"
#include "engine/listing.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Calculator {

namespace {

constexpr const char* kOverflowTitle = "ERROR: Program Memory Overflow";
constexpr const char* kOverflowMsg = "Program Memory Full";

// The label index of a frozen program: the lines that begin like a label step, in increasing order.
int freezeDepth = 0;
// Cleared when the outermost freeze begins, so a list from an earlier freeze is not used after
// memory has changed. A freeze without a label search never pays for the scan.
bool indexBuilt = false;
std::vector<int64_t> labelLines;

void buildIndex() {
    labelLines.clear();
    for (int64_t i = 0; i <= kLastPrgLine; ++i)
        if (PrgLst[static_cast<size_t>(i)].starts_with(kLabelStepHead)) labelLines.push_back(i);
    indexBuilt = true;
}

bool holds(int64_t line, std::string_view head, std::string_view label) {
    const std::string& text = PrgLst[static_cast<size_t>(line)];
    // The size test makes the match exact: label "1" does not match the line "42|21|11", though
    // that line begins with the same text.
    return text.size() == head.size() + label.size() && text.starts_with(head) &&
           std::string_view(text).substr(head.size()) == label;
}

int64_t searchStart() {
    return prgLine >= 0 && prgLine < kLastPrgLine ? prgLine : 1;
}

int64_t fetchIndexed(std::string_view label) {
    if (!indexBuilt) buildIndex();
    const int64_t start = searchStart();
    // The first hit at or after the start line, else the first from the top of memory.
    auto from = std::lower_bound(labelLines.begin(), labelLines.end(), start);
    for (auto it = from; it != labelLines.end(); ++it)
        if (holds(*it, kLabelStepHead, label)) return *it;
    for (auto it = labelLines.begin(); it != from; ++it)
        if (holds(*it, kLabelStepHead, label)) return *it;
    return -1;
}

int64_t fetchScanning(std::string_view label) {
    const int64_t start = searchStart();
    for (int64_t i = start; i <= kLastPrgLine; ++i)
        if (holds(i, kLabelStepHead, label)) return i;
    for (int64_t i = 0; i <= start; ++i)
        if (holds(i, kLabelStepHead, label)) return i;
    return -1;
}

} // namespace

ProgramFreeze::ProgramFreeze() {
    if (freezeDepth++ == 0) indexBuilt = false;
}

ProgramFreeze::~ProgramFreeze() {
    --freezeDepth;
}

void PrgCodeEntry(std::string_view code) {
    namespace GV = Global_Variables;
    auto endEntry = [] {
        bEdit = false;
        parVal.clear();
        bLift = true;
        LastFn.clear(); // the Σ+ marker too: a stored step breaks the x-only sequence
    };
    // Inserting would push the step in the last line out of memory: refuse before anything moves.
    if (Settings_Vars::bPrgIns && !PrgLst[kLastPrgLine].empty()) {
        endEntry();
        GV::SetError(kOverflowTitle, kOverflowMsg);
        return;
    }
    if (prgLine < 1) {
        PrgLst[0].clear();
        prgLine = 0;
    }
    prgLine = std::min(prgLine, LastProgramLine());
    endEntry();
    // Reached in overwrite mode only: insert mode has already returned if the last line holds a
    // step.
    if (prgLine >= kLastPrgLine) {
        prgLine = kLastPrgLine;
        GV::SetError(kOverflowTitle, kOverflowMsg);
        return;
    }
    ++prgLine;
    const auto line = static_cast<size_t>(prgLine);
    if (Settings_Vars::bPrgIns) std::move_backward(PrgLst.begin() + line, PrgLst.end() - 1, PrgLst.end());
    PrgLst[line] = std::string(code);
    DisplayPrg();
    if (Global_Variables::bPrint) TapeContainer::PrintKey(PrgToKeySeq(code), dspLine);
}

int64_t LastProgramLine() {
    for (int64_t i = kLastPrgLine; i > 0; --i)
        if (!PrgLst[static_cast<size_t>(i)].empty()) return i;
    return 0;
}

void KeepLineInProgram() {
    if (prgLine > LastProgramLine()) prgLine = 0;
}

int64_t FetchLabel(std::string_view label) {
    return freezeDepth > 0 ? fetchIndexed(label) : fetchScanning(label);
}

} // namespace Calculator
