#include "app/window_layout.h"

#include <algorithm>

namespace WindowLayout {

namespace {
int truncated(double v) {
    return static_cast<int>(v);
}
} // namespace

double clampScale(double scale) {
    return std::max(kMinScale, std::min(kMaxScale, scale));
}

Layout layoutFor(double scale, bool tape, bool viewer) {
    const int w = truncated(std::max(double(kMinFaceW), kDesignW * scale));
    const int h = truncated(std::max(double(kMinFaceH), kDesignH * scale));
    Layout out;
    out.face = {0, 0, w, h};
    out.width = w;
    out.height = h;
    // At the smallest face the viewer runs under the tape across the whole window and the tape stops at
    // the face's bottom edge; at any larger face the tape runs down the whole right side.
    const bool wide = w > kMinFaceW;
    if (tape && viewer) {
        out.width = w + kTapeW;
        out.height = h + kViewerH;
        out.tape = Rect{w, 0, kTapeW, wide ? h + kViewerH : h};
        out.viewer = Rect{0, h, wide ? w : w + kTapeW, kViewerH};
    } else if (tape) {
        out.width = w + kTapeW;
        out.tape = Rect{w, 0, kTapeW, h};
    } else if (viewer) {
        out.height = h + kViewerH;
        out.viewer = Rect{0, h, w, kViewerH};
    }
    return out;
}

double scaleForDrag(int w, int h, bool tape, bool viewer) {
    const double faceW = tape ? w - kTapeW : w;
    const double faceH = viewer ? h - kViewerH : h;
    if (faceW <= 0 || faceH <= 0) return kMinScale;
    const double scale = faceW / faceH < kAspect ? faceW / kDesignW : faceH / kDesignH;
    return clampScale(scale);
}

Rect centred(const Rect& workArea, int w, int h) {
    const int left = truncated((workArea.w - w) / 2.0 + workArea.x);
    const int top = truncated((workArea.h - h) / 2.0 + workArea.y);
    return {left, top, w, h};
}

double fittingScale(const Rect& workArea, Chrome chrome, bool tape, bool viewer) {
    const int panelsW = tape ? kTapeW : 0;
    const int panelsH = viewer ? kViewerH : 0;
    const double faceW = std::min(workArea.w - chrome.w, kMaxContentW) - panelsW;
    const double faceH = std::min(workArea.h - chrome.h, kMaxContentH) - panelsH;
    // The layout cuts the face's size toward zero, so the face of this scale never exceeds the room.
    return std::min(faceW / kDesignW, faceH / kDesignH);
}

Rect placedInside(const Rect& workArea, const Rect& frame) {
    const auto inside = [](int at, int size, int areaAt, int areaSize) {
        return std::max(areaAt, std::min(at, areaAt + areaSize - size));
    };
    return {inside(frame.x, frame.w, workArea.x, workArea.w),
            inside(frame.y, frame.h, workArea.y, workArea.h), frame.w, frame.h};
}

} // namespace WindowLayout
