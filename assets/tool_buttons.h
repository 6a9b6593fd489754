#pragma once
// The paper tape's tool-button faces: a pill read as a left cap, a middle strip and a right cap.

#include <QColor>
#include <QImage>

namespace AssetGen {

/// Size of a tool-button face.
inline constexpr int buttonFaceSize = 60;

/// A pill face shaded from top to bottom; the middle strip (x 20..40) is the same in every column.
QImage renderToolButton(const QColor& top, const QColor& bottom);

} // namespace AssetGen
