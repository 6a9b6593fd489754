// The state structs against what takes them whole: every member of every struct moved away from its
// factory value comes back by the reset of its scope, every member of the memory after a refused state
// file, and every member that Undo watches by one undo, with no list of the members anywhere. A member of
// a type that perturb() does not know fails to compile here, so a member added to a struct cannot escape
// these tests.

#include "dispatch/calculator_reset.h"
#include "dispatch/undo_history.h"
#include "dispatch/undo_state.h"
#include "ground/fields.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "persist/format/state_file.h"
#include "tests/dispatch/dispatch_fixture.h"
#include "tests/support/same_bits.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace DispatchTests {
namespace {

using namespace Calculator;
namespace S = Settings_Vars;
using TestSupport::sameBits;

// Members that counting by initialisers could miscount: arrays (brace elision), a text, a map, a nested
// struct.
struct Probe {
    std::array<bool, 3> flags{};
    std::string text;
    std::map<char, Mtx> store;
    MatrixStore counted;
    RegisterFile registers;
    S::KeyModes nested;
    int64_t n = 0;
};
static_assert(Fields::kCount<Probe> == 7);
static_assert(Fields::kCount<S::KeyModes> == 3);

const DecodedStep kSomeStep{};

template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> inline constexpr bool kUnknownType = false;

// Moves a value away from its factory value (every element of an array, every member of a struct).
template <class T> void perturb(T& v) {
    if constexpr (std::is_same_v<T, bool>)
        v = !v;
    else if constexpr (std::is_same_v<T, int64_t>)
        v += 7;
    else if constexpr (std::is_same_v<T, double>)
        v += 0.25;
    else if constexpr (std::is_same_v<T, std::string>)
        v += "x";
    else if constexpr (std::is_same_v<T, RegStruct>)
        v = RegStruct{"c", -0.0, 4};
    else if constexpr (std::is_same_v<T, ProgramLine>)
        v = "42|21|11";
    else if constexpr (std::is_same_v<T, RandomSource>)
        v.setSeed(0.5);
    else if constexpr (std::is_same_v<T, std::vector<int64_t>>)
        v.push_back(5);
    else if constexpr (std::is_same_v<T, MatrixStore>)
        v.write('B') = Mtx(2, 2, 1.5);
    else if constexpr (std::is_same_v<T, RegisterFile>)
        for (auto& e : v)
            perturb(e);
    else if constexpr (std::is_same_v<T, S::KeyTable>)
        v.set(1, 2);
    else if constexpr (std::is_same_v<T, const DecodedStep*>)
        v = &kSomeStep;
    else if constexpr (IsStdArray<T>::value)
        for (auto& e : v)
            perturb(e);
    else if constexpr (std::is_aggregate_v<T>)
        Fields::forEach(v, [](auto& m) { perturb(m); });
    else
        static_assert(kUnknownType<T>, "a member of a new type: say here how it leaves its factory value");
}

// Every member of s differs from the factory value, so that a comparison with it means something.
template <class T> void expectEveryMemberMoved(const T& s) {
    const T fresh{};
    int i = 0;
    Fields::forEachPair(s, fresh, [&](const auto& a, const auto& b) {
        EXPECT_FALSE(sameBits(a, b)) << "member " << i << " of a struct of " << Fields::kCount<T>;
        ++i;
    });
}

void perturbAll() {
    perturb(theMemory);
    perturb(theModes);
    perturb(theRun);
    perturb(theLimits);
    perturb(S::theSettings);
}

class StateStructsTest : public DispatchTest {
  protected:
    void TearDown() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        DispatchTest::TearDown();
    }
};

TEST_F(StateStructsTest, EachResetPutsBackEveryMemberOfItsScope) {
    perturbAll();
    expectEveryMemberMoved(theMemory);
    expectEveryMemberMoved(theModes);
    expectEveryMemberMoved(theRun);
    expectEveryMemberMoved(theLimits);
    expectEveryMemberMoved(S::theSettings);
    const Settings_Vars::Settings settings = S::theSettings;
    const EvalLimits limits = theLimits;

    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    EXPECT_TRUE(sameBits(theMemory, Memory{}));
    EXPECT_TRUE(sameBits(S::theSettings, settings)) << "the menu's reset keeps the settings";
    EXPECT_TRUE(sameBits(theLimits, limits));

    perturbAll();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    EXPECT_TRUE(sameBits(theMemory, Memory{}));
    EXPECT_TRUE(sameBits(theModes, Modes{}));
    EXPECT_TRUE(sameBits(theRun, RunState{}));
    EXPECT_TRUE(sameBits(theLimits, EvalLimits{}));
    EXPECT_TRUE(sameBits(S::theSettings, S::Settings{}));
}

TEST_F(StateStructsTest, ARefusedStateFilePutsBackTheWholeMemory) {
    perturb(theMemory);
    const Memory before = theMemory;
    // Each entry is applied as it is read; two matrices of 1000 x 1000 then pass what the store holds
    // beside B.
    const auto report = StateFile::ApplyStateText(
        R"({"Stk-1":"r|5","REG-01":"r|5","IDX":"r|2","FLG-3":false,"PRG-001":"20","RESULT":"C",)"
        R"("Mtx-A":"999|999@","Mtx-C":"999|999@"})");
    ASSERT_FALSE(report.parsed);
    EXPECT_TRUE(sameBits(theMemory, before));
}

TEST_F(StateStructsTest, UndoPutsBackEveryMemberItWatchesAndNothingElse) {
    const Memory memory = theMemory;
    const Modes modes = theModes;
    const S::Settings settings = S::theSettings;
    UndoHistory::begin("Everything");
    // The run state stays: a program running or SOLVE busy would hold Undo back.
    perturb(theMemory);
    perturb(theModes);
    perturb(theLimits);
    perturb(S::theSettings);
    UndoHistory::commit();
    const Memory memoryAfter = theMemory;
    const Modes modesAfter = theModes;
    const EvalLimits limitsAfter = theLimits;
    const S::Settings settingsAfter = S::theSettings;

    ASSERT_TRUE(UndoHistory::undo());
    EXPECT_TRUE(sameBits(theMemory, memory));
    EXPECT_TRUE(sameBits(theModes, modes));
    EXPECT_TRUE(sameBits(S::theSettings.keys, settings.keys));
    // Not undone: the evaluation limits and the settings other than the key modes.
    EXPECT_TRUE(sameBits(theLimits, limitsAfter));
    S::Settings expected = settingsAfter;
    expected.keys = settings.keys;
    EXPECT_TRUE(sameBits(S::theSettings, expected));

    ASSERT_TRUE(UndoHistory::redo());
    EXPECT_TRUE(sameBits(theMemory, memoryAfter));
    EXPECT_TRUE(sameBits(theModes, modesAfter));
    EXPECT_TRUE(sameBits(S::theSettings, settingsAfter));
}

} // namespace
} // namespace DispatchTests
