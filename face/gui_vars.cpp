#include "face/gui_vars.h"

#include <algorithm>

namespace Gui_Vars {

namespace {
// A colour channel from a scaled value; a brightness outside 0 to 9 saturates instead of wrapping.
uint8_t channel(double v) {
    constexpr double kMaxChannel = 255.0;
    return static_cast<uint8_t>(std::clamp(v, 0.0, kMaxChannel));
}
} // namespace

Rgb DisplayColor(int64_t brightness) {
    const double x = 0.5 * static_cast<double>(brightness) / 9.0 + 0.5;
    return Rgb{channel(210.0 * x), channel(230.0 * x), channel(180.0 * x)};
}

void resetLooks() {
    colorBkgnd = kStartBkgnd;
    colorDsp = kStartDsp;
    colorFrm = kStartFrm;
}

} // namespace Gui_Vars
