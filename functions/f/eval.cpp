#include "functions/f/eval.h"

#include "engine/display.h"
#include "engine/executor.h"
#include "engine/program.h"
#include "engine/result_guard.h"
#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"

#include <cmath>
#include <string>
#include <utility>

namespace Calculator {

namespace {
namespace GV = Global_Variables;

// Shared by every session of one outermost operation: the steps executed so far, whether the evaluation
// was stopped for good, and the error every session then ends with (an empty title stands for each
// session's own). The outermost session starts it afresh and clears it as it ends.
struct Outermost {
    int64_t stepsRun = 0;
    bool stopped = false;
    std::string stopMsg;
    std::string stopTitle;
};
Outermost outer;
int sessionDepth = 0; // the sessions open, the outermost included

void stopAll(std::string msg, std::string title = {}) {
    outer.stopped = true;
    outer.stopMsg = std::move(msg);
    outer.stopTitle = std::move(title);
}

// The pending error as it stood before a step, kept only while one is pending: a step that fails again
// with another error is told apart from one that left an earlier error as it was.
struct ErrorSeen {
    std::string title;
    std::string msg;
    void note() {
        if (title != GV::errTitle) title = GV::errTitle;
        if (msg != GV::errMsg) msg = GV::errMsg;
    }
    bool changed() const { return title != GV::errTitle || msg != GV::errMsg; }
};
ErrorSeen errorSeen;

// The host is asked for an abort before the first step and then every 1024 steps.
constexpr int64_t kAbortPollMask = 1023;

constexpr int64_t kPrescanLimit = 1000;
constexpr int64_t kBlinkPasses = 5; // the display blinks when the counter has passed this
constexpr int kEventMs = 10;
constexpr std::string_view kRunning = "  RUNNIN9  ";
constexpr std::string_view kGsbHead = "32|";
constexpr std::string_view kGtoHead = "22|";
constexpr std::string_view kRtnStep = "43|32";

bool startsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

// The second field of a step code ("32|11" gives "11").
std::string_view secondField(std::string_view step) {
    const size_t bar = step.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string_view rest = step.substr(bar + 1);
    return rest.substr(0, rest.find('|'));
}
} // namespace

double EvalFnLabel(int64_t line, double x) {
    for (int i = kT; i >= kX; --i)
        Stk[static_cast<size_t>(i)].re = x;
    GsbRtn.assign(1, line);
    prgLine = line;
    while (!GsbRtn.empty() && !outer.stopped) {
        if (outer.stepsRun >= evalStepBudget ||
            ((outer.stepsRun & kAbortPollMask) == 0 && Ports::host().abortRequested())) {
            stopAll(std::string(kNoReturnMsg));
            break;
        }
        ++outer.stepsRun;
        const int64_t at = prgLine;
        const bool pending = GV::bError;
        if (pending) errorSeen.note();
        ExecuteCommand();
        // A step that failed and stayed on its own line (a branch to a missing label or line) would only
        // fail again: it ends the evaluation at once, with its own error, as it would end a program run.
        if (prgLine == at && GV::bError && (!pending || errorSeen.changed())) {
            stopAll(GV::errMsg, GV::errTitle);
            break;
        }
    }
    return Stk[kX].re;
}

namespace FnEval {

double capped(double v) {
    if (std::isnan(v)) return kOverflowValue;
    if (std::isinf(v)) return v < 0 ? -kOverflowValue : kOverflowValue;
    return v;
}

std::string labelText(std::string_view code) {
    const double v = Util::val(code);
    const int64_t n = Util::truncSat(v);
    if (const char letter = Matrix_Fns::letterOfKeyCode(n); letter && static_cast<double>(n) == v)
        return std::string(1, letter);
    return std::string(code);
}

Session::Session(const Operation& op) : op_(op) {
    if (sessionDepth++ == 0) outer = {};
    bBusy = true;
    deferral_.emplace();
}

Session::~Session() {
    deferral_.reset();
    if (--sessionDepth > 0) return;
    outer = {};
    bBusy = false;
    if (bQuitPending) {
        bQuitPending = false;
        Ports::host().quit();
    }
}

bool Session::preamble() {
    EchoEntry();
    const std::string code = parVal;
    label_ = labelText(code);
    title_ = std::string(op_.titleHead) + label_ + " function.";
    GV::errTitle = title_;
    if (sessionDepth > kMaxNesting) {
        // Refused like a recursion the pre-scan finds, at the line of this step; every operation around
        // it ends too, since each of them would only run into the same refusal again.
        stopAll("Recursive at line \u2192" + Util::fmt000(prgLine));
        GV::SetError(title_, outer.stopMsg);
        return false;
    }
    if (Stk[kX].isMatrix() || Stk[kY].isMatrix()) {
        GV::bError = true;
        GV::errMsg = "Wrong Estimates Arguments.";
        return false;
    }
    fnLine_ = FetchLabel(code);
    if (fnLine_ < 0) {
        GV::bError = true;
        GV::errMsg = "Label Non-Exist in the program.";
        return false;
    }
    rememberedLine_ = prgLine;
    prgLine = fnLine_;
    if (!prescan()) {
        restoreLine();
        return false;
    }
    return true;
}

// A static walk through the function that follows GTO, GSB and RTN and refuses a step of this
// operation's own kind anywhere on the way. A branch whose label does not exist ends its path like a
// return, and the walk never reads outside program memory.
bool Session::prescan() {
    std::vector<int64_t> stack{fnLine_};
    int64_t walk = fnLine_;
    auto endPath = [&] {
        walk = stack.back() + 1;
        stack.pop_back();
    };
    for (int64_t count = 0; !stack.empty() && count < kPrescanLimit; ++count) {
        if (walk < 0 || walk > kLastPrgLine) {
            stack.pop_back(); // past the end of memory, as at the last line
            continue;
        }
        const std::string_view step = PrgLst[static_cast<size_t>(walk)];
        if (startsWith(step, op_.ownStep)) {
            GV::bError = true;
            GV::errMsg = "Recursive at line \u2192" + Util::fmt000(walk);
            return false;
        }
        if (startsWith(step, kGsbHead)) {
            const int64_t target = FetchLabel(secondField(step));
            if (target < 0) {
                endPath();
            } else {
                stack.push_back(walk);
                walk = target;
            }
        } else if (step == kRtnStep || step.empty()) {
            endPath();
        } else if (startsWith(step, kGtoHead)) {
            const int64_t target = FetchLabel(secondField(step));
            if (target < 0)
                endPath();
            else
                walk = target;
        } else if (walk == kLastPrgLine) {
            stack.pop_back();
        } else {
            ++walk;
        }
    }
    return true;
}

void Session::saveContext(bool withDecimals) {
    savedReturns_ = GsbRtn;
    savedPrint_ = GV::bPrint;
    savedDecimals_ = withDecimals;
    savedDecs_ = Settings_Vars::nDecs;
    contextSaved_ = true;
    GV::bPrint = false;
}

void Session::restoreContext() {
    restoreLine();
    if (!contextSaved_) return;
    // The points written for the function are stored values like any other: no infinity stays behind.
    for (RegStruct& r : Stk)
        GuardStored(r);
    GsbRtn = savedReturns_;
    GV::bPrint = savedPrint_;
    if (savedDecimals_) Settings_Vars::nDecs = savedDecs_;
}

void Session::restoreLine() {
    prgLine = rememberedLine_;
}

double Session::eval(double x) {
    return EvalFnLabel(fnLine_, x);
}

int64_t Session::searchStart(double& p, double& fp, bool up) {
    double step = op_.firstStep;
    int64_t tries = 0;
    fp = eval(p);
    while (GV::bError && tries < kStartTries && !outer.stopped) {
        GV::bError = false;
        p = up ? p + step : p - step;
        fp = eval(p);
        step *= 10;
        ++tries;
    }
    return tries;
}

bool Session::aborted() const {
    return outer.stopped;
}

void Session::failNoReturn() {
    GV::SetError(outer.stopTitle.empty() ? title_ : outer.stopTitle, outer.stopMsg);
    restoreContext();
}

void Session::failStart(std::string_view msg) {
    GV::bError = true;
    GV::errMsg = std::string(msg);
    restoreContext();
}

void Session::progressStart(int64_t tries) {
    if (!bPrgRun) Ports::host().dspNumber(kRunning);
    passCounter_ = tries;
}

void Session::passStart() {
    if (bPrgRun || passCounter_ <= kBlinkPasses) return;
    Ports::Host& host = Ports::host();
    host.processEvents(kEventMs);
    if (host.abortRequested()) stopAll(std::string(kNoReturnMsg));
    host.setDisplayVisible(!host.displayVisible());
    passCounter_ = 0;
}

} // namespace FnEval

} // namespace Calculator
