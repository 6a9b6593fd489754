/*
 * Derives both pictures from its three inputs and keeps no state, so a caller has to ask again
 * after the highlight setting, the pending sequence or USER mode changes.
 */
#include "face/keyboard_pictures.h"

#include "ground/key_codes.h"
#include "ground/settings.h"
#include "ground/state.h"

namespace KeyboardPictures {

std::string_view name(Picture p) {
    switch (p) {
    case Picture::KxNxN: return "KxNxN";
    case Picture::KxUxN: return "KxUxN";
    case Picture::KxNxF: return "KxNxF";
    case Picture::KxUxF: return "KxUxF";
    case Picture::KxNxG: return "KxNxG";
    case Picture::KxUxG: return "KxUxG";
    }
    return "KxNxN";
}

Choice choose(bool highlight, std::string_view lastFn, bool user) {
    const Picture plain = user ? Picture::KxUxN : Picture::KxNxN;
    if (highlight && lastFn == Keys::codeText(Keys::kF))
        return {user ? Picture::KxUxF : Picture::KxNxF, Picture::KxNxF};
    // The canvas stays plain here: in USER mode g gives KxUxN for the canvas and KxUxG for the
    // keys.
    if (highlight && lastFn == Keys::codeText(Keys::kG))
        return {plain, user ? Picture::KxUxG : Picture::KxNxG};
    return {plain, plain};
}

Choice current() {
    return choose(Settings_Vars::bHilight, Calculator::LastFn, Calculator::bUser);
}

} // namespace KeyboardPictures
