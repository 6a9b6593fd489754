#include "engine/branching.h"

#include "engine/display.h"
#include "engine/executor.h"
#include "engine/face_services.h"
#include "engine/fast_steps.h"
#include "engine/program.h"
#include "engine/stack.h"
#include "engine/tape.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "numeric/guarded.h"
#include "numeric/matrix_store.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Calculator {

namespace {

namespace GV = Global_Variables;

constexpr std::string_view kIndexArgument = Keys::kIndexText;
constexpr const char* kIndexLabelText = "[ I ]";
constexpr const char* kNoLabelMsg = "Non-Existent Program Label.";
constexpr const char* kGtoTitle = "ERROR: [GTO] label function.";
constexpr const char* kGsbTitle = "ERROR: [GSB] label function.";
constexpr const char* kReturnOverflowMsg = "Return Stack Overflow.";
// A descriptor's letter becomes its label code: 'A' gives 11.
constexpr int64_t kLetterToLabel = 'A' - Keys::kFirstLetter;
// I from 0 to 24 names a label: 0..9 the digits, 10..19 the labels .0 to .9, 20..24 the letters.
constexpr int64_t kDotLabels = 10, kLetterLabels = 20;
constexpr int64_t kIndexLabelLimit = kLetterLabels + Keys::kLastLetter - Keys::kFirstLetter + 1;
constexpr int64_t kLetterLabelOffset = kLetterLabels - Keys::kFirstLetter;

// parVal read as a number, truncated toward zero.
int64_t argumentValue() {
    return Util::codeValue(parVal);
}

// The label as messages and the tape name it: a letter for 11 to 15, else the argument itself.
std::string labelText() {
    const int64_t v = argumentValue();
    if (const char letter = Matrix_Fns::letterOfKeyCode(v)) return std::string(1, letter);
    return parVal;
}

enum class IndexLabel { Label, Line, Refused };

// Turns GTO I / GSB I into the label I names (left in parVal), or into a line number for a negative I.
IndexLabel labelFromIndex() {
    if (IdxReg.isMatrix()) {
        parVal = Util::intText(static_cast<unsigned char>(IdxReg.letter()) - kLetterToLabel);
        return IndexLabel::Label;
    }
    const int64_t e = Util::truncSat(Global_Methods::intPart(IdxReg.re));
    if (e < 0) {
        parVal = Util::intText(e == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                        : -e);
        return IndexLabel::Line;
    }
    if (e < kDotLabels)
        parVal = Util::intText(e);
    else if (e < kLetterLabels)
        parVal = std::string(1, '.').append(1, static_cast<char>('0' + (e - kDotLabels)));
    else if (e < kIndexLabelLimit)
        parVal = Util::intText(e - kLetterLabelOffset);
    else
        return IndexLabel::Refused;
    return IndexLabel::Label;
}

// GTO to the line number in parVal, after the live entry has been echoed; a line past `last` does not exist.
void jumpToLine(int64_t last) {
    const int64_t n = argumentValue();
    if (n < 0 || n > last) {
        GV::SetError("ERROR: [GTO] Line number", "Non-Existen Program Line");
        return;
    }
    prgLine = n;
    EndOfEditNeutral();
    if (Global_Variables::bPrint) TapeContainer::PrintKey("[ GTO ] Line", Util::fmt000(n));
}

// How the shared path of GTO and GSB ended.
enum class Outcome { Found, JumpedToLine, Refused, Missing };

struct Target {
    Outcome outcome = Outcome::Missing;
    int64_t line = -1;
    std::string text; // the label as messages and the tape name it
};

// The line of a label. A program step finds it once and keeps it beside its decoded step, until program
// memory or the line the search begins at changes.
int64_t labelLine(std::string_view label) {
    if (!runningStep) return FetchLabel(label);
    DecodedStep::LabelFound& found = runningStep->label;
    const uint64_t writes = ProgramLine::writes();
    if (found.writes != writes || found.from != prgLine) found = {writes, prgLine, FetchLabel(label)};
    return found.line;
}

Target branchTarget(const char* title) {
    EchoEntry();
    Target t;
    const bool viaIndex = parVal == kIndexArgument;
    if (viaIndex) {
        switch (labelFromIndex()) {
        case IndexLabel::Line:
            // The entry has been echoed above: the jump prints no second echo.
            jumpToLine(kLastPrgLine);
            t.outcome = Outcome::JumpedToLine;
            return t;
        case IndexLabel::Refused:
            GV::SetError(title, kNoLabelMsg);
            EndOfEditNeutral();
            t.outcome = Outcome::Refused;
            return t;
        case IndexLabel::Label: break;
        }
    }
    t.line = viaIndex ? FetchLabel(parVal) : labelLine(parVal);
    t.outcome = t.line < 0 ? Outcome::Missing : Outcome::Found;
    // Only the message of a missing label and the tape name it; named before the end of entry clears parVal.
    if (t.outcome == Outcome::Missing || GV::bPrint) t.text = viaIndex ? kIndexLabelText : labelText();
    EndOfEditing();
    return t;
}

void printJump(const char* key, const std::string& text, int64_t line) {
    if (Global_Variables::bPrint)
        TapeContainer::PrintKey(std::string(key) + " [ " + text + " ]\u2192", "Line: " + Util::fmt000(line));
}

// GTO but its common program step. Apart, so that the common step keeps no room for the names.
[[gnu::noinline]] void gotoTarget() {
    const Target t = branchTarget(kGtoTitle);
    if (t.outcome == Outcome::Missing) GV::SetError(kGtoTitle, "Label '" + t.text + "' Not Found.");
    if (t.outcome != Outcome::Found) return;
    prgLine = t.line;
    printJump("[ GTO ]", t.text, t.line);
}

// The line the step's label was found at before, where nothing the finding rests on has changed, else -1:
// only a label read from the line (not through I) is ever kept, so the text needs no look.
int64_t foundBefore(const DecodedStep& step) {
    const DecodedStep::LabelFound& found = step.label;
    return found.writes == ProgramLine::writes() && found.from == prgLine ? found.line : -1;
}

} // namespace

void Key22() {
    // The common program step: a label found, printing off. The entry then needs no echo, nothing is named,
    // and the label is read from the line: parVal is written only for the general path.
    if (runningStep && !Global_Variables::bPrint) {
        int64_t line = foundBefore(*runningStep);
        if (line < 0) {
            if (const std::string_view label = RunningArgument(); label != kIndexArgument)
                line = labelLine(label);
        }
        if (line >= 0) {
            EndOfEditing();
            prgLine = line;
            return;
        }
        WriteArgumentNow();
    }
    gotoTarget();
}

bool FastKey22(const DecodedStep& step, FastRun& run) {
    const int64_t line = foundBefore(step);
    if (line < 0) return false;
    FastSteps::endEntryKeepingX(run);
    prgLine = line;
    return true;
}

void Key32() {
    const Target t = branchTarget(kGsbTitle);
    if (t.outcome == Outcome::Missing) GV::SetError(kGsbTitle, kNoLabelMsg);
    if (t.outcome != Outcome::Found) return;
    if (GsbRtn.size() >= kMaxReturnDepth) {
        GV::SetError(kGsbTitle, kReturnOverflowMsg);
        return;
    }
    GsbRtn.push_back(prgLine);
    prgLine = t.line;
    printJump("[ GSB ]", t.text, t.line);
}

void GotoLine() {
    EchoEntry();
    // Keyed at the keyboard only: a line behind the program would leave the current line outside it.
    jumpToLine(LastProgramLine());
}

void Key42() {
    const int64_t line = FetchLabel(parVal);
    // A label key always carries 11 to 15; anything else names itself.
    const std::string letter = labelText();
    if (line < 0) {
        prgLine = 0;
        GV::SetError("ERROR: [ f ] [ " + letter + " ] function.", "Non-Existent program label.");
    } else {
        prgLine = line;
        GV::bError = false;
    }
    EndOfEditing();
    PrintX("RUN Label [ " + letter + " ]");
}

void ReturnFromSubroutine() {
    EchoEntry();
    if (GsbRtn.empty()) {
        bPrgRun = false;
        prgLine = 0;
    } else {
        prgLine = GsbRtn.back();
        GsbRtn.pop_back();
    }
    // A return to the top of memory (or an empty stack) ends the run; the executor's advance then makes
    // line 0 current.
    if (prgLine < 1) {
        bPrgRun = false;
        prgLine = -1;
    }
    EndOfEditing();
    if (Global_Variables::bPrint) TapeContainer::PrintKey("[ RTN ]->", "Line: " + Util::fmt000(prgLine));
}

} // namespace Calculator
