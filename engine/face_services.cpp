/*
 * Passes sounds, tape rows and the pending error on to the host port, applying the user's sound,
 * speech and printing settings first.
 */
#include "engine/face_services.h"

#include "engine/stack.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "ground/settings.h"

namespace Global_Methods {

void PlaySound(int64_t n) {
    namespace S = Settings_Vars;
    if (n == 0 || n == 1) {
        if (S::bClickSnd) Ports::host().playSound(n, S::iClickVol);
    } else if (n >= 2 && n <= 6) {
        if (S::bEffSnd) Ports::host().playSound(n, S::iEffVol);
    } else {
        Ports::host().playSound(n, S::iEffVol);
    }
}

void ShowErrorMessage() {
    namespace GV = Global_Variables;
    Calculator::EndOfEditing();
    // PrintKey does not test bPrint itself, so the test is made here; each row also asks for its
    // own tape sound.
    if (GV::bPrint) {
        TapeContainer::PrintKey(GV::errTitle, "");
        TapeContainer::PrintKey(GV::errMsg, "");
    }
    // Speech says what the box shows, both lines as one text.
    if (Settings_Vars::bSpeak) Ports::host().speak(GV::errTitle + "\n" + GV::errMsg);
    Ports::host().errorBox(GV::errTitle, GV::errMsg);
    // bError stays set until errorBox returns, so code run before then still sees the error
    // pending.
    GV::bError = false;
}

} // namespace Global_Methods

namespace TapeContainer {

void PrintKey(std::string_view keys, std::string_view display) {
    constexpr int64_t kTapeSound = 6;
    Global_Methods::PlaySound(kTapeSound);
    Ports::host().printKey(keys, display);
}

} // namespace TapeContainer
