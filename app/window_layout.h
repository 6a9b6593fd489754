#pragma once
// The main window's geometry as plain arithmetic: where the face, the paper tape and the memory viewer go
// for a scale and the two panel switches, the scale a window drag gives, and the centred and largest
// placements of the View menu. The sizes are content sizes (the menu bar is not part of them) but for the
// whole window's fit to the work area, which counts the frame and the menu bar as its chrome.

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
/// The bounds of the window's content that the user can drag to.
inline constexpr int kMinContentW = 600;
inline constexpr int kMinContentH = 338;
inline constexpr int kMaxContentW = 4800;
inline constexpr int kMaxContentH = 2700;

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

/// What the whole window adds to its content, across and down: the window manager's frame and the menu
/// bar.
struct Chrome {
    int w = 0, h = 0;
};

/// The largest scale at which the whole window (the face, the shown panels and the chrome) fits the work
/// area, and the content its maximum size. Not held to the drag range; below 0.25 on a very small area.
double fittingScale(const Rect& workArea, Chrome chrome, bool tape, bool viewer);

/// The frame (the whole window) moved as little as puts it inside the work area; one larger than the area
/// goes to the area's left or top edge.
Rect placedInside(const Rect& workArea, const Rect& frame);

} // namespace WindowLayout
