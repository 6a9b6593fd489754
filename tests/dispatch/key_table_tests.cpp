// The key table as data: every key has a branch with one catch-all row and no row it can never reach, and
// every step a row stores is one the listing and the executor know.

#include "dispatch/calculator_reset.h"
#include "dispatch/key_table.h"

#include "dispatch/dispatcher.h"
#include "engine/executor.h"
#include "engine/listing.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/state.h"
#include "tests/dispatch/dispatch_fixture.h"

#include <set>
#include <string>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace KD = KeyDispatcher;

TEST(KeyTable, EveryKeyHasOneBranchWithOneCatchAllAndNoUnreachableRow) {
    std::set<int> codes;
    for (int index = 0; index < KD::kKeyCount; ++index) {
        SCOPED_TRACE(index);
        const int code = KD::keyCodeOf(index);
        ASSERT_TRUE(codes.insert(code).second) << "two indexes with one code";
        const KD::KeyBranch* b = KD::branchFor(code);
        ASSERT_NE(b, nullptr);
        std::set<std::string_view> pending;
        int catchAll = 0;
        for (const KD::Row& r : b->rows) {
            EXPECT_TRUE(pending.insert(r.pending).second) << "row '" << r.pending << "' can never be reached";
            if (r.pending == KD::kOther) ++catchAll;
            EXPECT_FALSE(KD::isMarker(r.pending)) << "a marker is never a pending sequence";
        }
        EXPECT_EQ(catchAll, 1);
    }
    EXPECT_EQ(KD::keyCodeOf(-1), -1);
    EXPECT_EQ(KD::keyCodeOf(KD::kKeyCount), -1);
    EXPECT_EQ(KD::branchFor(17), nullptr);
}

// The dispatcher's branches are the vocabulary's keys: the same code, name and code text at each index.
TEST(KeyTable, EachBranchIsTheKeyTheVocabularyNames) {
    for (int index = 0; index < KD::kKeyCount; ++index) {
        const Keys::Key& k = Keys::kKeys[static_cast<size_t>(index)];
        SCOPED_TRACE(std::string(k.name));
        ASSERT_EQ(KD::keyCodeOf(index), k.code);
        const KD::KeyBranch* b = KD::branchFor(k.code);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->code, k.code);
        EXPECT_EQ(b->name, k.name);
        EXPECT_EQ(b->codeText, Keys::codeText(k.code));
        EXPECT_EQ(b->letter, Keys::letterOf(k.code));
    }
}

// Keys every row of every key in program mode from the sequence it serves, and runs the stored step.
TEST_F(DispatchTest, EveryStoredStepIsOneTheListingAndTheExecutorKnow) {
    int stored = 0;
    for (int index = 0; index < KD::kKeyCount; ++index) {
        const KD::KeyBranch& b = *KD::branchFor(KD::keyCodeOf(index));
        for (const KD::Row& r : b.rows) {
            if (r.pending.starts_with("*") && r.pending != KD::kOther) continue;
            SCOPED_TRACE(std::string(b.codeText) + " after '" + std::string(r.pending) + "'");
            CalculatorReset::reset(CalculatorReset::Scope::Factory);
            KD::resetKeys();
            bPrgMode = true;
            prgLine = 0;
            LastFn = r.pending == KD::kOther ? "" : std::string(r.pending);
            KD::kbdDown(index);
            KD::kbdUp(index);
            const std::string step = PrgLst[1];
            if (step.empty()) continue; // a row that records, extends or acts at once
            ++stored;
            EXPECT_NE(PrgToKeySeq(step), "Error") << step;
            bPrgMode = false;
            prgLine = 1;
            host.errorBoxes.clear();
            ExecuteCommand();
            EXPECT_NE(GV::errMsg, kBadStepMsg) << step;
        }
    }
    EXPECT_GT(stored, 200);
}

} // namespace
} // namespace DispatchTests
