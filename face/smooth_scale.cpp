#include "face/smooth_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SmoothScale {

AxisMap::AxisMap(int sourceLength, int destinationLength) : sourceLength_(sourceLength) {
    const double r = static_cast<double>(sourceLength) / destinationLength;
    first_.reserve(static_cast<size_t>(destinationLength));
    offset_.reserve(static_cast<size_t>(destinationLength) + 1);
    std::vector<double> shares;
    for (int d = 0; d < destinationLength; ++d) {
        shares.clear();
        if (destinationLength <= sourceLength) {
            // Shrinking: each source pixel by the share of it that the destination pixel covers.
            const double a = d * r, b = std::min<double>((d + 1) * r, sourceLength);
            const int s0 = static_cast<int>(std::floor(a));
            first_.push_back(s0);
            for (int s = s0; s < b; ++s)
                shares.push_back((std::min<double>(b, s + 1) - std::max<double>(a, s)) / r);
        } else {
            // Growing: between the two source pixels whose centres lie either side of this pixel's centre.
            const double p = std::max(0.0, (d + 0.5) * r - 0.5);
            const int s0 = std::min(static_cast<int>(std::floor(p)), sourceLength - 1);
            first_.push_back(s0);
            shares.push_back(1.0 - (p - s0));
            if (s0 + 1 < sourceLength) shares.push_back(p - s0);
        }
        // Whole units that sum to kOne exactly: the largest share takes what the rounding left over.
        int sum = 0;
        size_t largest = 0;
        for (size_t i = 0; i < shares.size(); ++i) {
            weights_.push_back(static_cast<int>(std::lround(shares[i] * kOne)));
            sum += weights_.back();
            if (shares[i] > shares[largest]) largest = i;
        }
        weights_[weights_.size() - shares.size() + largest] += kOne - sum;
        offset_.push_back(static_cast<int>(weights_.size()));
    }
}

std::pair<int, int> AxisMap::reading(int s0, int s1) const {
    int from = size(), to = 0;
    for (int d = 0; d < size(); ++d)
        if (first(d) < s1 && end(d) > s0) {
            from = std::min(from, d);
            to = d + 1;
        }
    return from < to ? std::pair{from, to} : std::pair{0, 0};
}

namespace {

QRgb laidOver(QRgb p, const uint32_t (&bg)[4]) {
    const uint32_t keep = 255 - (p >> 24);
    QRgb out = 0xff000000;
    for (int c = 0; c < 3; ++c)
        out |= std::min(((p >> (8 * c)) & 0xff) + (bg[c] * keep + 127) / 255, 255u) << (8 * c);
    return out;
}

} // namespace

QImage over(const QImage& image, QRgb background) {
    const uint32_t bg[4] = {background & 0xff, (background >> 8) & 0xff, (background >> 16) & 0xff, 255};
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio());
    // Most of a picture laid over a colour is opaque or wholly clear: such a pixel is itself, or the
    // background, without the blend.
    const QRgb clear = laidOver(0, bg);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = from[x];
            to[x] = p >= 0xff000000u ? p : p == 0 ? clear : laidOver(p, bg);
        }
    }
    return out;
}

// On x86-64 a second copy for processors with AVX2, chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__)
#define T3K_WIDE_CLONES __attribute__((target_clones("default", "avx2")))
#else
#define T3K_WIDE_CLONES
#endif

T3K_WIDE_CLONES void scaleColumns(const QImage& source, const AxisMap& xs, const AxisMap& ys, QImage& out,
                                  int x0, int x1, QRgb background) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, xs.size());
    if (x0 >= x1) return;
    constexpr int kShift = AxisMap::kShift;
    // The rows' sums keep 8 bits of fraction, so that the columns' sums of them stay within 32 bits.
    constexpr int kRowShift = kShift - 8;
    constexpr uint32_t kHalf = 1u << (kShift + 8 - 1);
    const int sFrom = xs.first(x0), sTo = xs.end(x1 - 1);
    const uint32_t bg[4] = {background & 0xff, (background >> 8) & 0xff, (background >> 16) & 0xff,
                            background >> 24};
    std::vector<uint32_t> row(static_cast<size_t>(sTo - sFrom) * 4);
    const int rows = std::min(ys.size(), out.height());
    for (int y = 0; y < rows; ++y) {
        // The source rows this row reads, blended column by column over the columns the range needs.
        std::fill(row.begin(), row.end(), 0u);
        const int* wy = ys.weights(y);
        for (int j = 0; j < ys.count(y); ++j) {
            // Byte by byte: each channel of a pixel is one byte of it, in the order the row keeps them.
            const uchar* line = source.constScanLine(ys.first(y) + j) + static_cast<size_t>(sFrom) * 4;
            const auto w = static_cast<uint32_t>(wy[j]);
            uint32_t* acc = row.data();
            const size_t n = row.size();
            for (size_t i = 0; i < n; ++i)
                acc[i] += w * line[i];
        }
        for (uint32_t& v : row)
            v >>= kRowShift;
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            uint32_t v[4] = {kHalf, kHalf, kHalf, kHalf};
            const int* wx = xs.weights(x);
            const uint32_t* acc = row.data() + static_cast<size_t>(xs.first(x) - sFrom) * 4;
            for (int i = 0; i < xs.count(x); ++i, acc += 4) {
                const auto w = static_cast<uint32_t>(wx[i]);
                v[0] += w * acc[0];
                v[1] += w * acc[1];
                v[2] += w * acc[2];
                v[3] += w * acc[3];
            }
            uchar channel[4];
            for (int c = 0; c < 4; ++c)
                channel[c] = static_cast<uchar>(std::min(v[c] >> (kShift + 8), 255u));
            QRgb p;
            std::memcpy(&p, channel, sizeof p);
            dst[x] = background ? laidOver(p, bg) : p;
        }
    }
}

QImage scaled(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty()) return {};
    if (image.size() == size) return image;
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    scaleColumns(source, AxisMap(source.width(), size.width()), AxisMap(source.height(), size.height()), out,
                 0, size.width());
    return out;
}

} // namespace SmoothScale
