/*
 * Checks program listings in both directions: ProgramListing::Write turns a Program into numbered
 * lines of key codes and names, and Read turns written or typed text back into step codes. What
 * counts as a valid step is taken from the calculator itself, by pressing keys, and compared with
 * what the reader accepts. Step n of a Program sits at index n; index 0 is kept for the logic
 * mark. Other tests pin the exact text, the error messages and the way a program replaces the
 * stored one.
 */
#include "persist/format/program_listing.h"

#include "engine/listing.h"
#include "engine/step_tables.h"
#include "ground/key_codes.h"
#include "persist/format/key_names.h"
#include "tests/persist/format/keyable_steps.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_size.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Calculator;
using ProgramListing::Program;

class ProgramListingTest : public TestSupport::EngineTest {};

// The step codes the keys store, found once by pressing them.
const std::vector<std::string>& keyable() {
    // The search runs on the first call only. That call resets the calculator, so a test must not
    // set up state before it. The set hands the codes over sorted, which keeps an index drawn from
    // a seeded generator pointing at the same step.
    static const std::vector<std::string> steps = [] {
        const std::set<std::string> s = TestSupport::KeyableSteps();
        return std::vector<std::string>(s.begin(), s.end());
    }();
    return steps;
}

// Puts the steps at consecutive indexes from `first` and leaves the others empty, including index
// 0 by default. The steps must fit: `first` plus their number may not exceed the size of the
// Program.
Program programOf(const std::vector<std::string>& steps, size_t first = 1) {
    Program p{};
    for (size_t i = 0; i < steps.size(); ++i)
        p[first + i] = steps[i];
    return p;
}

// Every name of the table is one meaning: no two spellings that match each other name different keys.
TEST(KeyNames, NoNameHasTwoMeanings) {
    for (const KeyNames::KeyName& k : KeyNames::Table()) {
        // Find returns a single entry for a spelling. If two entries matched each other but meant
        // different keys, at least one of them would get the other's shift or key back here.
        const KeyNames::KeyName* found = KeyNames::Find(k.name);
        ASSERT_NE(found, nullptr) << k.name;
        EXPECT_EQ(found->shift, k.shift) << k.name;
        EXPECT_EQ(found->key, k.key) << k.name;
    }
}

// Every spelling names one of the keys, unshifted or on the f or g layer, and each key's own name is a
// spelling of that key (the letters on the f layer, whose labels they are).
TEST(KeyNames, EverySpellingIsOfAKeyAndEveryKeysNameIsASpelling) {
    for (const KeyNames::KeyName& k : KeyNames::Table()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_GE(Keys::indexOf(k.key), 0) << "no key has the code " << k.key;
        EXPECT_TRUE(k.shift == 0 || k.shift == Keys::kF || k.shift == Keys::kG) << k.shift;
    }
    // The opposite direction: going through the keys finds one whose own name is missing from the
    // table, which the loop above cannot notice.
    for (const Keys::Key& key : Keys::kKeys) {
        SCOPED_TRACE(std::string(key.name));
        const KeyNames::KeyName* found = KeyNames::Find(key.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->key, key.code);
        EXPECT_EQ(found->shift, Keys::isLetter(key.code) ? Keys::kF : 0);
    }
}

// The reader takes exactly the steps the keys store, and the f A to f E codes the step table names.
TEST_F(ProgramListingTest, TheReaderTakesExactlyTheStepsTheKeysStore) {
    std::set<std::string> expected(keyable().begin(), keyable().end());
    for (const char* fLetter : {"42|11", "42|12", "42|13", "42|14", "42|15"})
        expected.insert(fLetter);
    // Arguments to try in the step patterns: 0 to 49, .0 to .9, and two odd ones, a number with a
    // leading zero and an empty string. Many of them are wrong for a given step, which is the
    // point: the reader must refuse those.
    std::vector<std::string> args;
    for (int v = 0; v <= 49; ++v)
        args.push_back(std::to_string(v));
    for (int d = 0; d <= 9; ++d)
        args.push_back("." + std::to_string(d));
    args.push_back("07");
    args.push_back("");
    std::set<std::string> candidates;
    for (const StepTables::StepDef& row : StepTables::Installed().rows()) {
        const std::string code(row.code);
        for (const std::string& a : args) {
            // Each `#` in a row's code stands for an argument, so `44|#` would become `44|.1`. All
            // of them in one code get the same argument. The loop ends because no argument
            // contains a `#` itself.
            std::string c = code;
            for (size_t at; (at = c.find('#')) != std::string::npos;)
                c.replace(at, 1, a);
            candidates.insert(c);
        }
        // The row's code is also tried as it stands, even when a `#` is still in it.
        candidates.insert(code);
    }
    // An empty fault means the step is accepted. Comparing it with membership in the expected set
    // catches both a valid step refused and an invalid one let through.
    for (const std::string& c : candidates)
        EXPECT_EQ(ProgramListing::StepFault(c).empty(), expected.count(c) == 1) << "'" << c << "'";
    // Goes over the expected steps directly, so one that the table's patterns did not produce is
    // still tested.
    for (const std::string& c : expected)
        EXPECT_EQ(ProgramListing::StepFault(c), "") << c;
}

// Reading what was written gives the same program memory, over random programs of every step.
TEST_F(ProgramListingTest, RandomProgramsComeBackLineForLine) {
    // The seed is fixed, so a failing round can be run again.
    std::mt19937 rng(29);
    const std::vector<std::string>& steps = keyable();
    for (int round = 0, rounds = TestSize::rounds(300, 100); round < rounds; ++round) {
        Program p{};
        // Every tenth round may draw a length up to the full 999 lines; the others stay at 60 or
        // fewer to keep the test quick.
        const size_t length = std::uniform_int_distribution<size_t>(0, round % 10 == 0 ? 999 : 60)(rng);
        // About one line in eight stays empty, because gaps inside a program and at its end must
        // survive too.
        for (size_t i = 1; i <= length; ++i)
            if (rng() % 8 != 0) p[i] = steps[rng() % steps.size()];
        // Slot 0 gets the logic mark in about a third of the rounds. The next line may then
        // overwrite it with an ordinary step, which also has to come back.
        if (rng() % 3 == 0) p[0] = std::string(ProgramListing::kAlgLogic);
        if (rng() % 5 == 0) p[0] = steps[rng() % steps.size()];
        const std::string text = ProgramListing::Write(p);
        const ProgramListing::ReadResult r = ProgramListing::Read(text);
        ASSERT_TRUE(r.ok) << r.error;
        // Comparing slot by slot, from 0, lets a failure name the line that differs, together with
        // the text it was read from.
        for (size_t i = 0; i < p.size(); ++i)
            ASSERT_EQ(r.program[i], p[i]) << "line " << i << " of\n" << text;
    }
}

// Every step alone, in every separator style and as the codes the writer writes.
TEST_F(ProgramListingTest, EveryStepReadsFromItsCodesInEveryStyle) {
    for (const std::string& step : keyable()) {
        // `44|40|1` is also tried as `44 40 1` and as `44,40,1`.
        std::string blanks = step, commas = step;
        for (char& c : blanks)
            if (c == '|') c = ' ';
        for (char& c : commas)
            if (c == '|') c = ',';
        for (const std::string& text : {step, blanks, commas, ProgramListing::Codes(step)}) {
            const ProgramListing::ReadResult r = ProgramListing::Read(text);
            ASSERT_TRUE(r.ok) << text << ": " << r.error;
            EXPECT_EQ(r.program[1], step) << text;
        }
    }
}

// The names the listing writes read back to the step, but where two steps share their listing.
TEST_F(ProgramListingTest, EveryListingReadsBackAsNames) {
    int ambiguous = 0;
    for (const std::string& step : keyable()) {
        // PrgToKeySeq gives the names the calculator itself shows for a step. Here they are read
        // without the codes beside them, so two steps with the same names cannot both come back.
        const ProgramListing::Step s = ProgramListing::StepFromNames(PrgToKeySeq(step));
        if (s.code != step) {
            // STO MATRIX A lists as STO A, RCL DIM A as RCL A: the codes tell them apart.
            EXPECT_TRUE(step.starts_with("44|16|") || step.starts_with("45|16|") ||
                        step.starts_with("45|23|"))
                << step << " -> " << PrgToKeySeq(step) << " -> '" << s.code << "' " << s.fault;
            ++ambiguous;
        }
    }
    // The bound keeps the exception small: new steps with shared names would push the count up and
    // fail here.
    EXPECT_LT(ambiguous, 20);
}

// The programs the other tests and benchmarks run.
TEST_F(ProgramListingTest, TheTestsStoredProgramsComeBack) {
    // The first program stores 100 in register 0 and adds that register into register 1, in a loop
    // closed by `42|5|0` and `22|12`. The last one adds a decimal label, a USER step and digits
    // between its returns.
    const std::vector<std::vector<std::string>> programs = {
        {"42|21|11", "1", "0", "0", "44|0", "0", "44|1", "42|21|12", "45|0", "44|40|1", "42|5|0", "22|12",
         "45|1", "43|32"},
        {"42|21|11", "0", "32|12", "32|12", "32|12", "43|32", "42|21|12", "1", "40", "43|32"},
        {"42|21|11", "45|2", "45|2", "20", "44|40|3", "42|5|1", "22|11", "43|32"},
        {"42|21|0", "1", "44|40|9", "33", "43|11", "2", "30", "43|32"},
        {"42|21|11", "2", "20", "43|32", "5", "42|31", "6", "43|32", "42|21|.3", "U|44|11", "45|43|24"},
    };
    for (const auto& steps : programs) {
        const Program p = programOf(steps);
        const ProgramListing::ReadResult r = ProgramListing::Read(ProgramListing::Write(p));
        ASSERT_TRUE(r.ok) << r.error;
        // Compares all slots, so a step landing beyond the end of the program would be noticed as
        // well.
        EXPECT_EQ(r.program, p);
    }
}

TEST_F(ProgramListingTest, TheWrittenFormNamesTheFormatTheLogicAndEachLine) {
    // The third step is empty on purpose. It keeps its own line, `003-`, and the heading counts up
    // to the last used line: 7 lines for 6 steps.
    Program p = programOf({"42|21|11", "44|.1", "", "42|7|4", "U|44|11", "36", "5"});
    p[0] = std::string(ProgramListing::kAlgLogic);
    // Steps of three codes are joined by commas, with a one-digit code padded to two places (`42,
    // 7, 4`), and steps of two codes by a blank. A leading `U` is shown as the USER key among the
    // names.
    EXPECT_EQ(ProgramListing::Write(p), "# Orvane-T3K program, 7 lines\n"
                                        "# logic ALG\n"
                                        "001- 42,21,11  [ f ][ LBL ] [ A ]\n"
                                        "002- 44 .1  [STO] .1\n"
                                        "003-\n"
                                        "004- 42, 7, 4  [ f ][FIX] 4\n"
                                        "005- U 44 11  [USER][STO] [ A ]\n"
                                        "006- 36  [ENTER]\n"
                                        "007- 5  [ 5 ]\n");
    // An empty program is the heading alone; the logic line appears only when slot 0 is filled.
    EXPECT_EQ(ProgramListing::Write(Program{}), "# Orvane-T3K program, 0 lines\n");
}

// What a person types: names in either spelling, codes in any style, with or without line numbers.
TEST_F(ProgramListingTest, TypedLinesReadAsTheKeysWouldStoreThem) {
    struct Case {
        const char* typed;
        const char* code;
    };
    // A missing shift is filled in, so `LBL A` equals `f LBL A`; letter case and brackets do not
    // matter. `f A` gives `32|11`, the same kind of step as `GSB B`, and not `42|11`. Where codes
    // and names stand on one line the codes decide the step: `44 16 11` stays a matrix step
    // although its names say only STO A.
    const Case cases[] = {
        {"f LBL A", "42|21|11"},
        {"LBL A", "42|21|11"},
        {"[ f ][ LBL ] [ A ]", "42|21|11"},
        {"g x\u2264y", "43|10"},
        {"x<=y", "43|10"},
        {"X\u2264Y?", "43|10"},
        {"STO + 1", "44|40|1"},
        {"STO . 1", "44|.1"},
        {"RCL .1", "45|.1"},
        {"sqrt", "11"},
        {"\u221Ax", "11"},
        {"1/x", "15"},
        {"CHS", "16"},
        {"ENTER", "36"},
        {"f A", "32|11"},
        {"GSB B", "32|12"},
        {"GTO I", "22|25"},
        {"HYP SIN", "42|22|23"},
        {"g HYP-1 COS", "43|22|24"},
        {"SIN-1", "43|23"},
        {"USER STO A", "U|44|11"},
        {"STO RESULT", "44|26"},
        {"STO MATRIX A", "44|16|11"},
        {"RCL (i)", "45|24"},
        {"[STO] [( i )]", "44|24"},
        {"[ f ]Clear [REG]", "42|34"},
        {"CLEAR \u03A3", "42|32"},
        {"FIX 4", "42|7|4"},
        {"f 7 4", "42|7|4"},
        {"ISG 0", "42|6|0"},
        {"DSE I", "42|5|25"},
        {"SF 8", "43|4|8"},
        {"TEST 3", "43|30|3"},
        {"RCL \u2211+", "45|49"},
        {"rcl 49", "45|49"},
        {"x", "20"},
        {"*", "20"},
        {"-", "30"},
        {"\u2022", "48"},
        {"42,21,11", "42|21|11"},
        {"42 21 11", "42|21|11"},
        {"42|21|11", "42|21|11"},
        {"44, .1", "44|.1"},
        {"42,21,11  [ f ][ LBL ] [ A ]", "42|21|11"},
        {"42 21 11 f LBL A", "42|21|11"},
        {"44 16 11  [STO] [ A ]", "44|16|11"},
        // A digit's code followed by its name, the face's legend of the flag test, the program display's
        // lines.
        {"001- 7  7", "7"},
        {"7 7", "7"},
        {"F? 3", "43|6|3"},
        {"g F? 3", "43|6|3"},
        {"001U 44 11", "U|44|11"},
    };
    for (const Case& c : cases) {
        const ProgramListing::ReadResult r = ProgramListing::Read(c.typed);
        ASSERT_TRUE(r.ok) << c.typed << ": " << r.error;
        EXPECT_EQ(r.program[1], c.code) << c.typed;
    }
}

TEST_F(ProgramListingTest, NumbersPlaceTheLinesCommentsAndBlankLinesAreSkipped) {
    const ProgramListing::ReadResult r = ProgramListing::Read("\xEF\xBB\xBF# a comment\r\n"
                                                              "\n"
                                                              "LBL A   # start\r\n"
                                                              "005- RCL RAN#\n"
                                                              "  RTN\n"
                                                              "010-\n"
                                                              "# logic alg\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.program, [] {
        Program p = programOf({"42|21|11", "", "", "", "45|36", "43|32"});
        p[0] = "42|26";
        return p;
    }());
    EXPECT_EQ(r.lastLine, 10);
}

// Any line that cannot be read fails the whole text, named by its number in the text, quoted, with why.
TEST_F(ProgramListingTest, AnUnreadableLineFailsTheWholeText) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"LBL A\n1\n\n2\n+\n# x\nGTO Q\nRTN", "line 7: 'GTO Q': no label Q"},
        {"STO Z", "line 1: 'STO Z': no register Z"},
        {"FROB", "line 1: 'FROB': no key named FROB"},
        {"f x<=y", "line 1: 'f x<=y': 'x<=y' is on the g layer"},
        {"42,99", "line 1: '42,99': no such step"},
        {"42 7 .3", "line 1: '42 7 .3': no argument .3"},
        {"LBL I", "line 1: 'LBL I': no label I"},
        {"STO", "line 1: 'STO': no key stores 44 alone"},
        {"1 2 3 4", "line 1: '1 2 3 4': a step has at most three key codes"},
        {"5 ENTER", "line 1: '5 ENTER': the codes 5 and the names 'ENTER' differ"},
        {"005- 1\n003- 2", "line 2: '003- 2': line 003 does not follow line 005"},
        {"1000- 1", "line 1: '1000- 1': line number 1000 is beyond 999"},
        {"1\n000- 2", "line 2: '000- 2': line 000 does not follow line 001"},
    };
    for (const Case& c : cases) {
        const ProgramListing::ReadResult r = ProgramListing::Read(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error);
        // A failed read returns an empty program, so a caller cannot pick up the steps read before
        // the bad line.
        EXPECT_EQ(r.program, Program{});
    }
}

TEST_F(ProgramListingTest, MoreThan999StepsAreRefused) {
    std::string text;
    for (int i = 0; i < 999; ++i)
        text += "ENTER\n";
    EXPECT_TRUE(ProgramListing::Read(text).ok);
    const ProgramListing::ReadResult r = ProgramListing::Read(text + "\n# end\n+\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "line 1002: '+': more than 999 steps");
}

// Mutated listings: the reader never fails other than by its message, and what it takes writes and reads
// back unchanged.
TEST_F(ProgramListingTest, MutatedListingsAreReadWholeOrRefusedWithAReason) {
    std::mt19937 rng(2929);
    const std::vector<std::string>& steps = keyable();
    // Fragments that mean something to the reader: separators, shifts, key names, line numbers at
    // or past the limits, a logic comment and a byte order mark. `\xE2\x86` is the start of a
    // UTF-8 character whose last byte is missing.
    static const char* const kPieces[] = {"\n",
                                          " ",
                                          ",",
                                          "|",
                                          "#",
                                          "-",
                                          "[",
                                          "]",
                                          ".",
                                          "0",
                                          "99",
                                          "U",
                                          "STO",
                                          "f",
                                          "g",
                                          "LBL",
                                          "CLEAR",
                                          "( i )",
                                          "\xE2\x86",
                                          "\r\n",
                                          "1000-",
                                          "000-",
                                          "# logic ALG\n",
                                          "\xEF\xBB\xBF"};
    for (int round = 0, rounds = TestSize::rounds(5000, 1500); round < rounds; ++round) {
        Program p{};
        for (size_t i = 1, n = rng() % 12; i <= n; ++i)
            p[i] = steps[rng() % steps.size()];
        std::string text = ProgramListing::Write(p);
        for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0; --edits) {
            // Guards against a remainder by zero when earlier edits have emptied the text.
            // Otherwise the position is inside the text, as erase needs, and erase stops at the
            // end by itself.
            const size_t at = text.empty() ? 0 : rng() % text.size();
            switch (rng() % 3) {
            case 0: text.insert(at, kPieces[rng() % std::size(kPieces)]); break;
            case 1: text.erase(at, rng() % 4); break;
            default:
                // Any byte value may appear, including zero and bytes that are not valid UTF-8.
                if (!text.empty()) text[at] = static_cast<char>(rng() % 256);
            }
        }
        const ProgramListing::ReadResult r = ProgramListing::Read(text);
        if (!r.ok) {
            ASSERT_TRUE(r.error.starts_with("line ")) << r.error;
            continue;
        }
        // The edits may have changed the program, so there is nothing to compare the first result
        // with. Writing it and reading it again must give the same program, which shows that the
        // reader takes no step the writer cannot express.
        const ProgramListing::ReadResult again = ProgramListing::Read(ProgramListing::Write(r.program));
        ASSERT_TRUE(again.ok) << again.error << "\nfrom\n" << text;
        ASSERT_EQ(again.program, r.program) << text;
    }
}

TEST_F(ProgramListingTest, ReplaceSetsEveryLineAndTheCurrentLine) {
    // Fills every line, slot 0 included, so a line that Replace does not clear still holds `36`
    // afterwards.
    for (auto& line : PrgLst)
        line = "36";
    prgLine = 17;
    ProgramListing::Replace(programOf({"42|21|11", "43|32"}));
    EXPECT_EQ(PrgLst[0], "");
    EXPECT_EQ(PrgLst[1], "42|21|11");
    EXPECT_EQ(PrgLst[2], "43|32");
    EXPECT_EQ(PrgLst[3], "");
    EXPECT_EQ(PrgLst[999], "");
    EXPECT_EQ(prgLine, 0);
    // WriteMemory lists the stored program, so it has to give the same text as Write does for the
    // program just put there.
    EXPECT_EQ(ProgramListing::WriteMemory(), ProgramListing::Write(programOf({"42|21|11", "43|32"})));
}

} // namespace
