#pragma once
// Application-wide variables shared by every subsystem.

#include "ground/settings.h"
#include "ground/state.h"

#include <cstdint>
#include <string>

namespace Global_Variables {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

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

// ---- Used by the Qt layers alone (to move there) ----------------------------------------------------------
// The colours and window scale before the settings file is read; a reset of the whole calculator
// restores them.
inline constexpr Rgb kStartBkgnd{70, 70, 70};
inline constexpr Rgb kStartDsp{210, 230, 180};
inline constexpr Rgb kStartFrm{150, 150, 150};
inline constexpr double kStartScale = 0.3;

inline std::string AppFolder; // the data folder, found or created at start-up
inline std::string appWebPage = "https://orvane-t3k.example/help";
inline bool bWinMem = false;
inline bool bWinTape = false;
inline Rgb colorBkgnd = kStartBkgnd;
inline Rgb colorDsp = kStartDsp;
inline Rgb colorFrm = kStartFrm;
inline double scrScale = kStartScale;
// ----------------------------------------------------------------------------------------------------------

/// The display colour for a brightness of 0 to 9 (9 gives RGB 210, 230, 180).
Rgb DisplayColor(int64_t brightness);

/// Sets the pending error with its two lines.
inline void SetError(std::string title, std::string msg) {
    bError = true;
    errTitle = std::move(title);
    errMsg = std::move(msg);
}

} // namespace Global_Variables
