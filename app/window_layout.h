#pragma once
// The main window's geometry as plain arithmetic: where the face, the paper tape and the memory viewer go
// for a scale and the two panel switches, the scale a window drag gives, and the centred and largest
// placements of the View menu. All sizes are content sizes (the menu bar is not part of them).

#include "face/face_geometry.h"

#include <optional>

namespace WindowLayout {

/// A rectangle in the window's content coordinates: left, top, width, height.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

/// The face's design size, which a scale of 1 shows pixel for pixel.
inline constexpr int kDesignW = static_cast<int>(FaceGeometry::kFaceW);
inline constexpr int kDesignH = static_cast<int>(FaceGeometry::kFaceH);
/// The paper tape keeps this width and the memory viewer this height at every scale.
inline constexpr int kTapeW = 250;
inline constexpr int kViewerH = 300;
/// The face is never laid out smaller than this.
inline constexpr int kMinFaceW = 600;
inline constexpr int kMinFaceH = 340;
/// The range the opening and a window drag hold the scale to.
inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 1.0;
/// The face's own aspect ratio, 2400 / 1400.
inline constexpr double kAspect = 12.0 / 7.0;
/// The height Maximum Size keeps free for the memory viewer (a little more than the viewer itself).
inline constexpr int kMaxSizeViewerRoom = 320;

/// The design rectangles the panels are embedded at before the first layout.
inline constexpr Rect kFaceDesign{0, 0, kDesignW, kDesignH};
inline constexpr Rect kTapeDesign{kDesignW, 0, kTapeW, kDesignH};
inline constexpr Rect kViewerDesign{0, kDesignH, 850, kViewerH};

/// Where everything goes: the face always; a panel only when it is shown (a hidden one is not moved).
struct Layout {
    Rect face;
    std::optional<Rect> tape;
    std::optional<Rect> viewer;
    int width = 0;
    int height = 0;
    bool operator==(const Layout&) const = default;
};

/// The scale held to 0.25..1.0.
double clampScale(double scale);

/// The layout for a scale (used as it is, not clamped) and the two switches.
Layout layoutFor(double scale, bool tape, bool viewer);

/// The scale a window dragged to a content size of w by h gives, held to 0.25..1.0. It is taken from the
/// face's part of the window (without the tape's width and the viewer's height while they are shown), so
/// that the layout it leads to gives back the size the user dragged to instead of jumping.
double scaleForDrag(int w, int h, bool tape, bool viewer);

/// The left and top that centre a window of w by h in the work area, each cut toward zero.
Rect centred(const Rect& workArea, int w, int h);

/// The largest scale at which the face and the shown panels fit the work area (not clamped).
double maximumScale(const Rect& workArea, bool tape, bool viewer);

} // namespace WindowLayout
