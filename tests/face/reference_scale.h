#pragma once
// The face's smooth scaling worked out the plain way, one destination pixel and one channel at a time, from
// the same axis maps and in the same integer steps: every source column read is the rows' weighted sum cut
// to 8 bits of fraction, the columns' weighted sum of those is rounded to a byte, and the pixel is laid over
// the background colour (unless that is 0) by x / 255 rounded. What the fast scaling must give byte for byte.

#include "face/smooth_scale.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace FaceTestSupport {

inline QRgb referencePixel(const QImage& source, const SmoothScale::AxisMap& xs,
                           const SmoothScale::AxisMap& ys, int x, int y, QRgb background) {
    constexpr int kShift = SmoothScale::AxisMap::kShift;
    uchar channel[4];
    for (int c = 0; c < 4; ++c) {
        uint32_t v = 1u << (kShift + 8 - 1);
        for (int i = 0; i < xs.count(x); ++i) {
            uint32_t column = 0;
            for (int j = 0; j < ys.count(y); ++j)
                column += static_cast<uint32_t>(ys.weights(y)[j]) *
                          source.constScanLine(ys.first(y) + j)[(xs.first(x) + i) * 4 + c];
            v += static_cast<uint32_t>(xs.weights(x)[i]) * (column >> (kShift - 8));
        }
        channel[c] = static_cast<uchar>(std::min(v >> (kShift + 8), 255u));
    }
    QRgb p;
    std::memcpy(&p, channel, sizeof p);
    if (!background) return p;
    const uint32_t keep = 255 - qAlpha(p);
    QRgb out = 0xff000000;
    for (int shift : {0, 8, 16}) {
        const uint32_t under = (((background >> shift) & 0xff) * keep + 127) / 255;
        out |= std::min(((p >> shift) & 0xff) + under, 255u) << shift;
    }
    return out;
}

/// `source` (premultiplied) scaled to `size` the plain way, laid over `background` unless it is 0: an opaque
/// picture (Format_RGB32) then, else a premultiplied one.
inline QImage referenceScaled(const QImage& source, QSize size, QRgb background) {
    const SmoothScale::AxisMap xs(source.width(), size.width()), ys(source.height(), size.height());
    QImage out(size, background ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(y))[x] = referencePixel(source, xs, ys, x, y, background);
    return out;
}

} // namespace FaceTestSupport
