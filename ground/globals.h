#pragma once
// Application-wide variables shared by every subsystem.

#include "ground/settings.h"
#include "ground/state.h"

#include <cstdint>
#include <string>

namespace Global_Variables {

inline const std::string appName = "Orvane-T3K";

// The angle mode and the pending error, by the names the code uses: the angle mode is a setting the keys
// change (Settings_Vars::KeyModes), the pending error part of the run state (Calculator::RunState).
inline constinit auto& angMode = Settings_Vars::theSettings.keys.angMode;
inline constinit auto& bError = Calculator::theRun.bError;
inline constinit auto& errMsg = Calculator::theRun.errMsg;
inline constinit auto& errTitle = Calculator::theRun.errTitle;
// Tape printing, the OFF key and the key release the core waits for.
inline constinit auto& bPrint = Calculator::theRun.bPrint;
inline constinit auto& bOFF = Calculator::theRun.bOFF;
inline constinit auto& buUpEvent = Calculator::theRun.buUpEvent;

// The panels shown, which the settings file carries (Settings_Vars::Panels).
inline constinit auto& bWinMem = Settings_Vars::theSettings.panels.bWinMem;
inline constinit auto& bWinTape = Settings_Vars::theSettings.panels.bWinTape;
// The window's scale, which the settings file carries too. Not a setting: the settings' factory values
// leave it as it is, and only a reset of the whole calculator puts back the scale before the settings file
// is read. (The scale is window state that the core only stores.)
inline constexpr double kStartScale = 0.3;
inline double scrScale = kStartScale;

/// Sets the pending error with its two lines.
inline void SetError(std::string title, std::string msg) {
    bError = true;
    errTitle = std::move(title);
    errMsg = std::move(msg);
}

} // namespace Global_Variables
