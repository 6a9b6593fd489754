#pragma once
// Application-wide variables shared by every subsystem.

#include <cstdint>
#include <string>

namespace Global_Variables {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours and window scale before the settings file is read; a reset of the whole calculator
// restores them.
inline constexpr Rgb kStartBkgnd{70, 70, 70};
inline constexpr Rgb kStartDsp{210, 230, 180};
inline constexpr Rgb kStartFrm{150, 150, 150};
inline constexpr double kStartScale = 0.3;

inline std::string angMode = "DEG";
inline std::string AppFolder; // the data folder, found or created at start-up
inline const std::string appName = "Orvane-T3K";
inline std::string appWebPage = "https://orvane-t3k.example/help";
inline bool bError = false;
inline bool bOFF = false;
inline bool bPrint = false;
inline bool buUpEvent = false;
inline bool bWinMem = false;
inline bool bWinTape = false;
inline Rgb colorBkgnd = kStartBkgnd;
inline Rgb colorDsp = kStartDsp;
inline Rgb colorFrm = kStartFrm;
inline std::string errMsg;
inline std::string errTitle;
inline double scrScale = kStartScale;

/// The display colour for a brightness of 0 to 9 (9 gives RGB 210, 230, 180).
Rgb DisplayColor(int64_t brightness);

/// Sets the pending error with its two lines.
inline void SetError(std::string title, std::string msg) {
    bError = true;
    errTitle = std::move(title);
    errMsg = std::move(msg);
}

} // namespace Global_Variables
