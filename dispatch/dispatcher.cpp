#include "dispatch/dispatcher.h"

#include "dispatch/key_table.h"
#include "dispatch/undo_history.h"
#include "engine/branching.h"
#include "engine/display.h"
#include "engine/entry.h"
#include "engine/executor.h"
#include "engine/face_services.h"
#include "engine/listing.h"
#include "engine/program.h"
#include "engine/run_controller.h"
#include "engine/stack.h"
#include "functions/f/labels_clears.h"
#include "functions/g/program_control.h"
#include "ground/globals.h"
#include "ground/key_codes.h"
#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace KeyDispatcher {

namespace {

namespace C = Calculator;
namespace GV = Global_Variables;

constexpr int64_t kPressClick = 0;
constexpr int64_t kReleaseClick = 1;
constexpr int64_t kErrorSound = -1;
constexpr int kOnKey = Keys::kOn;
constexpr int kOverflowFlag = 9;
constexpr size_t kIndexRow = 0, kIndexCol = 1; // the matrix index registers R0 and R1
constexpr std::string_view kIndirectCode = Keys::kIndirectText;

// The keys as the dispatcher holds them; a fresh start has none pressed.
struct Keys {
    // What the face draws of each key; the face itself keeps no state of its own.
    std::array<bool, kKeyCount> down{};
    // Releases that arrived while SOLVE or integration ran; carried out once it has ended.
    std::array<bool, kKeyCount> deferredRelease{};
};
Keys keys;

void speak(std::string_view text) {
    if (Settings_Vars::bSpeak && !text.empty()) Ports::host().speak(text);
}

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

// A number as plain text: a whole number as its digits ("-" first when negative), any other number as
// its shortest exact text.
std::string plainNumber(double v) {
    constexpr double kWholeDigitsLimit = 1e21; // beyond it the digits of a whole number get unwieldy
    constexpr size_t kTextMax = 32;            // room for any of the two forms
    if (v == 0) v = 0;                         // no "-0"
    char buf[kTextMax];
    const bool whole = std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < kWholeDigitsLimit;
    const auto res = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0)
                           : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string positionText(const C::RegStruct& row, const C::RegStruct& col) {
    return plainNumber(row.re) + "," + plainNumber(col.re);
}

// The step code of a completed row: the argument in place of the mark, "U|" first for USER mode forms.
std::string stepCode(const Row& r) {
    std::string code(r.text);
    if (const size_t at = code.find(kArgumentMark); at != std::string::npos)
        code.replace(at, kArgumentMark.size(), C::parVal);
    if ((r.flags & kUserForm) && C::bUser) code.insert(0, "U|");
    return code;
}

void holdDisplay(std::string_view text) {
    Ports::host().dspNumber(text);
    GV::buUpEvent = true;
}

// The pending error as it stood before a label key, which must not be lost to the key's own handler.
struct SavedError {
    bool pending = GV::bError;
    std::string title = GV::errTitle;
    std::string msg = GV::errMsg;
    void restore() const {
        if (!pending) return;
        GV::bError = true;
        GV::errTitle = title;
        GV::errMsg = msg;
    }
};

// The element rows: speaks and holds the element the handler is about to address (before a USER access
// advances the index registers), and returns the handler to call.
Handler showElement(const KeyBranch& b, const Row& r) {
    const bool fromYX = r.flags & (kElemYX | kIndirectYX);
    const std::string pos = fromYX ? positionText(C::Stk[C::kY], C::Stk[C::kX])
                                   : positionText(C::Regs[kIndexRow], C::Regs[kIndexCol]);
    const bool user = (r.flags & kUserForm) && C::bUser;
    if (r.flags & kIndirect) {
        speak(r.spoken);
        // (i) with a number in I addresses a register: no element to show, and the plain handler.
        if (!C::IdxReg.isMatrix()) return r.run;
        const std::string letter(1, C::IdxReg.letter());
        speak("Matrix " + letter + " " + pos);
        holdDisplay(letter + " " + pos);
    } else {
        speak(std::string(r.spokenRun) + pos);
        const std::string head =
            (r.flags & kIndirectYX) ? std::string(kIndirectCode) : std::string(1, b.letter);
        holdDisplay(head + " " + pos);
    }
    return user ? r.userRun : r.run;
}

void completeInRunMode(const KeyBranch& b, const Row& r) {
    if ((r.flags & kDropsPending) && !isMarker(C::LastFn)) C::LastFn.clear();
    Handler run = r.run;
    if (r.flags & (kElemR01 | kElemYX | kIndirect | kIndirectYX))
        run = showElement(b, r);
    else
        speak(r.spoken);
    if (!(r.flags & (kRunStart | kFreshReturn))) return run();

    const SavedError before;
    // The handler's own outcome decides below; an older error comes back after it.
    GV::bError = false;
    // A program called from the keyboard returns to the top, so its RTN ends the run instead of
    // returning into whatever program a stopped run left half done.
    const bool fresh = r.flags & kFreshReturn;
    std::vector<int64_t> leftReturns;
    if (fresh) leftReturns.swap(C::GsbRtn);
    run();
    if (fresh) {
        if (GV::bError)
            C::GsbRtn.swap(leftReturns); // nothing was called: a stopped run keeps its returns for R/S
        else if (C::GsbRtn.size() == 1)
            C::GsbRtn[0] = 0;
    }
    // An error a stopped run left pending is still shown, and no run starts over it.
    before.restore();
    if ((r.flags & kRunStart) && !GV::bError) RunController::PrgStart();
}

void setArgument(const Row& r, std::string_view digit) {
    if (r.flags & kArgReplace) {
        C::parVal.assign(digit);
    } else if (r.flags & kArgAppend) {
        // Only a pending point belongs to a register or label argument; anything else in parVal is left
        // over from a sequence that was abandoned.
        C::parVal = (C::parVal == "." ? std::string(".") : std::string()).append(digit);
    }
}

void lineDigit(std::string_view digit) {
    if (C::parVal.empty()) {
        C::parVal.assign(digit);
        C::lblSeq = "GTO " + C::parVal + "__";
    } else if (C::parVal.size() == 1) {
        C::parVal.append(digit);
        C::lblSeq = "GTO " + C::parVal + "_";
    } else {
        C::parVal.append(digit);
        C::GotoLine();
    }
}

void stepForward() {
    C::DisplayPrg();
    if (C::PrgLst[static_cast<size_t>(C::prgLine)].empty()) C::prgLine = 0;
    if (!C::bPrgMode) Ports::host().dspNumber(C::dspLine);
    GV::buUpEvent = true;
    C::LastFn = "SST";
}

void onOffOrQuit() {
    C::bFlag[kOverflowFlag] = false;
    if (Settings_Vars::bOnKeyQuit) {
        speak("Exit");
        Ports::host().quit();
        return;
    }
    GV::bOFF = !GV::bOFF;
    speak(GV::bOFF ? "OFF" : "ON");
    C::EndOfEditing();
    // Rebuilding the display of an X of 1E+100 or more sets the overflow flag again; ON ends the blink.
    C::bFlag[kOverflowFlag] = false;
    Ports::host().showMenus(!GV::bOFF);
}

void openWindow(int index, bool help) {
    C::EndOfEditing();
    keys.down[static_cast<size_t>(index)] = false;
    Ports::host().drawKey(index, false);
    Ports::host().refreshFace();
    if (help)
        Ports::host().openHelpPage();
    else
        Ports::host().openSettings();
}

void carryOutSpecial(const KeyBranch& b, const Row& r, int index) {
    switch (r.special) {
    case Special::None: break;
    case Special::NumberEntry:
        if (C::bPrgMode)
            C::PrgCodeEntry(b.codeText);
        else
            C::Key0_9(b.codeText);
        break;
    case Special::LineDigit: lineDigit(b.codeText); break;
    case Special::User:
        C::bUser = !C::bUser;
        speak("User mode " + onOff(C::bUser));
        C::EndOfEditing();
        if (GV::bPrint)
            TapeContainer::PrintKey("[ USER ]\u2192" + onOff(C::bUser),
                                    Global_Methods::DspReg(C::Stk[C::kX]));
        Ports::host().repaintKeyboard();
        break;
    case Special::ProgramMode:
        C::Key4331();
        speak("Program Mode " + onOff(C::bPrgMode));
        break;
    case Special::RunStop:
        if (C::bPrgMode) {
            speak("Program Stop");
            C::PrgCodeEntry(r.text);
        } else {
            speak("Program Run");
            RunController::StartFromKey();
            if (GV::bPrint) TapeContainer::PrintKey("RUN\u2192", "");
        }
        break;
    case Special::ClearPrefix:
        speak(r.spoken);
        if (C::bPrgMode) {
            C::LastFn.clear();
        } else {
            C::Key4235();
            holdDisplay(C::dspLine);
        }
        break;
    case Special::StepForward:
        speak(r.spoken);
        stepForward();
        break;
    case Special::Help:
        speak(r.spoken);
        openWindow(index, true);
        break;
    case Special::SettingsOpen:
        speak(r.spoken);
        openWindow(index, false);
        break;
    case Special::OnOff: onOffOrQuit(); break;
    case Special::CancelSequence:
        speak(r.spoken);
        C::LastFn.clear();
        C::parVal.clear();
        break;
    }
}

// Carries out a key's row; true when the press opened a window that may swallow the key's release.
bool carryOut(const KeyBranch& b, const Row& r, int index) {
    if (r.act != Act::Complete) UndoHistory::keyRow(b, r, {});
    switch (r.act) {
    case Act::Record:
        speak(r.spoken);
        C::LastFn.assign(r.text);
        C::lblSeq.assign(r.prompt);
        if (r.flags & kClearArg) C::parVal.clear();
        break;
    case Act::Keep: speak(r.spoken); break;
    case Act::ExtendDot:
        speak(r.spoken);
        C::parVal = ".";
        C::lblSeq.assign(r.prompt);
        break;
    case Act::Complete:
        setArgument(r, b.codeText);
        if (C::bPrgMode) {
            speak(r.spoken);
            const std::string code = stepCode(r);
            UndoHistory::keyRow(b, r, code);
            C::PrgCodeEntry(code);
        } else {
            if (UndoHistory::recording()) UndoHistory::keyRow(b, r, stepCode(r));
            completeInRunMode(b, r);
            return r.flags & kOpensWindow;
        }
        break;
    case Act::Direct:
        speak(r.spoken);
        r.run();
        if (r.flags & kHeld) holdDisplay(C::dspLine);
        break;
    case Act::Special: carryOutSpecial(b, r, index); return r.flags & kOpensWindow;
    }
    return false;
}

bool validIndex(int index) {
    return index >= 0 && index < kKeyCount;
}

void release(int index) {
    Ports::Host& host = Ports::host();
    keys.down[static_cast<size_t>(index)] = false;
    host.drawKey(index, false);
    if (GV::buUpEvent) {
        Global_Methods::PlaySound(kReleaseClick);
        GV::buUpEvent = false;
        if (C::bPrgMode) {
            if (C::LastFn == "SST") {
                ++C::prgLine;
                C::LastFn.clear();
            }
            C::KeepLineInProgram();
            C::DisplayPrg();
            if (GV::bPrint)
                TapeContainer::PrintKey(C::PrgToKeySeq(C::PrgLst[static_cast<size_t>(C::prgLine)]),
                                        C::dspLine);
        } else {
            if (C::LastFn == "SST") {
                C::LastFn.clear();
                C::ExecuteCommand();
            }
            C::DisplayX();
        }
    }
    // A skip from the keyboard (a test, ISG, a USER access that wraps) or a step run by SST past the last
    // line goes to the top, as SST does; a running program finds its own end.
    if (!C::bPrgRun) C::KeepLineInProgram();
    host.refreshFace();
    host.repaintKeyboard();
    if (GV::bError) Global_Methods::ShowErrorMessage();
    UndoHistory::keyReleased();
}

// Releases that waited for SOLVE or integration to end.
void flushDeferredReleases() {
    if (C::bBusy) return;
    for (int i = 0; i < kKeyCount; ++i) {
        if (!keys.deferredRelease[static_cast<size_t>(i)]) continue;
        keys.deferredRelease[static_cast<size_t>(i)] = false;
        release(i);
    }
}

} // namespace

void kbdDown(int index) {
    if (!validIndex(index)) {
        Global_Methods::PlaySound(kErrorSound);
        return;
    }
    // SOLVE or integration from the keyboard lets events in while it evaluates: a key then only asks it
    // to stop, and the evaluation ends at its next check.
    if (C::bBusy) {
        Ports::host().requestAbort();
        return;
    }
    if (C::bPrgRun) {
        C::bPrgRun = false;
        return;
    }
    const int code = keyCodeOf(index);
    UndoHistory::keyPressed(code);
    Global_Methods::PlaySound(kPressClick);
    C::lblSeq.clear();
    if (GV::bOFF && code != kOnKey) return;
    keys.down[static_cast<size_t>(index)] = true;
    Ports::host().drawKey(index, true);
    bool openedWindow = false;
    if (const KeyBranch* b = branchFor(code)) {
        if (!b->argument.empty()) C::parVal.assign(b->argument);
        speak(b->preSpoken);
        openedWindow = carryOut(*b, selectRow(*b), index);
    }
    Ports::host().repaintKeyboard();
    // A window opened by the press may keep its release from ever arriving; a later one does no harm.
    if (openedWindow && !C::bBusy) release(index);
    flushDeferredReleases();
}

void kbdUp(int index) {
    if (!validIndex(index)) {
        Global_Methods::PlaySound(kErrorSound);
        return;
    }
    if (C::bBusy) {
        keys.deferredRelease[static_cast<size_t>(index)] = true;
        return;
    }
    release(index);
    flushDeferredReleases();
}

bool isKeyDown(int index) {
    return validIndex(index) && keys.down[static_cast<size_t>(index)];
}

void resetKeys() {
    keys = {};
}

} // namespace KeyDispatcher
