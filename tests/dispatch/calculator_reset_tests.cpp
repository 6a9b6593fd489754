// The reset of the whole calculator against a fresh start: after random keys, dirtied settings, a key left
// pressed and a busy flag left set, a factory reset must leave every part of the core as a new process
// has it after the application's opening step.

#include "dispatch/calculator_reset.h"

#include "dispatch/dispatcher.h"
#include "dispatch/key_table.h"
#include "engine/run_controller.h"
#include "functions/f/eval.h"
#include "functions/f/solve.h"
#include "ground/decimal_text.h"
#include "ground/globals.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "tests/support/recorder_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Calculator;
namespace GV = Global_Variables;
namespace SV = Settings_Vars;
namespace KD = KeyDispatcher;

using Snapshot = std::vector<std::pair<std::string, std::string>>;

std::string text(bool b) {
    return b ? "true" : "false";
}
std::string text(int64_t n) {
    return Util::intText(n);
}
std::string text(double x) {
    return Global_Methods::xStr(x);
}
std::string text(const RegStruct& r) {
    return r.Ty + " " + text(r.re) + " " + text(r.im);
}

// Every variable of the core that a user or a test can see, by name; the random generator by its seed and
// its next draw (so that is taken last).
Snapshot snapshot() {
    Snapshot s;
    auto add = [&](std::string name, std::string value) {
        s.emplace_back(std::move(name), std::move(value));
    };
    add("bEdit", text(bEdit));
    for (int i = 0; i < kFlagCount; ++i)
        add("bFlag " + text(int64_t{i}), text(bFlag[static_cast<size_t>(i)]));
    add("bLift", text(bLift));
    add("bPause", text(bPause));
    add("bPrgMode", text(bPrgMode));
    add("bPrgRun", text(bPrgRun));
    add("bUser", text(bUser));
    add("dspLine", dspLine);
    add("editNum", editNum);
    std::string returns;
    for (int64_t line : GsbRtn)
        returns += text(line) + " ";
    add("GsbRtn", returns);
    add("IdxReg", text(IdxReg));
    add("LastFn", LastFn);
    add("lblSeq", lblSeq);
    for (const auto& [letter, m] : Matrix) {
        std::string elements = text(m.rows) + "x" + text(m.cols) + ":";
        for (double e : m.v)
            elements += " " + text(e);
        add(std::string("Matrix ") + letter, elements);
    }
    add("parVal", parVal);
    add("prgLine", text(prgLine));
    for (int i = 0; i < kPrgLines; ++i)
        if (!PrgLst[static_cast<size_t>(i)].empty())
            add("PrgLst " + text(int64_t{i}), PrgLst[static_cast<size_t>(i)]);
    for (int i = 0; i < kRegCount; ++i)
        add("Regs " + text(int64_t{i}), text(Regs[static_cast<size_t>(i)]));
    add("resultMtx", resultMtx);
    for (int i = 0; i < kStackSize; ++i)
        add("Stk " + text(int64_t{i}), text(Stk[static_cast<size_t>(i)]));

    add("angMode", GV::angMode);
    add("bError", text(GV::bError));
    add("errTitle", GV::errTitle);
    add("errMsg", GV::errMsg);
    add("bOFF", text(GV::bOFF));
    add("bPrint", text(GV::bPrint));
    add("buUpEvent", text(GV::buUpEvent));
    add("bWinMem", text(GV::bWinMem));
    add("bWinTape", text(GV::bWinTape));
    add("scrScale", text(GV::scrScale));

    add("bClickSnd", text(SV::bClickSnd));
    add("bEffSnd", text(SV::bEffSnd));
    add("bFast", text(SV::bFast));
    add("bHilight", text(SV::bHilight));
    add("bOnKeyQuit", text(SV::bOnKeyQuit));
    add("bPrgIns", text(SV::bPrgIns));
    add("bSpeak", text(SV::bSpeak));
    add("bTrace", text(SV::bTrace));
    add("decSep", SV::decSep);
    add("fixMode", SV::fixMode);
    add("iClickVol", text(SV::iClickVol));
    add("iDspBrth", text(SV::iDspBrth));
    add("iEffVol", text(SV::iEffVol));
    std::string equivalents;
    for (const auto& [code, index] : SV::keyAsciiEquiv.pairs())
        equivalents += text(int64_t{code}) + ">" + text(int64_t{index}) + " ";
    add("keyAsciiEquiv", equivalents);
    add("nDecs", text(SV::nDecs));
    add("nDigits", text(SV::nDigits));
    add("thSep", SV::thSep);

    add("bBusy", text(bBusy));
    add("bQuitPending", text(bQuitPending));
    add("evalStepBudget", text(evalStepBudget));
    add("solvePassCap", text(solvePassCap));
    for (int k = 0; k < KD::kKeyCount; ++k)
        add("key down " + text(int64_t{k}), text(KD::isKeyDown(k)));

    add("seed", text(randNum.seed()));
    add("next random", text(randNum.next()));
    return s;
}

// Keys pressed at random, the runs they start ticked, settings changed between them; then everything the
// keys cannot reach is dirtied by hand.
void soak(TestSupport::RecorderHost& host) {
    constexpr int kPresses = 20000;
    constexpr int kTicks = 20;
    std::mt19937_64 rng(22);
    auto below = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    evalStepBudget = 2000; // SOLVE and integration end soon
    host.clockStepMs = 1;  // and so do fast-mode ticks
    for (int n = 0; n < kPresses; ++n) {
        if (n % 1000 == 0) {
            SV::bFast = below(2) == 0;
            SV::bPrgIns = below(2) == 0;
            GV::bPrint = below(3) == 0;
            host.rows.clear();
        }
        const int index = below(KD::kKeyCount);
        KD::kbdDown(index);
        KD::kbdUp(index);
        for (int t = 0; t < kTicks && bPrgRun; ++t)
            if (RunController::Tick() == RunController::TickResult::PauseStarted) RunController::PauseEnd();
    }
    SV::InitSettings();
    SV::fixMode = "SCI";
    SV::nDigits = 12;
    SV::bTrace = true;
    SV::keyAsciiEquiv.set(200, 3);
    GV::angMode = "GRAD";
    GV::bWinTape = true;
    GV::scrScale = 0.45;
    GV::SetError("ERROR: left", "pending");
    GV::buUpEvent = true;
    bPrgMode = true;
    LastFn = "42";
    lblSeq = "f";
    Matrix.write('C') = Mtx(2, 2, 1.5);
    PrgLst[7] = "42|21|11";
    KD::kbdDown(5); // left pressed
    bBusy = true;
    bQuitPending = true;
    solvePassCap = 3;
}

// The entries of a and b that differ, each written to stderr when told.
int differences(const Snapshot& a, const Snapshot& b, bool tell) {
    int count = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto* x = i < a.size() ? &a[i] : nullptr;
        const auto* y = i < b.size() ? &b[i] : nullptr;
        if (x && y && *x == *y) continue;
        ++count;
        if (!tell) continue;
        const std::string line = "fresh " + (x ? x->first + " = " + x->second : "-") + " | reset " +
                                 (y ? y->first + " = " + y->second : "-") + "\n";
        std::fputs(line.c_str(), stderr);
    }
    return count;
}

// Runs in a process of its own, started for this test alone, so that what it first sees is a fresh start.
[[noreturn]] void compareWithAFreshStart() {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    // The application's opening step.
    SV::InitSettings();
    InitMemory();
    const Snapshot fresh = snapshot();

    soak(host);
    const Snapshot soaked = snapshot();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    const Snapshot reset = snapshot();
    Ports::setHost(nullptr);

    // The soak must have reached far: the stack, registers, program lines, matrices, flags.
    constexpr int kSoakReach = 40;
    if (differences(fresh, soaked, false) < kSoakReach) {
        std::fputs("the soak changed too little\n", stderr);
        std::exit(2);
    }
    std::exit(differences(fresh, reset, true) == 0 ? 0 : 1);
}

TEST(CalculatorReset, FactoryResetAfterAKeySoakEqualsAFreshStart) {
    // "threadsafe" starts the test binary again for the statement: a new process, not a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(compareWithAFreshStart(), testing::ExitedWithCode(0), "");
}

TEST(CalculatorReset, MemoryResetKeepsSettingsAndModesAndEndsEntry) {
    TestSupport::RecorderHost host;
    Ports::setHost(&host);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    SV::fixMode = "SCI";
    GV::angMode = "RAD";
    GV::bPrint = true;
    bPrgMode = true;
    Stk[kX] = Real(5);
    Regs[3] = Real(2);
    PrgLst[1] = "42|21|11";
    editNum = "+12";
    bEdit = true;
    bLift = false;
    CalculatorReset::reset(CalculatorReset::Scope::Memory);
    EXPECT_EQ(Stk[kX], Real(0));
    EXPECT_EQ(Regs[3], Real(0));
    EXPECT_EQ(PrgLst[1], "");
    EXPECT_FALSE(bEdit);
    EXPECT_TRUE(bLift);
    EXPECT_EQ(SV::fixMode, "SCI");
    EXPECT_EQ(GV::angMode, "RAD");
    EXPECT_TRUE(GV::bPrint);
    EXPECT_TRUE(bPrgMode);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Ports::setHost(nullptr);
}

} // namespace
