#pragma once
// What only the Qt layers keep of the application's state: the data folder, the help page and the
// colours of the face and the panels. The core never reads them (the window and panel switches and the
// scale stay in the core: the settings file carries them).

#include <cstdint>
#include <string>

namespace Gui_Vars {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours before the settings file is read; resetLooks restores them.
inline constexpr Rgb kStartBkgnd{70, 70, 70};
inline constexpr Rgb kStartDsp{210, 230, 180};
inline constexpr Rgb kStartFrm{150, 150, 150};

inline std::string AppFolder; // the data folder, found or created at start-up
inline std::string appWebPage = "https://orvane-t3k.example/help";
inline Rgb colorBkgnd = kStartBkgnd;
inline Rgb colorDsp = kStartDsp;
inline Rgb colorFrm = kStartFrm;

/// The display colour for a brightness of 0 to 9 (9 gives RGB 210, 230, 180).
Rgb DisplayColor(int64_t brightness);

/// The colours as before the settings file was read.
void resetLooks();

} // namespace Gui_Vars
