// orvane-t3k-run: runs the calculator without its window. It starts from the factory state, loads memory
// files and program listings, types keys by name and prints the display, or the values asked for.

#include "dispatch/calculator_reset.h"
#include "dispatch/dispatcher.h"
#include "dispatch/key_table.h"
#include "engine/face_services.h"
#include "engine/program.h"
#include "engine/run_controller.h"
#include "engine/stack.h"
#include "engine/step_tables.h"
#include "functions/step_table.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "ground/text_util.h"
#include "persist/format/key_names.h"
#include "persist/format/program_listing.h"
#include "runner/key_words.h"
#include "runner/loads.h"
#include "runner/options.h"
#include "runner/output.h"
#include "runner/report.h"
#include "runner/safe_text.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#ifndef T3K_VERSION
#define T3K_VERSION "unknown"
#endif

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;
using RunnerOutput::Err;
using RunnerOutput::Out;

enum Exit : int { kOk = 0, kErrorBox = 1, kBadInput = 2, kStillRunning = 3 };

// The steps run between two looks at the clock when --timeout is given: some tens of milliseconds.
constexpr int64_t kStepsBetweenClockReads = 1 << 20;

// The host: errors to standard error, after the tape rows before them; the tape to standard output while
// tracing, nothing else.
class RunnerHost : public Ports::Host {
  public:
    bool errorShown = false;
    bool trace = false;
    int64_t runningLine = -1; ///< the program line a run stopped at, while its error is shown
    void errorBox(std::string_view title, std::string_view message) override {
        errorShown = true;
        const std::string at = runningLine >= 0 ? "line " + Util::fmt000(runningLine) + ": " : "";
        Err(std::string(title) + "\n" + at + std::string(message));
    }
    void messageBox(std::string_view text) override { Err(text); }
    void printKey(std::string_view keys, std::string_view display) override {
        if (trace) Out(std::string(keys) + "\t" + RunnerReport::Shown(display));
    }
};

int fail(const std::string& why) {
    Err("orvane-t3k-run: " + why);
    return kBadInput;
}

std::optional<std::string> setFormat(const std::string& text) {
    const std::vector<std::string> w = KeyNames::Split(text);
    const bool mode = w.size() == 2 && (w[0] == "FIX" || w[0] == "SCI" || w[0] == "ENG" || w[0] == "ALL");
    if (!mode || w[1].size() != 1 || !Util::isDigit(w[1][0]))
        return "--format takes FIX, SCI, ENG or ALL and a digit, such as \"FIX 4\"";
    Settings_Vars::fixMode = w[0];
    Settings_Vars::nDecs = w[1][0] - '0';
    return std::nullopt;
}

void press(int index) {
    KeyDispatcher::kbdDown(index);
    KeyDispatcher::kbdUp(index);
}

// Runs a started program to its end, or until the step budget or the time is spent; true when it ended.
bool runToEnd(const RunnerOptions::Options& o, int64_t& stepsLeft, std::string& why) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int64_t steps = 0;
    while (C::bPrgRun) {
        if (stepsLeft == 0) {
            why = "the program was still running after " + Util::intText(steps) + " steps (--max-steps)";
            return false;
        }
        if (o.timeoutSeconds &&
            std::chrono::duration<double>(Clock::now() - start).count() >= *o.timeoutSeconds) {
            why = "the program was still running after " + RunnerReport::NumberText(*o.timeoutSeconds) +
                  " seconds (--timeout)";
            return false;
        }
        const int64_t budget = o.timeoutSeconds ? std::min(stepsLeft, kStepsBetweenClockReads) : stepsLeft;
        const int64_t done = RunController::RunSteps(budget);
        steps += done;
        stepsLeft -= done;
    }
    return true;
}

// The line of the step whose error stopped a run. Every step but a jump has moved on to the next line when
// its error stops the run; a jump (GTO, GSB) that failed has not, and its error's title names its key.
int64_t failedLine() {
    const int64_t p = C::prgLine;
    if (p >= 1 && p <= C::kLastPrgLine) {
        std::string_view last;
        const std::string step = C::PrgLst[static_cast<size_t>(p)].str();
        const C::StepTables::StepDef* row = C::StepTables::Installed().listingRow(step, last);
        const size_t key = row ? row->listing.find_first_not_of(' ') : std::string_view::npos;
        if (row && row->jumps && key != std::string_view::npos &&
            GV::errTitle.find(row->listing.substr(key, row->listing.find_last_not_of(' ') + 1 - key)) !=
                std::string::npos)
            return p;
    }
    return std::max<int64_t>(p - 1, 0);
}

// Types the keys; the exit status when a key's run went wrong or could not end.
std::optional<int> typeKeys(const RunnerOptions::Options& o, const std::vector<KeyWords::Press>& presses,
                            RunnerHost& host) {
    int64_t stepsLeft = o.maxSteps;
    for (const KeyWords::Press& p : presses) {
        // A name of a shifted meaning brings its shift along, unless the shift is already pending or the
        // name is an argument of a pending prefix ("STO RESULT"); in USER mode the letters need no f.
        const int code = KeyDispatcher::keyCodeOf(p.index);
        const bool letter = p.shift == KeyNames::kF && Keys::isLetter(code);
        if (p.shift != 0) {
            const std::string_view fText = Keys::codeText(Keys::kF), gText = Keys::codeText(Keys::kG);
            if ((C::LastFn == fText || C::LastFn == gText) && C::LastFn != Keys::codeText(p.shift)) {
                fail("--keys: '" + SafeText::Escape(p.name, SafeText::kQuotedChars) + "' is not on the " +
                     std::string(C::LastFn == fText ? Keys::nameOf(Keys::kF) : Keys::nameOf(Keys::kG)) +
                     " layer");
                return kBadInput;
            }
            if (!KeyDispatcher::sequencePending() && !(letter && C::bUser))
                press(KeyWords::KeyIndexOf(p.shift));
        }
        press(p.index);
        if (!C::bPrgRun) continue;
        std::string why;
        const bool ended = runToEnd(o, stepsLeft, why);
        if (!ended) {
            Err("orvane-t3k-run: line " + Util::fmt000(C::prgLine) + ": " + why);
            return kStillRunning;
        }
        if (GV::bError) {
            host.runningLine = failedLine();
            Global_Methods::ShowErrorMessage();
            host.runningLine = -1;
        }
    }
    return std::nullopt;
}

int check(const ProgramListing::Program& program) {
    const std::vector<std::string> missing = RunnerReport::MissingLabels(program);
    for (const std::string& m : missing)
        Err("orvane-t3k-run: " + m);
    return missing.empty() ? kOk : kBadInput;
}

int run(const RunnerOptions::Options& o) {
    C::InitCore();
    RunnerHost host;
    host.trace = o.trace;
    Ports::setHost(&host);
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Settings_Vars::bFast = true;

    const auto stdinUses = std::count(o.listings.begin(), o.listings.end(), "-") +
                           std::count(o.memories.begin(), o.memories.end(), "-");
    if (stdinUses > 1) return fail("standard input (\"-\") can be read only once");
    for (const std::string& path : o.memories)
        if (const auto why = RunnerLoads::LoadMemory(path)) return fail(*why);
    if (!o.listings.empty()) {
        ProgramListing::Program program;
        if (const auto why = RunnerLoads::LoadListings(o.listings, program)) return fail(*why);
        if (o.check) return check(program);
        ProgramListing::Replace(program);
    } else if (o.check) {
        return fail("--check needs a listing");
    }
    if (o.format)
        if (const auto why = setFormat(*o.format)) return fail(*why);
    std::vector<KeyWords::Press> presses;
    if (const auto why = KeyWords::Presses(o.keys, presses)) return fail(*why);
    if (host.errorShown) return kErrorBox; // a memory file's program part was refused
    C::EndOfEditing();

    Settings_Vars::bTrace = o.trace;
    GV::bPrint = o.trace;
    const std::optional<int> stopped = typeKeys(o, presses, host);
    if (stopped == kBadInput) return kBadInput;

    const bool listingToOut = o.writeListing == "-";
    std::vector<RunnerOptions::PrintItem> prints = o.prints;
    if (prints.empty() && !listingToOut) prints.push_back({RunnerOptions::Print::Display});
    for (const RunnerOptions::PrintItem& item : prints)
        for (const std::string& line : RunnerReport::Lines(item))
            Out(line);
    if (o.writeListing && !stopped) {
        const std::string listing = ProgramListing::WriteMemory();
        if (listingToOut) {
            RunnerOutput::OutRaw(listing);
        } else if (const auto why = RunnerOutput::WriteFile(*o.writeListing, listing)) {
            return fail(*why);
        }
    }
    if (stopped) return *stopped;
    return host.errorShown ? kErrorBox : kOk;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    RunnerOptions::Options o;
    int status = kOk;
    if (const auto why = RunnerOptions::Parse(args, o)) {
        status = fail(*why);
    } else if (o.help) {
        RunnerOutput::OutRaw(RunnerOptions::HelpText());
    } else if (o.version) {
        Out("orvane-t3k-run " T3K_VERSION);
    } else {
        status = run(o);
    }
    // Output a script cannot read is a failure, whatever the run did.
    if (const auto why = RunnerOutput::Finish()) return fail(*why);
    return status;
}
