/*
 * Turns a calculator key and the sequence already pending into the one rule that applies. A face
 * index goes through keyCodeOf to a key code, branchFor finds that key's list of rows, and
 * selectRow compares each row's pending text with the shared Calculator::LastFn, using fallback
 * rows when none matches. A recording row names the longer sequence that a later key's row has to
 * match, so f 7 4 travels as "42", "42|7" and "42|7|#". The table is built once, on first use,
 * with its handlers taken from the step table. LastFn and bUser are read here but not changed.
 */
#include "dispatch/key_table.h"

#include "engine/branching.h"
#include "engine/entry.h"
#include "engine/step_tables.h"
#include "functions/f/complex_entry.h"
#include "functions/f/labels_clears.h"
#include "functions/g/program_control.h"
#include "functions/step_table.h"
#include "ground/state.h"

#include <array>
#include <iterator>
#include <string>

namespace KeyDispatcher {

namespace {

using namespace Calculator;
using namespace Keys;

// Row builders: one per act, so that each table line reads as the rule it is.
Row record(std::string_view pending, std::string_view spoken, std::string_view seq, std::string_view prompt,
           uint16_t flags = 0) {
    // The fourth field holds the sequence begun here, where a completing row holds its step code.
    // There is no handler, because nothing can run until a later key finishes the sequence.
    return Row{pending, spoken, Act::Record, seq,           prompt, nullptr,
               nullptr, flags,  {},          Special::None, false,  {}};
}
// Speaks the key but names no new sequence, prompt or handler, so the pending sequence survives a
// key it cannot take.
Row keep(std::string_view pending, std::string_view spoken) {
    return Row{pending, spoken, Act::Keep, {}, {}, nullptr, nullptr, 0, {}, Special::None, false, {}};
}
// The row offers a new prompt but no new sequence: after GTO and the point the pending text is
// still "22", and the following digit is matched by the same "22" row as without the point.
Row dot(std::string_view pending, std::string_view prompt) {
    return Row{pending, {}, Act::ExtendDot, {}, prompt, nullptr, nullptr, 0, {}, Special::None, false, {}};
}
// A step's handler is the one the executor runs for the stored code: both come from the step table.
Handler stepHandler(std::string_view code) {
    // Built on the first call and reused by the later ones, so the step rows are indexed once
    // although almost every row of the table asks for a handler.
    static const StepTables::Index index(StepRows());
    return index.decode(code).run;
}
// The one code serves twice, as the step the row stands for and as the key to its handler, so the
// two cannot drift apart.
Row step(std::string_view pending, std::string_view spoken, std::string_view code, uint16_t flags = 0) {
    return Row{pending, spoken, Act::Complete, code,  {}, stepHandler(code), nullptr,
               flags,   {},     Special::None, false, {}};
}
// A key that stores `code` but at once does something else than the stored step will.
Row stepRunning(std::string_view pending, std::string_view spoken, std::string_view code, Handler run,
                uint16_t flags) {
    Row r{pending, spoken, Act::Complete, code, {}, run, nullptr, flags, {}, Special::None, false, {}};
    // Tells the dispatcher that run is not the handler of the stored code. GSB's code "32|#" with
    // Key42 is such a pair, as is LBL's "42|21|#" with Key32.
    r.runsOther = true;
    return r;
}
// A step whose run-mode speech differs (the element rows: the position text follows spokenRun).
Row element(std::string_view pending, std::string_view spoken, std::string_view spokenRun,
            std::string_view code, uint16_t flags) {
    // Rows flagged kUserForm get a second handler, looked up under the code with "U|" in front:
    // "44|#" also fetches "U|44|#". The prefixed text is a temporary used for the lookup alone;
    // the row keeps the plain code. Setting the flag on another row needs a matching "U|" step in
    // the step table.
    const Handler userRun = (flags & kUserForm) ? stepHandler("U|" + std::string(code)) : nullptr;
    return Row{pending, spoken, Act::Complete, code,          {},    stepHandler(code),
               userRun, flags,  spokenRun,     Special::None, false, {}};
}
// Has a handler but no step code, for acts such as CLEAR PRGM and BST that give a program nothing
// to store.
Row direct(std::string_view pending, std::string_view spoken, Handler run, uint16_t flags = 0) {
    return Row{pending, spoken, Act::Direct, {}, {}, run, nullptr, flags, {}, Special::None, false, {}};
}
// Has no handler either: the Special value alone says what to do. A code is passed just for the
// digits in number entry and for R/S, which are also program steps.
Row special(std::string_view pending, std::string_view spoken, Special s, std::string_view code = {},
            uint16_t flags = 0) {
    return Row{pending, spoken, Act::Special, code, {}, nullptr, nullptr, flags, {}, s, false, {}};
}
// A row with the name its keys are called by.
Row named(std::string_view name, Row r) {
    r.name = name;
    return r;
}

// ---- Digit keys ------------------------------------------------------------------------------------------

struct LayerEntry {
    std::string_view spoken;
    // Filled exactly where the matching entry of kDigitFSteps or kDigitGSteps is empty, and empty
    // where that one is filled. layerRow relies on this to choose between the two kinds of row.
    std::string_view seq;    // the sequence begun, when the digit does not complete a step
    std::string_view prompt; // its prompt
};

// clang-format off
constexpr LayerEntry kDigitF[10] = {
    {"Factorial", {}, {}},
    {"To Rectangular", {}, {}},
    {"To Hour, Minute, Second", {}, {}},
    {"To Radians", {}, {}},
    {"Swap X", "42|4", "X\u21C4 _"},
    {"Decrement and Skip if equal", "42|5", "DSE _"},
    {"Increment and Skip if greater", "42|6", "ISG _"},
    {"Set Fix format", "42|7", "FIX_"},
    {"Set Scientific format", "42|8", "SCI_"},
    {"Set Engineering format", "42|9", "ENG_"},
};
// Indexed by the digit, like the f layer, but split differently: g 7, 8 and 9 complete at once,
// while f 7, 8 and 9 wait for one more digit.
constexpr LayerEntry kDigitG[10] = {
    {"Statistic mean", {}, {}},
    {"To Polar", {}, {}},
    {"To Decimal hours", {}, {}},
    {"To Degrees", {}, {}},
    {"Set Flag", "43|4", "SF_"},
    {"Clear Flag", "43|5", "CF_"},
    {"Is Flag Set?", "43|6", "FS?_"},
    {"Set Degrees mode", {}, {}},
    {"Set Radians mode", {}, {}},
    {"Set Gradians mode", {}, {}},
};
// An empty entry means that the digit only begins a sequence, so the text in kDigitF supplies it.
// Adding a code here turns that digit into a completed step and its recorded sequence is no longer
// reached.
constexpr std::string_view kDigitFSteps[10] = {"42|0", "42|1", "42|2", "42|3", "", "", "", "", "", ""};
constexpr std::string_view kDigitGSteps[10] = {"43|0", "43|1", "43|2", "43|3", "", "", "", "43|7", "43|8", "43|9"};
// clang-format on

Row layerRow(std::string_view pending, const LayerEntry& e, std::string_view code) {
    // For f 2 the code is "42|2", so the key completes a step. For f 7 the code is empty, so the
    // row records "42|7" with the prompt "FIX_", and the next digit is matched against "42|7".
    if (!code.empty()) return step(pending, e.spoken, code);
    return record(pending, e.spoken, e.seq, e.prompt);
}

// Builds the rows of one digit, with d from 0 to 9, since it indexes the layer tables unchecked.
// The '#' in a code stands where the digit goes, so the ten digits share one handler per sequence,
// and the letters use the same codes.
KeyBranch digitBranch(int d) {
    // Used for the sequences that also accept a point, where the digit may be the second character
    // of the argument: after the point the prompt reads "GTO 1_" and the digit joins what is
    // there. These are the same sequences as the dot rows of the point key, so a change to one
    // list belongs in the other as well.
    constexpr uint16_t kAppend = kArgAppend;
    // Used where the argument is a single digit, as for FIX, flags, TEST and MATRIX. The point key
    // has no dot row for these.
    constexpr uint16_t kReplace = kArgReplace;
    KeyBranch b{d, Keys::nameOf(d), codeText(d), {}, {}, '\0', {}};
    // Each pending text occurs once in the list, and selectRow returns the first match, so a
    // duplicate added further down would never be chosen. A sequence without a row, such as
    // "42|22" after HYP, falls to the last row and the digit enters a number.
    b.rows = {
        layerRow("42", kDigitF[d], kDigitFSteps[d]),
        layerRow("43", kDigitG[d], kDigitGSteps[d]),
        special("22|16", {}, Special::LineDigit),
        step("22", {}, "22|#", kAppend),
        step("32", {}, "32|#", kAppend | kRunStart | kFreshReturn),
        step("42|4", {}, "42|4|#", kAppend),
        step("42|5", {}, "42|5|#", kAppend),
        step("42|6", {}, "42|6|#", kAppend),
        step("42|7", {}, "42|7|#", kReplace),
        step("42|8", {}, "42|8|#", kReplace),
        step("42|9", {}, "42|9|#", kReplace),
        step("42|10", {}, "42|10|#", kAppend),
        step("42|16", {}, "42|16|#", kReplace),
        step("42|20", {}, "42|20|#", kAppend),
        // f LBL with a digit in run mode runs from that label exactly as GSB does.
        stepRunning("42|21", {}, "42|21|#", Key32, kAppend | kRunStart | kFreshReturn),
        step("43|30", {}, "43|30|#", kReplace),
        step("43|4", {}, "43|4|#", kReplace),
        step("43|5", {}, "43|5|#", kReplace),
        step("43|6", {}, "43|6|#", kReplace),
        step("44", {}, "44|#", kAppend),
        step("44|10", {}, "44|10|#", kAppend),
        step("44|20", {}, "44|20|#", kAppend),
        step("44|30", {}, "44|30|#", kAppend),
        step("44|40", {}, "44|40|#", kAppend),
        step("45", {}, "45|#", kAppend),
        step("45|10", {}, "45|10|#", kAppend),
        step("45|20", {}, "45|20|#", kAppend),
        step("45|30", {}, "45|30|#", kAppend),
        step("45|40", {}, "45|40|#", kAppend),
        special(kOther, {}, Special::NumberEntry, codeText(d)),
    };
    return b;
}

// ---- Keys A to E -----------------------------------------------------------------------------------------

struct LetterKey {
    std::string_view letter;    // "A".."E"
    std::string_view spoken;    // unshifted
    // Spoken for the g layer alone. The f layer has no entry of its own, because f with a letter
    // is settled by the label row and USER mode.
    std::string_view gSpoken;   // g layer
    std::string_view gStep;     // g layer
    std::string_view runLabel;  // "Run Label " + letter
    std::string_view elemProg;  // "Matrix " + letter + " Element"
    // Ends in a space because the position is spoken straight after it; without the space the two
    // would run together.
    std::string_view elemRun;   // "Matrix " + letter + " " (the position follows)
    std::string_view dimSpoken; // "Matrix " + letter
};

// clang-format off
const LetterKey kLetters[5] = {
    {"A", "Square Root", "Square", "43|11", "Run Label A", "Matrix A Element", "Matrix A ", "Matrix A"},
    {"B", "Exponential", "Natural Logarithm", "43|12", "Run Label B", "Matrix B Element", "Matrix B ", "Matrix B"},
    {"C", "Anti Logarithm", "Common Logarithm", "43|13", "Run Label C", "Matrix C Element", "Matrix C ", "Matrix C"},
    {"D", "Raise Y to X", "Percent", "43|14", "Run Label D", "Matrix D Element", "Matrix D ", "Matrix D"},
    {"E", "Reciprocal", "Percent Change", "43|15", "Run Label E", "Matrix E Element", "Matrix E ", "Matrix E"},
};
// clang-format on

KeyBranch letterBranch(int code) {
    // The entries must follow the key codes in order, since the position is found by subtraction.
    // A code outside kFirstLetter to kLastLetter would read past the array; buildBranches stays
    // within it.
    const LetterKey& k = kLetters[code - Keys::kFirstLetter];
    const std::string_view L = k.letter;
    KeyBranch b{code, Keys::nameOf(code), codeText(code), codeText(code), {}, L[0], {}};
    // There is no row for "42": f with a letter, or a letter alone, is decided in selectRow
    // between the kLabelRun and kOther rows. LBL with a letter runs its own step, unlike LBL with
    // a digit. STO g and RCL g arrive as "44|43" and "45|43" and take kElemYX where the plain
    // forms take kElemR01.
    b.rows = {
        step("22", L, "22|#"),
        step("32", L, "32|#", kRunStart | kFreshReturn),
        step("42|4", L, "42|4|#"),
        step("42|5", L, "42|5|#"),
        step("42|6", L, "42|6|#"),
        step("42|10", L, "42|10|#"),
        step("42|20", L, "42|20|#"),
        step("42|21", L, "42|21|#"),
        step("42|23", L, "42|23|#"),
        step("42|26", L, "42|26|#"),
        step("43", k.gSpoken, k.gStep),
        element("44", k.elemProg, k.elemRun, "44|#", kElemR01 | kUserForm),
        element("44|10", k.elemProg, k.elemRun, "44|10|#", kElemR01),
        step("44|16", L, "44|16|#"),
        element("44|20", k.elemProg, k.elemRun, "44|20|#", kElemR01),
        element("44|30", k.elemProg, k.elemRun, "44|30|#", kElemR01),
        element("44|40", k.elemProg, k.elemRun, "44|40|#", kElemR01),
        element("44|43", k.elemProg, k.elemRun, "44|43|#", kElemYX),
        element("45", k.elemProg, k.elemRun, "45|#", kElemR01 | kUserForm),
        element("45|10", k.elemProg, k.elemRun, "45|10|#", kElemR01),
        step("45|16", L, "45|16|#"),
        element("45|20", k.elemProg, k.elemRun, "45|20|#", kElemR01),
        step("45|23", k.dimSpoken, "45|23|#"),
        element("45|30", k.elemProg, k.elemRun, "45|30|#", kElemR01),
        element("45|40", k.elemProg, k.elemRun, "45|40|#", kElemR01),
        element("45|43", k.elemProg, k.elemRun, "45|43|#", kElemYX),
        stepRunning(kLabelRun, k.runLabel, "32|#", Key42, kRunStart | kFreshReturn),
        step(kOther, k.spoken, codeText(code)),
    };
    return b;
}

// ---- The other keys --------------------------------------------------------------------------------------

KeyBranch single(int code, std::string_view argument, std::vector<Row> rows) {
    // Covers the keys that are neither digit nor letter, so the letter field is '\0'. The rows are
    // taken by value and moved in, which spares a second copy of the list.
    return KeyBranch{code, Keys::nameOf(code), codeText(code), argument, {}, '\0', std::move(rows)};
}

// Fills an array indexed by key code, in which codes without a key keep an empty row list that
// branchFor reports as null. Each branch has to contain a kOther row, because selectRow
// dereferences it without a test when nothing else applies.
std::array<KeyBranch, kKeyCodeLimit> buildBranches() {
    std::array<KeyBranch, kKeyCodeLimit> t{};
    for (int d = 0; d <= 9; ++d)
        t[d] = digitBranch(d);
    for (int c = Keys::kFirstLetter; c <= Keys::kLastLetter; ++c)
        t[c] = letterBranch(c);

    // The arithmetic keys extend f, STO and RCL by their own code: STO ÷ turns "44" into "44|10",
    // which a digit, a letter, COS or TAN then completes.
    t[kDivide] = single(kDivide, {},
                        {
                            record("42", "Solve", "42|10", "SOLVE _"),
                            step("43", "X less than or equal to Y ?", "43|10"),
                            record("44", "Divide", "44|10", "STO\u00F7 _"),
                            record("45", "Divide", "45|10", "RCL\u00F7 _"),
                            step(kOther, "Divide", "10"),
                        });
    // MATRIX after f is finished by a digit, but after STO or RCL by a letter, so "42|16" has a
    // row in the digit branches and "44|16" and "45|16" have theirs in the letter branches.
    t[kChs] =
        single(kChs, {},
               {
                   // The line number is collected from nothing: an argument begun before GTO is dropped.
                   record("22", "Line", "22|16", "GTO ___", kClearArg),
                   record("42", "Matrix", "42|16", "MATRIX _"),
                   step("43", "Absolute value", "43|16"),
                   record("44", "Matrix", "44|16", "STO MATRIX _"),
                   record("45", "Matrix", "45|16", "RCL MATRIX _"),
                   step(kOther, "Change sign", "16"),
               });
    t[kTimes] = single(kTimes, {},
                       {
                           record("42", "Integral", "42|20", "\u222By,x _"),
                           step("43", "X equal 0 ?", "43|20"),
                           record("44", "Times", "44|20", "STOx _"),
                           record("45", "Times", "45|20", "RCLx _"),
                           step(kOther, "Times", "20"),
                       });
    // BST stores nothing and is marked kHeld, as its effect is tied to the key being down. SST is
    // a special act, for the same key moves through a program or runs a step.
    t[kSst] = single(kSst, {},
                     {
                         record("42", " Label", "42|21", "LBL _"),
                         named("BST", direct("43", "Step Back", Key4321, kHeld)),
                         named("SST", special(kOther, "Step Advance", Special::StepForward)),
                     });
    // HYP is finished by SIN, COS or TAN: f GTO SIN goes from "42" to "42|22" and completes
    // "42|22|23". With g in place of f it becomes "43|22|23". Those rows say just "Sine", since
    // "Hyperbolic" has been spoken by then.
    t[kGto] = single(kGto, {},
                     {
                         record("42", "Hyperbolic", "42|22", "HYP _"),
                         record("43", "Inverse Hyperbolic", "43|22", "HYP\u207B\u00B9 _"),
                         record(kOther, "Go to", "22", "GTO _"),
                     });
    // SIN, COS and TAN pass their own code as the argument, where the other keys built by single
    // pass none. DIM is recorded after f and after RCL but not after STO, so STO SIN falls to the
    // last row.
    t[kSin] = single(kSin, codeText(kSin),
                     {
                         record("42", "Dimension", "42|23", "DIM _"),
                         step("42|22", "Sine", "42|22|23"),
                         step("43", "Arc Sine", "43|23"),
                         step("43|22", "Sine", "43|22|23"),
                         record("45", "Dimension", "45|23", "RCL DIM _"),
                         step(kOther, "Sine", "23"),
                     });
    // After a sequence that takes a register, COS means indirect addressing, so most rows here are
    // arguments and the cosine itself is the fallback. Plain STO and RCL carry kUserForm and get a
    // second handler; the arithmetic forms do not. f COS is a direct act and stores no step.
    t[kCos] = single(kCos, codeText(kCos),
                     {
                         direct("42", "Inmaginary", Key4224, kHeld),
                         step("42|4", "Indirect", "42|4|24"),
                         step("42|5", "Indirect", "42|5|24"),
                         step("42|6", "Indirect", "42|6|24"),
                         step("42|22", "Cosine", "42|22|24"),
                         step("42|23", "Indirect", "42|23|24", kOpensWindow),
                         step("43", "Arc Cosine", "43|24"),
                         step("43|22", "Cosine", "43|22|24"),
                         element("44", "Indirect", "Indirect", "44|24", kIndirect | kUserForm),
                         element("44|10", "Indirect", "Indirect", "44|10|24", kIndirect),
                         element("44|20", "Indirect", "Indirect", "44|20|24", kIndirect),
                         element("44|30", "Indirect", "Indirect", "44|30|24", kIndirect),
                         element("44|40", "Indirect", "Indirect", "44|40|24", kIndirect),
                         element("44|43", "Store Indirect Matrix element ", "Store Matrix element ",
                                 "44|43|24", kIndirectYX),
                         element("45", "Indirect", "Indirect", "45|24", kIndirect | kUserForm),
                         element("45|10", "Indirect", "Indirect", "45|10|24", kIndirect),
                         element("45|20", "Indirect", "Indirect", "45|20|24", kIndirect),
                         step("45|23", "Indirect", "45|23|24"),
                         element("45|30", "Indirect", "Indirect", "45|30|24", kIndirect),
                         element("45|40", "Indirect", "Indirect", "45|40|24", kIndirect),
                         element("45|43", "Recall Indirect Matrix element ",
                                 "Recall Indirect Matrix element ", "45|43|24", kIndirectYX),
                         step(kOther, "Cosine", "24"),
                     });
    // Here the key names the index register itself, so its STO and RCL rows are plain steps, with
    // none of the element speech that COS needs. It is also accepted by FIX, SCI, ENG and the flag
    // sequences, which COS is not.
    t[kTan] = single(kTan, codeText(kTan),
                     {
                         step("22", "Index label", "22|25"),
                         // GSB I only moves to the label; R/S runs from there.
                         step("32", "Index label", "32|25", kFreshReturn),
                         step("42", "Enter Complex mode", "42|25"),
                         step("42|4", "with Index register", "42|4|25"),
                         step("42|5", "Index register", "42|5|25"),
                         step("42|6", "Index Register", "42|6|25"),
                         step("42|7", "Index Register", "42|7|25"),
                         step("42|8", "Index Register", "42|8|25"),
                         step("42|9", "Index Register", "42|9|25"),
                         step("42|22", "Tangent", "42|22|25"),
                         step("42|23", "Index Register", "42|23|25"),
                         step("43", "Arc Tangent", "43|25"),
                         step("43|4", "Index Register", "43|4|25"),
                         step("43|5", "Index Register", "43|5|25"),
                         step("43|6", "Index Register", "43|6|25"),
                         step("43|22", "Tangent", "43|22|25"),
                         step("44", "Index Register", "44|25"),
                         step("44|10", "Index Register", "44|10|25"),
                         step("44|20", "Index Register", "44|20|25"),
                         step("44|30", "Index Register", "44|30|25"),
                         step("44|40", "Index Register", "44|40|25"),
                         step("45", "Index Register", "45|25"),
                         step("45|10", "Index Register", "45|10|25"),
                         step("45|20", "Index Register", "45|20|25"),
                         step("45|23", "Index Register", "45|23|25"),
                         step("45|30", "Index Register", "45|30|25"),
                         step("45|40", "Index Register", "45|40|25"),
                         step(kOther, "Tangent", "25"),
                     });
    // RESULT after f waits for a letter, giving "42|26|#", while STO and RCL complete at once,
    // because there the result matrix is the whole argument.
    t[kEex] = single(kEex, {},
                     {
                         record("42", "Result matrix", "42|26", "RESULT _"),
                         step("43", "number PI", "43|26"),
                         step("44", "Result matrix", "44|26"),
                         step("45", "Result matrix", "45|26"),
                         step(kOther, "Exponent", "26"),
                     });
    t[kMinus] = single(kMinus, {},
                       {
                           step("42", "Swap Real and Inmaginary", "42|30"),
                           record("43", "Test", "43|30", "TEST _"),
                           record("44", "Minus", "44|30", "STO- _"),
                           record("45", "Minus", "45|30", "RCL- _"),
                           step(kOther, "Minus", "30"),
                       });
    // The unshifted row is special yet carries the code "31", so that R/S can still be stored as a
    // step. P/R carries none.
    t[kRunStop] = single(kRunStop, {},
                         {
                             step("42", "Pause", "42|31"),
                             named("P/R", special("43", {}, Special::ProgramMode)),
                             named("R/S", special(kOther, {}, Special::RunStop, "31")),
                         });
    t[kGsb] = single(kGsb, {},
                     {
                         step("42", "Clear Statistics", "42|32"),
                         step("43", "Return", "43|32"),
                         record(kOther, "Go Subroutine ", "32", "GSB _"),
                     });
    // CLEAR PRGM is a direct row without a code, so it cannot become a step of the program it
    // clears.
    t[kRollDown] = single(kRollDown, {},
                          {
                              named("CLEAR PRGM", direct("42", "Clear Program", Key4233)),
                              step("43", "Roll stack Up", "43|33"),
                              step(kOther, "Roll stack Down", "33"),
                          });
    t[kSwap] = single(kSwap, {},
                      {
                          step("42", "Clear Registers", "42|34"),
                          step("43", "Round", "43|34"),
                          step(kOther, "Swap X by Y", "34"),
                      });
    // The exact rows for f and g come first, so g ← clears the display and does not cancel the g.
    // With "44" pending the kPendingArg row takes STO back. With nothing pending, or a marker such
    // as "36" after ENTER, the key deletes.
    t[kBack] = single(kBack, {},
                      {
                          named("CLEAR PREFIX", special("42", "PREFIX", Special::ClearPrefix)),
                          step("43", "Clear Display", "43|35"),
                          // A slip on a prefix costs nothing: ← takes the prefix back, also inside a number,
                          // which stays as it was (a prompt gone while its key still waits would be a trap).
                          special(kPendingArg, "PREFIX", Special::CancelSequence),
                          named("\u2190", direct(kOther, "Delete", DelDigit)),
                      });
    t[kEnter] = single(kEnter, {},
                       {
                           step("42", "Random Number", "42|36"),
                           step("43", "Last X", "43|36"),
                           step("44", "Store Seed", "44|36"),
                           step("45", "Recall Seed", "45|36"),
                           step(kOther, "Enter", "36"),
                       });
    t[kPlus] = single(kPlus, {},
                      {
                          step("42", "Permutations", "42|40"),
                          step("43", "Combinations", "43|40"),
                          record("44", "Plus", "44|40", "STO+ _"),
                          record("45", "Plus", "45|40", "RCL+ _"),
                          step(kOther, "Plus", "40"),
                      });
    // Help and settings carry kOpensWindow; the plain ON key does not.
    t[kOn] =
        single(kOn, {},
               {
                   special("42", "Show Help view", Special::Help, {}, kOpensWindow),
                   special("43", "Show The Calculator's settings", Special::SettingsOpen, {}, kOpensWindow),
                   named("ON", special(kOther, {}, Special::OnOff)),
               });
    // f after f records an empty sequence and so takes the prefix back; f after g changes "43" to
    // "42". These exact rows are needed because blocksShift is true for both prefixes and would
    // otherwise leave them as they are.
    t[kF] = single(kF, {},
                   {
                       record("42", "F functions", "", ""),
                       record("43", "F functions", "42", ""),
                       keep(kBlocked, "F functions"),
                       record(kOther, "F functions", "42", ""),
                   });
    // STO and RCL also count as blocked for a shift, and the exact rows for "44" and "45" are what
    // lets g through to "44|43" and "45|43". The f key has no such rows, so STO f leaves STO
    // pending.
    t[kG] = single(kG, {},
                   {
                       record("44", "G functions", "44|43", "STO g _"),
                       record("45", "G functions", "45|43", "RCL g _"),
                       record("42", "G functions", "43", ""),
                       record("43", "G functions", "", ""),
                       keep(kBlocked, "G functions"),
                       record(kOther, "G functions", "43", ""),
                   });
    // STO begins afresh from anything but f or g: pressed while "45" is pending it records "44",
    // and the RCL is dropped. RCL does the same in the other direction.
    t[kSto] = single(kSto, {},
                     {
                         step("42", "Fractional part", "42|44"),
                         step("43", "Integer part", "43|44"),
                         record(kOther, "Store ", "44", "STO _"),
                     });
    t[kRcl] = single(kRcl, {},
                     {
                         named("USER", special("42", {}, Special::User)),
                         named("MEM", direct("43", "Available Memory", Key4345, kHeld)),
                         record(kOther, "Recall ", "45", "RCL _"),
                     });
    // Written out in full since it fills the field that single leaves empty. Each dot row repeats
    // the prompt of its sequence with a 1 in front of the gap, and needs an appending digit row
    // for the same sequence to finish it.
    t[kPoint] = KeyBranch{kPoint,
                          Keys::nameOf(kPoint),
                          codeText(kPoint),
                          {},
                          "point",
                          '\0',
                          {
                              dot("22", "GTO 1_"),
                              dot("32", "GSB 1_"),
                              dot("42|4", "X\u21C4 1_"),
                              dot("42|5", "DSE 1_"),
                              dot("42|6", "ISG 1_"),
                              dot("42|10", "SOLVE 1_"),
                              dot("42|20", "\u222By,x 1_"),
                              dot("42|21", "LBL 1_"),
                              dot("44", "STO1_"),
                              dot("44|10", "STO\u00F7 1_"),
                              dot("44|20", "STOx 1_"),
                              dot("44|30", "STO- 1_"),
                              dot("44|40", "STO+ 1_"),
                              dot("45", "RCL1_"),
                              dot("45|10", "RCL\u00F7 1_"),
                              dot("45|20", "RCLx 1_"),
                              dot("45|30", "RCL- 1_"),
                              dot("45|40", "RCL+ 1_"),
                              step("42", "Y Estimation", "42|48"),
                              step("43", "Standard deviation", "43|48"),
                              // A point the sequence does not take abandons it, also inside a number.
                              step(kOther, {}, "48", kDropsPending),
                          }};
    // RCL Σ+ is a complete step, but STO has no row here, so STO Σ+ acts as a plain Σ+. The codes
    // "49" and "43|49" are both in isMarker's list.
    t[kSigmaPlus] = single(kSigmaPlus, {},
                           {
                               step("42", "Linear regression", "42|49"),
                               step("43", "Sum minus", "43|49"),
                               step("45", "Sum", "45|49"),
                               step(kOther, "Sum", "49"),
                           });
    return t;
}

const std::array<KeyBranch, kKeyCodeLimit>& branches() {
    // Initialized once, even if first called from several threads, and constant from then on. The
    // pointers from branchFor and the row references taken from them therefore stay valid for the
    // rest of the program.
    static const std::array<KeyBranch, kKeyCodeLimit> t = buildBranches();
    return t;
}

// f and g leave these sequences alone: a prefix that takes neither, or a sequence already shifted.
bool blocksShift(std::string_view lastFn) {
    // These four must equal the whole sequence. "44|10" is not blocked, so f pressed after STO ÷
    // drops it and records "42".
    if (lastFn == "22" || lastFn == "32" || lastFn == "44" || lastFn == "45") return true;
    // Finds a shift anywhere in the sequence, so "42|7" and "45|43" are blocked as well as the
    // bare prefixes.
    return lastFn.find("42") != std::string_view::npos || lastFn.find("43") != std::string_view::npos;
}

} // namespace

int keyCodeOf(int index) {
    // The -1 can be passed straight on, as branchFor answers it with null.
    if (index < 0 || index >= kKeyCount) return -1;
    return Keys::kKeys[static_cast<size_t>(index)].code;
}

const KeyBranch* branchFor(int code) {
    if (code < 0 || code >= kKeyCodeLimit) return nullptr;
    const KeyBranch& b = branches()[static_cast<size_t>(code)];
    // A result that is not null has rows, which selectRow depends on.
    return b.rows.empty() ? nullptr : &b;
}

// Tells the texts left in LastFn as a trace of the last key from those that wait for another key.
// A marker counts as nothing pending for f, g, ← and sequencePending.
bool isMarker(std::string_view lastFn) {
    return lastFn == "36" || lastFn == "48" || lastFn == "49" || lastFn == "43|49" || lastFn == "SST";
}

const Row& selectRow(const KeyBranch& branch) {
    // A view of the global, not a copy, so it holds only while LastFn is unchanged. Nothing in
    // this function writes to it.
    const std::string_view lastFn = Calculator::LastFn;
    const Row* other = nullptr;
    const Row* blocked = nullptr;
    const Row* labelRun = nullptr;
    const Row* pendingArg = nullptr;
    // An exact match returns at once and so beats every fallback, wherever the fallbacks stand in
    // the list. They are merely remembered until the whole list has been searched.
    for (const Row& r : branch.rows) {
        if (r.pending == kOther)
            other = &r;
        else if (r.pending == kBlocked)
            blocked = &r;
        else if (r.pending == kLabelRun)
            labelRun = &r;
        else if (r.pending == kPendingArg)
            pendingArg = &r;
        else if (r.pending == lastFn)
            return r;
    }
    // A marker is no pending sequence, so it never keeps f or g from acting (Σ− leaves "43|49").
    if (blocked && !isMarker(lastFn) && blocksShift(lastFn)) return *blocked;
    if (labelRun) {
        const bool fPending = lastFn == "42";
        // USER mode swaps the two meanings of a letter. With USER off, A is the square root and f
        // A runs label A; with USER on, A runs the label and f A is the square root. The label row
        // applies when exactly one of the two conditions holds.
        if (fPending != Calculator::bUser) return *labelRun;
    }
    // Reached just by ←, the one key with such a row: "42|7" cancels the sequence, while an empty
    // text or "SST" goes on to the plain row.
    if (pendingArg && !lastFn.empty() && !isMarker(lastFn)) return *pendingArg;
    return *other;
}

bool sequencePending() {
    // After STO the text is "44" and the answer is true; after ENTER it is "36", a marker, and the
    // answer is false.
    return !Calculator::LastFn.empty() && !isMarker(Calculator::LastFn);
}

} // namespace KeyDispatcher
