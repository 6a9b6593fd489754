#pragma once
// Application-wide variables shared by every subsystem.

#include <cstdint>
#include <string>

namespace Global_Variables {

// The window scale before the settings file is read; a reset of the whole calculator restores it.
inline constexpr double kStartScale = 0.3;

inline std::string angMode = "DEG";
inline const std::string appName = "Orvane-T3K";
inline bool bError = false;
inline bool bOFF = false;
inline bool bPrint = false;
inline bool buUpEvent = false;
// The panel switches and the scale are the window's, but the settings file carries them.
inline bool bWinMem = false;
inline bool bWinTape = false;
inline std::string errMsg;
inline std::string errTitle;
inline double scrScale = kStartScale;

/// Sets the pending error with its two lines.
inline void SetError(std::string title, std::string msg) {
    bError = true;
    errTitle = std::move(title);
    errMsg = std::move(msg);
}

} // namespace Global_Variables
