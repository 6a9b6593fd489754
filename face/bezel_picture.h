#pragma once
// The bezel for a digit count, composed from the slices of its frame picture at the frame's full size.
// Shared by the face and the build-time program that makes its copy at the first scale, so that both
// compose the very same pixels.

#include <QImage>

#include <cstdint>

namespace BezelPicture {

/// The bezel for `digits` (held to the range the slices are made for), composed from `frame`.
QImage composed(const QImage& frame, int64_t digits);

} // namespace BezelPicture
