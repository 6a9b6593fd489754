/*
 * Copies each slice of the frame at full height into a transparent picture, stretching it where
 * its source and destination widths differ.
 */
#include "face/bezel_picture.h"

#include "face/display_cells.h"
#include "face/face_geometry.h"

#include <QPainter>

namespace BezelPicture {

QImage composed(const QImage& frame, int64_t digits) {
    namespace FG = FaceGeometry;
    QImage out(static_cast<int>(FG::kFaceW), static_cast<int>(FG::kBezelH),
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so whatever the slices leave uncovered must be cleared.
    out.fill(Qt::transparent);
    QPainter p(&out);
    const int h = static_cast<int>(FG::kBezelH);
    for (const DisplayCells::Slice& s : DisplayCells::bezelSlices(digits))
        p.drawImage(QRect(static_cast<int>(s.dstX), 0, static_cast<int>(s.dstW), h), frame,
                    QRect(static_cast<int>(s.srcX), 0, static_cast<int>(s.srcW), h));
    return out;
}

} // namespace BezelPicture
