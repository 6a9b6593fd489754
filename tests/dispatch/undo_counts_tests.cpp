// Undo learns what a key wrote from the write counts: every way of writing a matrix raises its letter's
// count, so Undo puts each matrix back, and a write that bypassed the count would be lost and fail here.

#include "dispatch/undo_history.h"

#include "dispatch/calculator_reset.h"
#include "engine/stack.h"
#include "ground/state.h"
#include "persist/format/memory_file.h"
#include "persist/format/state_file.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <functional>
#include <map>
#include <string>

namespace DispatchTests {
namespace {

using namespace Calculator;

constexpr const char* kLetters = "ABCDE";

class UndoCountsTest : public DispatchTest {
  protected:
    // A 2-by-2 A that has an inverse, a 2-by-3 B, and R0 = R1 = 1 for the elements keyed in USER mode; the
    // history starts here.
    void prepare() {
        CalculatorReset::reset(CalculatorReset::Scope::Memory);
        Mtx a(2, 2);
        a.v = {4, 7, 2, 6};
        Matrix.write('A') = a;
        Mtx b(2, 3);
        b.v = {11, 12, 13, 14, 15, 16};
        Matrix.write('B') = b;
        Regs[0] = Real(1);
        Regs[1] = Real(1);
        UndoHistory::clear();
    }
    static std::map<char, uint64_t> counts() {
        std::map<char, uint64_t> c;
        for (const char* l = kLetters; *l; ++l)
            c[*l] = Matrix.writes(*l);
        return c;
    }
};

TEST_F(UndoCountsTest, EveryMatrixWriterRaisesItsLettersCountAndUndoPutsTheMatrixBack) {
    // A memory file and a state file holding a different A and a C, made before each case.
    std::string stateText;
    JsonForm::Json memoryFile;
    {
        prepare();
        Matrix.write('A').v = {1, 2, 3, 4};
        Matrix.write('C') = Mtx(1, 3, 9.0);
        stateText = StateFile::StateText();
        memoryFile = MemoryFile::Build({});
    }
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    auto keyed = [this](const char* names) { return [this, names] { keys(names); }; };
    const Case cases[] = {
        {"DIM reshapes A", keyed("3 ENTER 2 f SIN A")},
        {"DIM makes C", keyed("2 ENTER 2 f SIN C")},
        {"STO g into B(2,3)", keyed("9 ENTER 2 ENTER 3 STO g B")},
        {"STO A in USER mode", keyed("f RCL 9 STO A f RCL")},
        {"STO MATRIX copies A into B", keyed("RCL CHS A STO CHS B")},
        {"STO MATRIX fills A with a number", keyed("5 STO CHS A")},
        {"A + A into RESULT C", keyed("f EEX C RCL CHS A ENTER +")},
        {"A times a number into RESULT A", keyed("RCL CHS A 2 *")},
        {"1/x of A into RESULT B", keyed("f EEX B RCL CHS A E")},
        {"CHS of A in place", keyed("RCL CHS A CHS")},
        {"transpose of B in place", keyed("RCL CHS B f CHS 4")},
        {"MATRIX 0 clears the store", keyed("f CHS 0")},
        {"memory file opened",
         [&] {
             UndoHistory::Action load("Open File");
             MemoryFile::Load(memoryFile);
             EndOfEditing();
         }},
        {"state file applied",
         [&] {
             UndoHistory::Action load("Open State");
             StateFile::ApplyStateText(stateText);
         }},
        {"reset",
         [] {
             UndoHistory::Action reset("Reset Calculator");
             CalculatorReset::reset(CalculatorReset::Scope::Memory);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        const std::map<char, Mtx> before = Matrix.items();
        const std::map<char, uint64_t> countsBefore = counts();
        c.act();
        const std::map<char, Mtx> after = Matrix.items();
        ASSERT_NE(after, before) << "the case writes no matrix";
        for (const char* l = kLetters; *l; ++l) {
            const auto was = before.find(*l), now = after.find(*l);
            const bool differs = (was == before.end()) != (now == after.end()) ||
                                 (was != before.end() && !(was->second == now->second));
            if (differs) {
                EXPECT_GT(Matrix.writes(*l), countsBefore.at(*l)) << *l << " written, not counted";
            }
        }
        while (UndoHistory::undo()) {}
        EXPECT_EQ(Matrix.items(), before) << "undoing all puts every matrix back";
        while (UndoHistory::redo()) {}
        EXPECT_EQ(Matrix.items(), after) << "redoing all writes them again";
    }
}

// Undo and Redo write the store themselves: a key after them that writes the same letter again is still
// seen, whether the step kept the whole matrix or a few elements.
TEST_F(UndoCountsTest, AWriteAfterAnUndoOrARedoIsSeen) {
    struct Case {
        const char* first;
        const char* again;
    };
    const Case cases[] = {
        {"5 STO CHS A", "7 STO CHS A"},                             // the whole matrix kept
        {"9 ENTER 1 ENTER 1 STO g A", "8 ENTER 2 ENTER 2 STO g A"}, // elements kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        prepare();
        const std::map<char, Mtx> start = Matrix.items();
        keys(c.first);
        ASSERT_NE(Matrix.items(), start);
        while (UndoHistory::undo()) {}
        ASSERT_EQ(Matrix.items(), start);
        keys(c.again);
        const std::map<char, Mtx> again = Matrix.items();
        ASSERT_NE(again, start);
        while (UndoHistory::undo()) {}
        EXPECT_EQ(Matrix.items(), start) << "the write after the undo was undone";
        while (UndoHistory::redo()) {}
        EXPECT_EQ(Matrix.items(), again);
        // Redo, then a write again.
        UndoHistory::undo();
        UndoHistory::redo();
        keys(c.first);
        ASSERT_NE(Matrix.items(), again);
        while (UndoHistory::undo()) {}
        EXPECT_EQ(Matrix.items(), start) << "the write after the redo was undone";
    }
}

// Reading a matrix is no write: RCL g, a descriptor recalled and an element recalled in USER mode leave
// every count as it was, so the next key finds the store unchanged without comparing it.
TEST_F(UndoCountsTest, ReadingAMatrixCountsNoWrite) {
    prepare();
    const std::map<char, uint64_t> before = counts();
    keys("2 ENTER 3 RCL g B RCL CHS A f RCL RCL A f RCL");
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(x(), 4) << "RCL A in USER mode recalled A(1,1)";
}

} // namespace
} // namespace DispatchTests
