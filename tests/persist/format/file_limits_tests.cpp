// What the calculator writes, it reads back: the largest states it can hold write files that the readers
// take, with room to spare, and come back equal; a file beyond the limits is refused whole and changes
// nothing.

#include "persist/format/file_limits.h"

#include "engine/display.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "numeric/matrix_store.h"
#include "persist/format/memory_file.h"
#include "persist/format/state_file.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using namespace Calculator;

// Under the sanitizers a full-size state takes too long: the same shapes at a tenth of the limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kScale = 10;
#else
constexpr int64_t kScale = 1;
#endif

// Every letter the state file's reader takes.
std::string stateLetters() {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c)
        s += c;
    for (char c = 'a'; c <= 'z'; ++c)
        s += c;
    return s;
}

// A number of the longest saved text (sign, sixteen digits, an exponent of three digits) that reads back
// exactly.
constexpr double kLongest = -1.234567890123457e-300;

// Matrices under the given letters sharing `total` elements, the rest in the last one. Their first elements
// have the longest texts; the others are zeros, which keeps the test fast: the bound on the file's size is
// taken with every element at its longest (kMaxElementBytes, checked below).
void fillMatrices(const std::string& letters, int64_t total) {
    Matrix.clear();
    const int64_t each = total / static_cast<int64_t>(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        const int64_t n = i + 1 < letters.size() ? each : total - each * static_cast<int64_t>(i);
        Mtx m(n, 1, 0.0);
        m.at(0, 0) = kLongest;
        if (n > 1) m.at(1, 0) = DBL_MAX;
        Matrix.write(letters[i]) = std::move(m);
    }
}

// The most a file of this text could be with every matrix element at its longest.
int64_t withLongestElements(const std::string& text) {
    constexpr int64_t kZeroBytes = 8 + 2; // "+0.0E+00" and an escaped separator
    return static_cast<int64_t>(text.size()) +
           Matrix_Fns::storeElements() * (FileLimits::kMaxElementBytes - kZeroBytes);
}

// A program in every line, each of the longest step code the readers take, and every register and stack
// entry in use.
void fillTheRest() {
    for (size_t i = 0; i < PrgLst.size(); ++i)
        PrgLst[i] = std::string(FileLimits::kMaxStepCodeLength - 4, '4') + "|\"\\\x01";
    for (size_t i = 0; i < Regs.size(); ++i)
        Regs[i] = RegStruct{"c", kLongest, -kLongest};
    for (size_t i = 0; i < Stk.size(); ++i)
        Stk[i] = RegStruct{"mB", 3, 4};
    IdxReg = RegStruct{"r", DBL_MAX, kLongest};
}

struct Snapshot {
    std::map<char, Mtx> matrices;
    std::vector<std::string> program;
    std::vector<RegStruct> regs, stack;
    RegStruct idx;
};
Snapshot snapshot() {
    Snapshot s;
    s.matrices = {Matrix.begin(), Matrix.end()};
    s.program = {PrgLst.begin(), PrgLst.end()};
    s.regs = {Regs.begin(), Regs.end()};
    s.stack = {Stk.begin(), Stk.end()};
    s.idx = IdxReg;
    return s;
}
void expectEqual(const Snapshot& a, const Snapshot& b) {
    EXPECT_TRUE(a.matrices == b.matrices);
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.regs, b.regs);
    EXPECT_EQ(a.stack, b.stack);
    EXPECT_EQ(a.idx, b.idx);
}

using FileLimitsTest = TestSupport::EngineTest;

// For each way the largest state can be spread (every letter the reader takes, or two of the largest
// matrices), the state file and a memory file of everything are within half their readers' caps and read
// back to the same state.
TEST_F(FileLimitsTest, TheLargestStatesWriteFilesThatReadBackEqual) {
    const int64_t total = Matrix_Fns::kMaxStoreElements / kScale;
    struct Row {
        const char* name;
        std::string stateLetters;
        std::string memoryLetters;
    };
    const std::vector<Row> rows = {
        {"every letter", stateLetters(), "ABCDE"},
        {"two of the largest", "AB", "AB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fillTheRest();
        fillMatrices(row.stateLetters, total);
        ASSERT_EQ(Matrix_Fns::storeElements(), total);
        const Snapshot before = snapshot();
        const std::string state = StateFile::StateText();
        EXPECT_LE(withLongestElements(state), FileLimits::kMaxStateFileBytes / kScale);
        EXPECT_LE(withLongestElements(state) * 2, FileLimits::kStateFileCap);
        InitMemory();
        const JsonForm::ReadReport report = StateFile::ApplyStateText(state);
        EXPECT_TRUE(report.parsed) << report.reason;
        EXPECT_EQ(report.ignored, 0);
        expectEqual(snapshot(), before);

        fillMatrices(row.memoryLetters, total);
        const Snapshot saved = snapshot();
        const std::string memory = JsonForm::dump(MemoryFile::Build(MemoryFile::Parts{}));
        EXPECT_LE(withLongestElements(memory) * 2, FileLimits::kStateFileCap);
        InitMemory();
        const MemoryFile::LoadResult loaded = MemoryFile::LoadText(memory);
        EXPECT_EQ(loaded.status, MemoryFile::LoadStatus::Loaded) << loaded.reason;
        expectEqual(snapshot(), saved);
    }
}

// No element takes more than kMaxElementBytes in a file, whatever its number.
TEST_F(FileLimitsTest, AnElementTakesAtMostItsShareOfTheFile) {
    const std::string empty = StateFile::StateText();
    for (double x : {kLongest, -DBL_MAX, DBL_MIN, -4.9e-324, 1.0 / 3.0, 0.0, -1e100}) {
        Matrix.write('A') = Mtx(100, 10, x);
        const std::string head = "\"Mtx-A\":\"99|9@\",";
        const int64_t bytes =
            static_cast<int64_t>(StateFile::StateText().size() - empty.size() - head.size());
        EXPECT_LE(bytes, 1000 * FileLimits::kMaxElementBytes) << x;
    }
}

// The operations keep the store within its limit: a result, a copy or a dimensioning that would pass it is
// refused with "Matrix too large." and changes nothing.
TEST_F(FileLimitsTest, TheStoreNeverPassesItsLimit) {
    Matrix.write('A') = Mtx(1000, 1000, 1.0);
    Matrix.write('B') = Mtx(1000, 1000, 2.0);
    resultMtx = "C";
    // A result under a third letter.
    const RegStruct x = Matrix_Fns::descriptorOf('A', Matrix['A']);
    const RegStruct d = Matrix_Fns::storeResult(Matrix['A']);
    EXPECT_TRUE(Global_Variables::bError);
    EXPECT_EQ(Global_Variables::errMsg, Matrix_Fns::kTooLargeMsg);
    EXPECT_EQ(d, Matrix_Fns::descriptorOf('C', Mtx()));
    EXPECT_EQ(Matrix.count('C'), 0u);
    Global_Variables::bError = false;
    // In place, a result as large as the one it replaces fits; a larger one does not.
    EXPECT_EQ(Matrix_Fns::storeInPlace(x, Mtx(1000, 1000, 3.0)), x);
    EXPECT_FALSE(Global_Variables::bError);
    EXPECT_EQ(Matrix['A'].at(0, 0), 3.0);
    Matrix.write('B') = Mtx(999, 1000, 2.0);
    EXPECT_TRUE(Matrix_Fns::storeFits('C', 1000));
    EXPECT_FALSE(Matrix_Fns::storeFits('C', 1001));
    EXPECT_FALSE(Matrix_Fns::storeFits('A', 1000 * 1000 + 1001));
    EXPECT_EQ(Matrix_Fns::storeElements(), Matrix_Fns::kMaxStoreElements - 1000);
}

// A state file whose matrices the store could not hold (52 members of 1000 x 1000, 28 KB of text) is
// refused whole with the limit in its reason; the state stays as it was.
TEST_F(FileLimitsTest, AStateFileBeyondTheLimitIsRefusedWhole) {
    std::string text = R"({"REG-05":"r|+5.0E+00|+0.0E+00","PRG-001":"42|21|11")";
    for (char letter : stateLetters())
        text += std::string(",\"Mtx-") + letter + "\":\"999|999@\"";
    text += "}";
    Regs[5] = Real(1);
    Matrix.write('A') = Mtx(2, 2, 7.0);
    const JsonForm::ReadReport report = StateFile::ApplyStateText(text);
    EXPECT_FALSE(report.parsed);
    EXPECT_NE(report.reason.find("52000000 elements in all, more than the 2000000"), std::string::npos)
        << report.reason;
    EXPECT_EQ(Regs[5], Real(1));
    EXPECT_TRUE(PrgLst[1].empty());
    EXPECT_EQ(Matrix.size(), 1u);
    EXPECT_EQ(Matrix['A'], Mtx(2, 2, 7.0));
}

// A memory file opened over the state counts the matrices it keeps: C and D of 1000 x 1000 beside A and B of
// that size pass the limit and are refused, nothing changed; in place of A and B they load.
TEST_F(FileLimitsTest, AMemoryFileThatWouldPassTheLimitIsRefusedWhole) {
    const std::string big = "999|999@";
    const std::string file = R"({"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","REG":{"R1":"r|9"},"Mtx-C":")" +
                             big + R"(","Mtx-D":")" + big + "\"}";
    Matrix.write('A') = Mtx(1000, 1000, 1.0);
    Matrix.write('B') = Mtx(1000, 1000, 1.0);
    const MemoryFile::LoadResult refused = MemoryFile::LoadText(file);
    EXPECT_EQ(refused.status, MemoryFile::LoadStatus::Malformed);
    EXPECT_NE(refused.reason.find("4000000 elements in all, more than the 2000000"), std::string::npos)
        << refused.reason;
    EXPECT_EQ(Regs[1], Real(0));
    EXPECT_EQ(Matrix.count('C'), 0u);

    Matrix.erase('A');
    Matrix.erase('B');
    EXPECT_EQ(MemoryFile::LoadText(file).status, MemoryFile::LoadStatus::Loaded);
    EXPECT_EQ(Matrix['C'].rows, 1000);
    EXPECT_EQ(Regs[1].re, 9);
}

} // namespace
