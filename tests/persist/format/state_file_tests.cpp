/*
 * Compares the calculator's JSON state text with its global state in both directions: StateText
 * writes the stack, registers, flags, program and matrices the tests have set, and ApplyStateText
 * loads good, odd and broken text back into them. Loads run on a calculator put back to factory
 * values, so a value found afterwards came from the text. factoryState builds the expected text of
 * a cleared calculator without the writer. A load reports whether the text parsed and how many
 * members it skipped.
 */
#include "persist/format/state_file.h"

#include "dispatch/calculator_reset.h"
#include "ground/state.h"
#include "numeric/matrix_text.h"
#include "persist/format/json_form.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace Calculator;

constexpr std::string_view kZero = "r|+0.0E+00|+0.0E+00";

// The state file of a cleared calculator, spelled out entry by entry.
std::string factoryState() {
    std::string s = R"({"TYPE":"MEMORY")";
    // Each entry brings its own leading comma, so the text must already hold one member, and the
    // closing brace has to wait until the last entry is in.
    auto entry = [&](const std::string& name, std::string_view value) { s += ",\"" + name + "\":" += value; };
    const std::string zero = "\"" + std::string(kZero) + "\"";
    for (int i = 0; i < 5; ++i)
        entry("Stk-" + std::to_string(i), zero);
    for (int i = 0; i < 100; ++i)
        entry(std::string("REG-") + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10), zero);
    entry("IDX", zero);
    for (int i = 0; i < 10; ++i)
        entry("FLG-" + std::to_string(i), "false");
    s += R"(,"RAN#":0,"RESULT":"A"})";
    return s;
}

using StateFileTest = TestSupport::EngineTest;

TEST_F(StateFileTest, ClearedCalculatorWritesTheExactFactoryFile) {
    const std::string text = StateFile::StateText();
    // The literal length does not lean on factoryState: 16 characters for TYPE, 5 x 30 for the
    // stack, 100 x 31 for the registers, 28 for IDX, 10 x 14 for the flags and 23 for the end make
    // 3457. The members are 1 + 5 + 100 + 1 + 10 + 2 = 119.
    EXPECT_EQ(text.size(), 3457u);
    EXPECT_EQ(text, factoryState());
    EXPECT_EQ(JsonForm::parseObject(text, false)->size(), 119u);
}

TEST_F(StateFileTest, ProgramMatrixAndValuesAreWrittenInTheirForms) {
    Stk[kX] = Real(42);
    Regs[7] = RegStruct{"c", 1.0, -2.0};
    // Steps 2 to 4 stay empty and get no entry, so PRG-005 must follow PRG-001 directly in the
    // text.
    PrgLst[1] = "42|21|11";
    PrgLst[5] = "2";
    Mtx a(2, 2);
    a.at(0, 0) = 1, a.at(0, 1) = 2, a.at(1, 0) = 3, a.at(1, 1) = 4;
    Matrix.write('A') = a;
    Matrix.write('B') = Mtx(0, 3);
    const std::string text = StateFile::StateText();
    // The fragment from FLG-9 to the brace is one unbroken run, so it also fixes the order of
    // flags, program, RAN#, RESULT and matrices. A matrix starts with its highest row and column
    // index, so 2 by 2 gives 1|1. In these raw strings \t and \r are a backslash and a letter, the
    // escaped form in the file.
    for (std::string_view part : {R"("Stk-1":"r|+4.2E+01|+0.0E+00")", R"("REG-07":"c|+1.0E+00|-2.0E+00")",
                                  R"("FLG-9":false,"PRG-001":"42|21|11","PRG-005":"2","RAN#":0,"RESULT":"A",)"
                                  R"("Mtx-A":"1|1@+1.0E+00\t+2.0E+00\r+3.0E+00\t+4.0E+00"})"}) {
        SCOPED_TRACE(part);
        EXPECT_NE(text.find(part), std::string::npos);
    }
    EXPECT_EQ(text.find("Mtx-B"), std::string::npos);
}

// The matrices are written into the text directly, not through the JSON writer: the bytes must be the ones
// the writer gives for the same members, whatever the numbers and however many matrices.
TEST_F(StateFileTest, MatricesAreTheBytesTheJsonWriterGives) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double awkward[] = {-0.0,
                              5e-324,
                              -2.2250738585072014e-308,
                              1234567890123456.5,
                              1e23,
                              -kInf,
                              std::numeric_limits<double>::quiet_NaN(),
                              0.1,
                              -1.234567890123457e-300};
    Mtx a(3, 3);
    for (size_t i = 0; i < a.v.size(); ++i)
        a.v[i] = awkward[i];
    Matrix.write('A') = a;
    // The empty B between A and C shows that a skipped matrix leaves no stray comma behind.
    Matrix.write('B') = Mtx(0, 2);
    Matrix.write('C') = Mtx(1, 1, 7.5);
    Matrix.write('E') = Mtx(2, 1, -3.0);
    const std::string text = StateFile::StateText();

    JsonForm::Json j = JsonForm::Json::parse(text);
    ASSERT_EQ(j.at("Mtx-A"), Matrix_Fns::MtxToString(a));
    EXPECT_EQ(j.at("Mtx-C"), "0|0@+7.5E+00");
    EXPECT_FALSE(j.contains("Mtx-B"));
    // Dumping the parsed members again must give the same bytes, which covers separators, escapes
    // and member order at once.
    EXPECT_EQ(JsonForm::dump(j), text);
    // A cleared calculator: no matrix follows the members.
    Matrix.clear();
    EXPECT_EQ(StateFile::StateText(), factoryState());
}

TEST_F(StateFileTest, NonFiniteNumbersAreNeverWrittenAsJsonTokens) {
    randNum.setSeed(std::numeric_limits<double>::quiet_NaN());
    Regs[0] =
        RegStruct{"r", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    const std::string text = StateFile::StateText();
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_NE(text.find(R"("RAN#":0,)"), std::string::npos);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    ASSERT_TRUE(StateFile::ApplyStateText(text).parsed);
    // Infinity comes back as the largest double and NaN as 0, with the tag kept.
    EXPECT_EQ(Regs[0], (RegStruct{"r", std::numeric_limits<double>::max(), 0.0}));
}

TEST_F(StateFileTest, WrittenStateReadsBackButForSeedAndOverflowFlag) {
    Stk[kY] = RegStruct{"mB", 2, 3};
    Regs[99] = Real(1.0 / 3.0);
    IdxReg = Real(-2.5e-7);
    bFlag[3] = true;
    bFlag[9] = true;
    PrgLst[0] = "43|32";
    PrgLst[999] = "25";
    Matrix.write('B') = Mtx(2, 3, 1.5);
    Matrix.write('F') = Mtx(1, 1, 7);
    resultMtx = "C";
    randNum.setSeed(0.25);
    const std::string first = StateFile::StateText();

    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    ASSERT_TRUE(StateFile::ApplyStateText(first).parsed);
    EXPECT_EQ(Stk[kY], (RegStruct{"mB", 2, 3}));
    EXPECT_EQ(Regs[99].re, 0.3333333333333333);
    EXPECT_EQ(IdxReg, Real(-2.5e-7));
    EXPECT_TRUE(bFlag[3]);
    EXPECT_FALSE(bFlag[9]);
    EXPECT_EQ(PrgLst[0], "43|32");
    EXPECT_EQ(PrgLst[999], "25");
    EXPECT_EQ(Matrix['B'], Mtx(2, 3, 1.5));
    EXPECT_EQ(Matrix['F'], Mtx(1, 1, 7));
    EXPECT_EQ(resultMtx, "C");
    EXPECT_EQ(randNum.seed(), 0.0);

    // With the two values that loading drops put back by hand, a second writing must match the
    // first byte for byte, so the rest went through the round trip unchanged.
    bFlag[9] = true;
    randNum.setSeed(0.25);
    EXPECT_EQ(StateFile::StateText(), first);
}

// A name outside the ranges is no member the calculator writes: it is counted, so that the file is kept
// aside before the quit rewrites it without the member.
TEST_F(StateFileTest, EntryNamesAreSplitAtTheDashAndRangeChecked) {
    struct Row {
        std::string_view file;
        std::function<bool()> holds;
        int ignored = 0;
    };
    // Text after a second dash is disregarded, so REG-07-x is register 7, and an index that is no
    // number lands in the kLastX slot. FLG-9 is a known name and not counted, though its value is
    // not taken. 1.797693134862316E+308 lies just above the largest double and is held at that
    // limit, as -1e999 is on the negative side. Blank text parses as a file without members, and a
    // bare 2|2 gives a 3 by 3 matrix.
    const std::vector<Row> rows = {
        {R"({"REG-7":"r|+5.0E+00"})", [] { return Regs[7] == Real(5); }},
        {R"({"REG-07-x":"r|5"})", [] { return Regs[7] == Real(5); }},
        {R"({"Stk-x":"r|5"})", [] { return Stk[kLastX] == Real(5); }},
        {R"({"Stk-5":"r|5","REG-100":"r|5","PRG-1000":"1"})",
         [] { return Stk[4] == Real(0) && Regs[99] == Real(0) && PrgLst[999].empty(); }, 3},
        {R"({"REG-1e400":"r|5","REG-99999999999999999999":"r|5"})", [] { return Regs[0] == Real(0); }, 2},
        {R"({"FLG-10":true,"FLG-9":true})", [] { return !bFlag[9]; }, 1},
        {R"({"FLG-9":true,"FLG-10":false})", [] { return !bFlag[9]; }, 1},
        {R"({"Z0":0,"TYPE":"MEMORY","RAN#":0.5,"Notes":"mine"})", [] { return Stk[kX] == Real(0); }, 2},
        {R"({"IDX-3":"c|1|2|9|9"})",
         [] {
             return IdxReg == (RegStruct{"c", 1, 2});
         }},
        {R"({"IDX":"zzz"})",
         [] {
             return IdxReg == (RegStruct{"zz", 0, 0});
         }},
        {R"({"IDX":"r|abc|-"})", [] { return IdxReg == Real(0); }},
        {R"({"IDX":"r|+1.797693134862316E+308|-1e999"})",
         [] { return IdxReg.re == std::numeric_limits<double>::max() && IdxReg.im == -IdxReg.re; }},
        {R"({"TYPE":"MEMORY"})", [] { return Stk[kX] == Real(0) && resultMtx == "A"; }},
        {"", [] { return resultMtx == "A"; }},
        {"   ", [] { return resultMtx == "A"; }},
        {R"({"Mtx-C":""})", [] { return Matrix.at('C').empty(); }},
        {R"({"Mtx-D":"2|2"})", [] { return Matrix.at('D') == Mtx(3, 3); }},
        {R"({"RAN#":0.5})", [] { return randNum.seed() == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Without the reset the second row would pass on the 5 that the first left in register 7.
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        const auto report = StateFile::ApplyStateText(row.file);
        EXPECT_TRUE(report.parsed);
        EXPECT_EQ(report.ignored, row.ignored);
        EXPECT_TRUE(row.holds());
    }
}

// Each entry the calculator could not hold is skipped on its own; the others in the same file still load.
TEST_F(StateFileTest, EntriesTheCalculatorCannotHoldAreIgnoredOneByOne) {
    struct Row {
        std::string entry;
        std::function<bool()> unchanged;
    };
    // The value must have the JSON type the writer uses: 1 and "true" are no flags, and 20 is no
    // program step. A step of 65 characters is too long. The matrix 999|1000 would be 1000 by 1001
    // and is refused as a whole, not cut down. A matrix name needs exactly one letter after the
    // dash.
    const std::vector<Row> rows = {
        {R"("Stk-1":42)", [] { return Stk[kX] == Real(0); }},
        {R"("REG-3":["r|1"])", [] { return Regs[3] == Real(0); }},
        {R"("IDX":null)", [] { return IdxReg == Real(0); }},
        {R"("FLG-2":"true")", [] { return !bFlag[2]; }},
        {R"("FLG-2":1)", [] { return !bFlag[2]; }},
        {R"("PRG-004":20)", [] { return PrgLst[4].empty(); }},
        {R"("PRG-004":")" + std::string(65, '1') + "\"", [] { return PrgLst[4].empty(); }},
        {R"("RESULT":"Z")", [] { return resultMtx == "A"; }},
        {R"("RESULT":"")", [] { return resultMtx == "A"; }},
        {R"("RESULT":"AB")", [] { return resultMtx == "A"; }},
        {R"("Mtx-A":"99999999|99999999@")", [] { return !Matrix.contains('A'); }},
        {R"("Mtx-A":"999|1000@1")", [] { return !Matrix.contains('A'); }},
        {R"("Mtx-A":5)", [] { return !Matrix.contains('A'); }},
        {R"("Mtx-":"1|1@1")", [] { return Matrix.empty(); }},
        {R"("Mtx-AB":"1|1@1")", [] { return Matrix.empty(); }},
        {R"("Mtx-1":"1|1@1")", [] { return Matrix.empty(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        const auto report = StateFile::ApplyStateText("{" + row.entry + R"(,"REG-05":"r|6"})");
        EXPECT_TRUE(report.parsed);
        EXPECT_EQ(report.ignored, 1);
        EXPECT_TRUE(row.unchanged());
        EXPECT_EQ(Regs[5], Real(6));
    }
}

TEST_F(StateFileTest, TypeTagsKeepAtMostTwoAsciiCharacters) {
    struct Row {
        std::string_view file;
        std::string_view tag;
    };
    for (const Row& row :
         {Row{R"({"IDX":"mABC|1|1"})", "mA"}, Row{R"({"IDX":"|1|1"})", ""}, Row{R"({"IDX":"\u00e9x|1"})", ""},
          Row{R"({"IDX":"c\u00e9|1"})", "c"}, Row{R"({"IDX":"\u0001r|1"})", ""}}) {
        SCOPED_TRACE(row.file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        StateFile::ApplyStateText(row.file);
        EXPECT_EQ(IdxReg.Ty, row.tag);
        EXPECT_EQ(IdxReg.re, 1.0);
    }
}

TEST_F(StateFileTest, TextThatIsNoObjectAppliesNothing) {
    // The first and last texts hold a complete REG-01 before the fault, so register 1 staying 0
    // shows that nothing is applied until the whole text has parsed.
    for (std::string_view file : {R"({"REG-01":"r|5",)", "[]", "true", R"({"REG-01":"r|5"}})"}) {
        SCOPED_TRACE(file);
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        EXPECT_FALSE(StateFile::ApplyStateText(file).parsed);
        EXPECT_EQ(Regs[1], Real(0));
    }
}

} // namespace
