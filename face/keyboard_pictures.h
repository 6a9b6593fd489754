#pragma once
// Which keyboard picture the keyboard canvas and the key controls show, from the highlight setting, the
// pending key sequence and USER mode.

#include <string_view>

namespace KeyboardPictures {

/// The six keyboard pictures: Kx, N(ormal) or U(SER), x, N(o highlight), F or G highlighted.
enum class Picture { KxNxN, KxUxN, KxNxF, KxUxF, KxNxG, KxUxG };

/// The picture's name (its file name without ".png").
std::string_view name(Picture p);

struct Choice {
    Picture canvas; ///< what the keyboard canvas draws
    Picture keys;   ///< what every key control cuts its rectangle from
    bool operator==(const Choice&) const = default;
};

/// The pictures for a state. Only a pending sequence of exactly "42" (f) or "43" (g) highlights, and only
/// while highlighting is on. The canvas never shows a g picture and the keys never show KxUxF.
Choice choose(bool highlight, std::string_view lastFn, bool user);

/// The pictures for the calculator's state as it stands (bHilight, LastFn, bUser).
Choice current();

} // namespace KeyboardPictures
