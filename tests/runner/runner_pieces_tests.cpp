// The runner's pieces: the command line, number words, safe message text, values at full precision, the
// label check, and the reading of its input files.

#include "dispatch/calculator_reset.h"
#include "ground/key_codes.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "persist/format/file_limits.h"
#include "persist/format/json_form.h"
#include "persist/format/memory_file.h"
#include "runner/input_file.h"
#include "runner/key_words.h"
#include "runner/loads.h"
#include "runner/options.h"
#include "runner/report.h"
#include "runner/safe_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace C = Calculator;
namespace fs = std::filesystem;
using RunnerOptions::Options;
using RunnerOptions::Print;
using RunnerOptions::PrintItem;

std::optional<std::string> parse(std::vector<std::string_view> args, Options& o) {
    return RunnerOptions::Parse(args, o);
}

TEST(RunnerOptions, ValuesComeAfterTheOptionOrAfterAnEqualsSign) {
    Options o;
    // Repeated --keys are joined with a space, giving "1 2 -3 *", and the equals form lets a value
    // start with a dash. --print matrix finds its letter in the same argument or takes the next
    // one, and b is raised to B.
    ASSERT_EQ(parse({"--keys", "1 2", "--keys=-3 *", "--max-steps=5", "--timeout", "2.5", "--print", "matrix",
                     "b", "--print=stack", "--print", "matrix A", "--write-listing=-", "-h", "--check"},
                    o),
              std::nullopt);
    EXPECT_EQ(o.keys, "1 2 -3 *");
    EXPECT_EQ(o.maxSteps, 5);
    EXPECT_EQ(o.timeoutSeconds, 2.5);
    EXPECT_EQ(o.prints, (std::vector<PrintItem>{{Print::Matrix, 'B'}, {Print::Stack}, {Print::Matrix, 'A'}}));
    EXPECT_EQ(o.writeListing, "-");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.check);
}

TEST(RunnerOptions, OperandsAreListingsAndTwoDashesEndTheOptions) {
    Options o;
    // A lone dash is a listing name both before and after the two dashes, while --trace after them
    // is a file name and leaves the trace option off.
    ASSERT_EQ(parse({"a.txt", "--listing", "-", "--", "--trace", "-"}, o), std::nullopt);
    EXPECT_EQ(o.listings, (std::vector<std::string>{"a.txt", "-", "--trace", "-"}));
    EXPECT_FALSE(o.trace);
}

TEST(RunnerOptions, BadArgumentsSayWhatIsWrong) {
    // Each text is only a part of the message. 12x fails since the whole word must be a number,
    // the long run of nines does not fit in 64 bits, and inf is refused although it can be read as
    // a double.
    const struct {
        std::vector<std::string_view> args;
        std::string_view says;
    } cases[] = {
        {{"--frob"}, "unknown argument '--frob'"},
        {{"--keys"}, "--keys needs a value"},
        {{"--trace=yes"}, "--trace takes no value"},
        {{"--max-steps", "0"}, "--max-steps takes"},
        {{"--max-steps", "12x"}, "--max-steps takes"},
        {{"--max-steps", "99999999999999999999"}, "--max-steps takes"},
        {{"--timeout", "0"}, "--timeout takes"},
        {{"--timeout", "-1"}, "--timeout takes"},
        {{"--timeout", "inf"}, "--timeout takes"},
        {{"--print", "everything"}, "--print takes"},
        {{"--print", "matrix F"}, "--print takes"},
        {{"-x"}, "unknown argument '-x'"},
    };
    for (const auto& c : cases) {
        Options o;
        const std::optional<std::string> why = parse(c.args, o);
        ASSERT_TRUE(why.has_value()) << c.args[0];
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    }
}

TEST(RunnerOptions, TheHelpNamesEveryOptionAndEveryExitStatus) {
    const std::string_view help = RunnerOptions::HelpText();
    for (std::string_view o :
         {"--listing", "--memory", "--keys", "--format", "--print", "--write-listing", "--check", "--trace",
          "--max-steps", "--timeout", "--version", "--help", "-h", "  0  ", "  1  ", "  2  ", "  3  "})
        EXPECT_NE(help.find(o), std::string_view::npos) << o;
}

TEST(KeyWords, ANumberTypesItsKeysAsTheEntryTakesThem) {
    using V = std::vector<std::string>;
    // A minus becomes CHS after the digits it belongs to: -2e+05 types 2, CHS, then EEX, 0, 5,
    // because a CHS after EEX would change the exponent, as it does at the end of 1.5E-3. A plus
    // types nothing, and zeros in the exponent stay. Mantissa and exponent each need a digit, and
    // a leftover character spoils the whole word.
    const struct {
        std::string_view word;
        std::optional<V> keys;
    } cases[] = {
        {"12", V{"1", "2"}},
        {"-3", V{"3", "CHS"}},
        {"+7", V{"7"}},
        {"1.5", V{"1", ".", "5"}},
        {".0", V{".", "0"}},
        {"1.", V{"1", "."}},
        {"1.5E-3", V{"1", ".", "5", "EEX", "3", "CHS"}},
        {"-2e+05", V{"2", "CHS", "EEX", "0", "5"}},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"1.2.3", std::nullopt},
        {"E3", std::nullopt},
        {"1E", std::nullopt},
        {"1E-", std::nullopt},
        {"--3", std::nullopt},
        {"12x", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyWords::NumberKeys(c.word), c.keys) << c.word;
}

TEST(KeyWords, NamesComeBeforeNumbersAndAnUnknownWordIsNamed) {
    std::vector<KeyWords::Press> presses;
    // A number gives one press per key, each named after the whole word, so 12 and .0 appear
    // twice. A lone - and 1/x are key names and give one press each.
    ASSERT_EQ(KeyWords::Presses("12 ENTER - STO .0 1/x", presses), std::nullopt);
    std::vector<std::string> names;
    for (const KeyWords::Press& p : presses)
        names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"12", "12", "ENTER", "-", "STO", ".0", ".0", "1/x"}));
    presses.clear();
    const std::optional<std::string> why = KeyWords::Presses("1 Q\x1B[2J", presses);
    ASSERT_TRUE(why);
    // The escape byte is spelled out so that it cannot act on the terminal, and the word named
    // stops before the bracket.
    EXPECT_EQ(*why, "--keys: no key named 'Q\\x1B'");
}

// --keys takes every key by its name, the letters as the f layer's labels A to E (so that "GSB A" and "A"
// read alike), and the runner presses the key the vocabulary gives that name.
TEST(KeyWords, EveryKeysNameTypesThatKey) {
    for (int i = 0; i < Keys::kKeyCount; ++i) {
        const Keys::Key& k = Keys::kKeys[static_cast<size_t>(i)];
        SCOPED_TRACE(std::string(k.name));
        std::vector<KeyWords::Press> presses;
        ASSERT_EQ(KeyWords::Presses(k.name, presses), std::nullopt);
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].index, i);
        EXPECT_EQ(KeyWords::KeyIndexOf(k.code), i);
        EXPECT_EQ(presses[0].shift, Keys::isLetter(k.code) ? Keys::kF : 0);
    }
    EXPECT_EQ(KeyWords::KeyIndexOf(17), -1);
}

TEST(SafeText, ControlsNulAndBadBytesAreEscapedAndLongTextIsCut) {
    // Valid UTF-8 stays as it is except for controls: the C1 control is shown by its code point,
    // while bytes that form no valid character are shown one by one as \xNN. The backslash is
    // doubled so that a real one cannot be taken for an escape. The cut counts characters, not
    // bytes: 79 x and one arrow make 80, and the second arrow gives way to the dots.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"GTO Q", "GTO Q"},
        {"\u221Ax \u2192R", "\u221Ax \u2192R"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1B[31mred\t\r\n\x7F", "\\x1B[31mred\\t\\r\\n\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"\xC2\x9B"
         "2J",
         "\\u009B2J"}, // C1 control
        {"\xFF\xFE"
         "L",
         "\\xFF\\xFEL"},                              // bytes that begin no UTF-8
        {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xE2\x88", "\\xE2\\x88"},                   // cut short
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {std::string(100, 'x'), std::string(80, 'x') + "..."},
        {std::string(79, 'x') + "\u2192\u2192", std::string(79, 'x') + "\u2192..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeText::Escape(c.text, SafeText::kQuotedChars), c.shown) << c.shown;
}

TEST(RunnerReport, NumbersAreTheShortestTextThatReadsBack) {
    const struct {
        double v;
        std::string_view text;
    } cases[] = {{5, "5"},
                 {0.1, "0.1"},
                 {-0.0, "-0"},
                 {1e-300, "1e-300"},
                 {-2.5e-7, "-2.5e-07"},
                 {1.0 / 3, "0.3333333333333333"},
                 {DBL_MAX, "1.7976931348623157e+308"},
                 {9.999999999e99, "9.999999999e+99"}};
    for (const auto& c : cases) {
        const std::string t = RunnerReport::NumberText(c.v);
        EXPECT_EQ(t, c.text);
        double back = 0;
        std::from_chars(t.data(), t.data() + t.size(), back);
        // -0.0 and 0.0 compare equal, so only the sign bit shows that the minus survived.
        EXPECT_EQ(std::signbit(back), std::signbit(c.v));
        EXPECT_EQ(back, c.v) << t;
    }
}

class RunnerState : public ::testing::Test {
  protected:
    // The calculator's state is global, so values from an earlier test would otherwise show up in
    // the printed lines.
    void SetUp() override { CalculatorReset::reset(CalculatorReset::Scope::Factory); }
};

TEST_F(RunnerState, PrintedValuesNameTheirPlace) {
    C::Stk[C::kX] = C::RegStruct{"c", 1.5, -2};
    // For a matrix in the stack the tag's letter and the two sizes are printed, without the m: Y B
    // 2 3.
    C::Stk[C::kY] = C::RegStruct{"mB", 2, 3};
    C::Stk[C::kZ] = C::Real(0.1);
    C::Stk[C::kLastX] = C::Real(7);
    C::Regs[3] = C::Real(-4);
    C::Regs[12] = C::RegStruct{"c", 0, 1};
    C::IdxReg = C::Real(2.5);
    C::bFlag[9] = true;
    C::Matrix.write('B') = C::Mtx(2, 1, 0.25);
    C::Matrix.write('B').at(1, 0) = 1e100;
    using L = std::vector<std::string>;
    EXPECT_EQ(RunnerReport::Lines({Print::X}), L{"X 1.5 -2"});
    EXPECT_EQ(RunnerReport::Lines({Print::Stack}), (L{"X 1.5 -2", "Y B 2 3", "Z 0.1", "T 0", "LASTX 7"}));
    // Registers holding zero are left out, whereas the stack is printed whole, T 0 included.
    EXPECT_EQ(RunnerReport::Lines({Print::Regs}), (L{"R3 -4", "R12 0 1", "I 2.5"}));
    EXPECT_EQ(RunnerReport::Lines({Print::Flags}),
              (L{"F0 0", "F1 0", "F2 0", "F3 0", "F4 0", "F5 0", "F6 0", "F7 0", "F8 0", "F9 1"}));
    // Printed element places count from 1, so at(1, 0) appears as B2,1. A matrix that is not
    // stored prints as 0 by 0.
    EXPECT_EQ(RunnerReport::Lines({Print::Matrix, 'B'}), (L{"B 2 1", "B1,1 0.25", "B2,1 1e+100"}));
    EXPECT_EQ(RunnerReport::Lines({Print::Matrix, 'E'}), L{"E 0 0"});
}

TEST(RunnerReport, EveryCallOfAMissingLabelIsNamedWithItsLine) {
    ProgramListing::Program p{};
    const char* steps[] = {"42|21|11", "22|7",    "32|11",   "32|12", "22|25",
                           "42|10|.3", "42|20|0", "42|21|0", "22|0",  "32|.3"};
    for (size_t i = 0; i < std::size(steps); ++i)
        p[i + 1] = steps[i];
    // A label may stand after its call: step 7 uses label 0, which step 8 defines. Label .3 is
    // reported twice, once for each call, and 22|25 at step 5 is not reported.
    EXPECT_EQ(RunnerReport::MissingLabels(p),
              (std::vector<std::string>{"line 002: GTO 7: no LBL 7", "line 004: GSB B: no LBL B",
                                        "line 006: f SOLVE .3: no LBL .3", "line 010: GSB .3: no LBL .3"}));
}

// Files of every kind the runner may be given, in a folder of their own.
class RunnerFiles : public RunnerState {
  protected:
    fs::path dir;
    void SetUp() override {
        RunnerState::SetUp();
        // The process number keeps test runs that overlap from sharing, and then deleting, one
        // folder.
        dir = fs::temp_directory_path() / ("t3k-runner-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, closed at
    // the end of its statement, so the bytes are written before the path is handed out.
    std::string file(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string errorOf(const std::string& path, int64_t cap = FileLimits::kListingFileCap) {
        const RunnerInput::ReadResult r = RunnerInput::Read(path, cap);
        EXPECT_FALSE(r.ok) << path;
        return r.error;
    }
};

TEST_F(RunnerFiles, AFileThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A named pipe without a writer: a reader that waited for one would never return.
    EXPECT_EQ(errorOf(fifo), "cannot open '" + fifo + "': it is not a regular file (a named pipe)");
    EXPECT_EQ(errorOf(dir.string()), "cannot open '" + dir.string() + "': it is a folder");
    EXPECT_EQ(errorOf("/dev/null"), "cannot open '/dev/null': it is not a regular file (a device)");
    EXPECT_EQ(errorOf((dir / "none").string()),
              "cannot open '" + (dir / "none").string() + "': No such file or directory");
    EXPECT_EQ(errorOf(file("big", std::string(101, 'x')), 100),
              "'" + (dir / "big").string() + "' is larger than 100 bytes");
}

TEST_F(RunnerFiles, APipeTheShellOpenedIsReadAsAFile) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Six bytes fit in the pipe's buffer, so writing before anyone reads does not block. The write
    // end must be closed before reading, or the reader would wait for more instead of meeting the
    // end.
    ASSERT_EQ(::write(ends[1], "LBL A\n", 6), 6);
    ::close(ends[1]);
    // The descriptor path is accepted although a pipe is no regular file either; the read end has
    // to stay open until Read returns.
    const RunnerInput::ReadResult r = RunnerInput::Read("/dev/fd/" + std::to_string(ends[0]), 100);
    ::close(ends[0]);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bytes, "LBL A\n");
}

TEST_F(RunnerFiles, WhatIsPlainlyNoListingIsNamed) {
    // m.t3k is refused for its name, as its text is a good listing, and m.txt for its content,
    // found behind a byte order mark and a space. UTF-16 is noticed with or without a mark, the
    // zero bytes beside the letters giving it away. The explicit lengths keep those zeros in the
    // strings.
    const struct {
        std::string name, bytes, says;
    } cases[] = {
        {"empty.txt", "", "the text holds no program"},
        {"blank.txt", " \r\n\t\n", "the text holds no program"},
        {"m.t3k", "LBL A\n", "is a memory file, not a listing: load it with --memory"},
        {"m.txt", "\xEF\xBB\xBF {\"ID\":\"T3K\"}", "is a memory file, not a listing: load it with --memory"},
        {"le.txt", std::string("\xFF\xFEL\0B\0L\0", 8), "is UTF-16 text"},
        {"le2.txt", std::string("L\0B\0L\0 \0A\0", 10), "is UTF-16 text"},
        {"be.txt", std::string("\0L\0B\0L", 6), "is UTF-16 text"},
        {"bad.txt", "LBL A\nGTO Q\n", "line 2: 'GTO Q': no label Q"},
        {"codes.txt",
         [] {
             std::string line;
             for (int i = 0; i < 300'000; ++i)
                 line += "7 ";
             return line;
         }(),
         "line 1: '7 7 7 7"},
    };
    for (const auto& c : cases) {
        ProgramListing::Program p;
        const std::optional<std::string> why = RunnerLoads::LoadListings({file(c.name, c.bytes)}, p);
        ASSERT_TRUE(why) << c.name;
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    }
}

TEST_F(RunnerFiles, ABadLineIsQuotedShortAndSafe) {
    // Sixteen megabytes on one line are refused as too large; a long line below the cap is cut.
    const std::string line = "\x1Btitle\x07" + std::string(500'000, 'x') + std::string("\0", 1);
    ProgramListing::Program p;
    const std::optional<std::string> why = RunnerLoads::LoadListings({file("long.txt", "LBL A\n" + line)}, p);
    ASSERT_TRUE(why);
    // The quote holds 80 characters before the dots: one for the escape, five for title, one for
    // the bell and 73 x. An escaped byte counts as one, though it is printed as four.
    const std::string head = "'" + (dir / "long.txt").string() + "': line 2: '\\x1Btitle\\x07" +
                             std::string(73, 'x') + "...': no key named \\x1Btitle\\x07";
    EXPECT_EQ(why->substr(0, head.size()), head);
    // The key name quoted after the line has to be cut as well, or the message would run to half a
    // million characters.
    EXPECT_LT(why->size(), 400u);
    for (char c : *why)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
}

TEST_F(RunnerFiles, ListingsFollowOneAnotherInProgramMemory) {
    ProgramListing::Program p;
    ASSERT_EQ(RunnerLoads::LoadListings({file("a.txt", "LBL A\n1\n"), file("b.txt", "003- LBL B\n")}, p),
              std::nullopt);
    EXPECT_EQ(p[1], "42|21|11");
    EXPECT_EQ(p[2], "1");
    // The written number 003 counts from the start of its own file: a.txt fills steps 1 and 2, so
    // the third step of b.txt is 2 + 3 = 5.
    EXPECT_EQ(p[5], "42|21|12");
}

// Under the sanitizers the largest store takes too long: the same file at a tenth of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kScale = 10;
#else
constexpr int64_t kScale = 1;
#endif

TEST_F(RunnerFiles, TheLargestMemoryFileTheCalculatorWritesLoads) {
    // Two matrices fill the store, every element of the longest saved text.
    constexpr double kLongest = -1.234567890123457e-300;
    // Each matrix gets half the store, so together they fill it without going over; one is a
    // single column and the other a single row.
    const int64_t half = Matrix_Fns::kMaxElements / kScale;
    C::Matrix.write('A') = C::Mtx(half, 1, kLongest);
    C::Matrix.write('E') = C::Mtx(1, half, kLongest);
    const std::string text = JsonForm::dump(MemoryFile::Build(MemoryFile::Parts{}));
    if (kScale == 1) {
        EXPECT_GT(text.size(), 40u << 20) << "the file is as large as the store allows";
    }
    const std::string path = file("big.t3k", text);
    // After the reset the two matrices can come only from the file, and the last element of A
    // shows that its text was read to the end.
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    ASSERT_EQ(RunnerLoads::LoadMemory(path), std::nullopt);
    EXPECT_EQ(C::Matrix['E'].cols, half);
    EXPECT_EQ(C::Matrix['A'].at(half - 1, 0), kLongest);
}

TEST_F(RunnerFiles, AMemoryFileThatIsNotOneChangesNothing) {
    // A known value set before the failed load shows that nothing was reset or overwritten on the
    // way to the error.
    C::Regs[1] = C::Real(5);
    const std::optional<std::string> why = RunnerLoads::LoadMemory(file("bad.t3k", "LBL A\n"));
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "'" + (dir / "bad.t3k").string() + "': the text is not valid JSON");
    EXPECT_EQ(C::Regs[1].re, 5);
    // Text with a zero byte after each character is reported as UTF-16, which tells the user more
    // than the message about invalid JSON.
    EXPECT_NE(RunnerLoads::LoadMemory(file("u.t3k", std::string("{\0\"\0", 4)))->find("UTF-16"),
              std::string::npos);
}

} // namespace
