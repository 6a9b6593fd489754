/*
 * Fills the shared calculator globals with odd values, calls InitMemory or InitSettings, and reads
 * the globals back to pin down what each reset changes and what it must leave alone. Two small
 * groups need no engine fixture: one reads the tag of a RegStruct, the other draws from two
 * RandomSource objects side by side.
 */
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "tests/support/engine_test.h"

using namespace Calculator;
using TestSupport::EngineTest;

class StateTest : public EngineTest {};

// Each store is dirtied in one place, then read back in full, so a reset that skips a store or
// covers only part of it fails.
TEST_F(StateTest, ResetClearsTheWholeMemory) {
    Stk[kX] = RegStruct{"c", 1, 2};
    Regs[42] = Real(7);
    IdxReg = Real(3);
    bFlag[8] = true;
    PrgLst[5] = "42|21|11";
    GsbRtn = {1, 2, 3};
    Matrix.write('B') = Mtx(2, 2, 1.0);
    resultMtx = "C";
    prgLine = 17;
    randNum.setSeed(0.25);
    InitMemory();
    for (const auto& v : Stk)
        EXPECT_EQ(v, Real(0));
    for (const auto& v : Regs)
        EXPECT_EQ(v, Real(0));
    EXPECT_EQ(IdxReg, Real(0));
    for (bool f : bFlag)
        EXPECT_FALSE(f);
    for (const auto& line : PrgLst)
        EXPECT_TRUE(line.empty());
    EXPECT_EQ(prgLine, 0);
    EXPECT_TRUE(GsbRtn.empty());
    EXPECT_TRUE(Matrix.empty());
    // The result matrix goes back to the name "A", not to an empty name.
    EXPECT_EQ(resultMtx, "A");
    EXPECT_EQ(randNum.seed(), 0.0);
    EXPECT_TRUE(bLift);
}

// InitMemory may run in the middle of a key sequence, so these three values must come through
// untouched.
TEST_F(StateTest, ResetKeepsProgramModeAndPendingSequence) {
    bPrgMode = true;
    LastFn = "49";
    dspLine = "xyz";
    InitMemory();
    EXPECT_TRUE(bPrgMode);
    EXPECT_EQ(LastFn, "49");
    EXPECT_EQ(dspLine, "xyz");
}

TEST(RegStructTest, DescriptorTestLooksAtTheFirstCharacterOfTheTag) {
    EXPECT_TRUE((RegStruct{"mB", 2, 3}).isMatrix());
    // The letter comes out of the tag itself: "mB" gives 'B'.
    EXPECT_EQ((RegStruct{"mB", 2, 3}).letter(), 'B');
    EXPECT_FALSE(Real(1).isMatrix());
    EXPECT_FALSE((RegStruct{"c", 1, 1}).isMatrix());
    EXPECT_FALSE(RegStruct{}.isMatrix()); // the empty value is a number
}

TEST(RandomSourceTest, SameSeedGivesSameSequenceAndSeedReadsBack) {
    RandomSource a, b;
    a.setSeed(0.5);
    b.setSeed(0.5);
    for (int i = 0; i < 100; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    // After 100 draws the seed still reads 0.5, so it is the value last set and not the running
    // state.
    EXPECT_EQ(a.seed(), 0.5);
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus sign was dropped.
    a.setSeed(-0.0);
    EXPECT_FALSE(std::signbit(a.seed()));
}

TEST_F(StateTest, FactorySettings) {
    namespace S = Settings_Vars;
    S::bTrace = true;
    S::keyAsciiEquiv.set(32, 5);
    Global_Variables::bWinTape = true;
    Global_Variables::scrScale = 0.7;
    S::InitSettings();
    EXPECT_TRUE(S::bTrace); // trace mode is not a factory setting
    EXPECT_FALSE(Global_Variables::bWinTape);
    EXPECT_EQ(Global_Variables::scrScale, 0.7);
    EXPECT_EQ(S::iEffVol, 50);
    EXPECT_EQ(S::iClickVol, 100);
    EXPECT_EQ(S::keyAsciiEquiv.pairs().size(), 39u);
    EXPECT_FALSE(S::keyAsciiEquiv.find(32).has_value());
    EXPECT_EQ(S::keyAsciiEquiv.find(100), 14); // d: y^x
    EXPECT_EQ(S::keyAsciiEquiv.find(101), 15); // e: 1/x
    EXPECT_EQ(S::keyAsciiEquiv.find(68), 27);  // D: R-down
    EXPECT_EQ(S::keyAsciiEquiv.find(69), 23);  // E: EEX
    // 101 is added before 100.
    const auto& p = S::keyAsciiEquiv.pairs();
    EXPECT_EQ(p[30].first, 101);
    EXPECT_EQ(p[31].first, 100);
    // Each of the 39 keys has exactly one computer key.
    std::vector<int> seen(39, 0);
    // at() throws on an index outside 0 to 38, so a bad entry fails the test instead of writing
    // past the counters.
    for (const auto& [code, index] : p)
        ++seen.at(static_cast<size_t>(index));
    for (int n : seen)
        EXPECT_EQ(n, 1);
}
