#include "face/smooth_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace SmoothScale {

AxisMap::AxisMap(int sourceLength, int destinationLength) : sourceLength_(sourceLength) {
    const double r = static_cast<double>(sourceLength) / destinationLength;
    first_.reserve(static_cast<size_t>(destinationLength));
    count_.reserve(static_cast<size_t>(destinationLength));
    std::vector<int> units; // every pixel's weights one after the other, before they are padded to taps_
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
            units.push_back(static_cast<int>(std::lround(shares[i] * kOne)));
            sum += units.back();
            if (shares[i] > shares[largest]) largest = i;
        }
        units[units.size() - shares.size() + largest] += kOne - sum;
        count_.push_back(static_cast<int>(shares.size()));
        taps_ = std::max(taps_, count_.back());
    }
    weights_.assign(static_cast<size_t>(destinationLength) * static_cast<size_t>(taps_), 0);
    auto unit = units.begin();
    for (int d = 0; d < destinationLength; ++d)
        for (int i = 0; i < count(d); ++i)
            weights_[static_cast<size_t>(d) * static_cast<size_t>(taps_) + static_cast<size_t>(i)] = *unit++;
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

// A pixel's four channels, one a lane, in the order the picture keeps them in memory.
using Lanes = uint32_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(4)));

Lanes lanesOf(QRgb p) {
    Bytes b;
    std::memcpy(&b, &p, sizeof b);
    return __builtin_convertvector(b, Lanes);
}

// Each lane's low byte (every lane at most 255), gathered by one shuffle.
QRgb pixelOf(Lanes v) {
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    constexpr int k = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 3;
    Bytes16 bytes;
    std::memcpy(&bytes, &v, sizeof bytes);
    const Bytes b = __builtin_shufflevector(bytes, bytes, k, k + 4, k + 8, k + 12);
    QRgb p;
    std::memcpy(&p, &b, sizeof p);
    return p;
}

bool isZero(Lanes v) {
    uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return !(halves[0] | halves[1]);
}

// A premultiplied pixel (each lane at most 255) laid over the opaque colour `backdrop`: each channel plus
// the colour's channel times what the pixel's alpha leaves, rounded, and held to 255. The colour's alpha of
// 255 makes the result opaque. (x + 128 + ((x + 128) >> 8)) >> 8 is x / 255 rounded for every x up to
// 255 * 255.
[[gnu::always_inline]] inline Lanes laidOver(Lanes v, Lanes backdrop) {
    constexpr int kAlpha = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
    const Lanes x = backdrop * (255 - __builtin_shufflevector(v, v, kAlpha, kAlpha, kAlpha, kAlpha)) + 128;
    const Lanes sum = v + ((x + (x >> 8)) >> 8);
    return sum > 255 ? Lanes{} + 255 : sum;
}

} // namespace

QImage over(const QImage& image, QRgb background) {
    const Lanes backdrop = lanesOf(background);
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio());
    // Most of a picture laid over a colour is opaque or wholly clear: such a pixel is itself, or the
    // background, without the blend.
    const QRgb clear = pixelOf(laidOver(Lanes{}, backdrop));
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = from[x];
            to[x] = p >= 0xff000000u ? p : p == 0 ? clear : pixelOf(laidOver(lanesOf(p), backdrop));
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

namespace {

constexpr int kShift = AxisMap::kShift;
// The rows' sums keep 8 bits of fraction, so that the columns' sums of them stay within 32 bits.
constexpr int kRowShift = kShift - 8;
constexpr uint32_t kHalf = 1u << (kShift + 8 - 1);

// One destination row's source rows blended, byte by byte over `n` bytes (each channel of a pixel is one
// byte of it, in the order the row keeps them): in as many passes as there are rows but one, each of which
// the compiler vectorises.
T3K_WIDE_CLONES void blendRows(const uchar* const* lines, const int* w, int count, size_t n, uint32_t* acc) {
    const auto w0 = static_cast<uint32_t>(w[0]);
    const uchar* l0 = lines[0];
    if (count == 1) {
        for (size_t i = 0; i < n; ++i)
            acc[i] = (w0 * l0[i]) >> kRowShift;
        return;
    }
    const auto w1 = static_cast<uint32_t>(w[1]);
    const uchar* l1 = lines[1];
    if (count == 2) {
        for (size_t i = 0; i < n; ++i)
            acc[i] = (w0 * l0[i] + w1 * l1[i]) >> kRowShift;
        return;
    }
    for (size_t i = 0; i < n; ++i)
        acc[i] = w0 * l0[i] + w1 * l1[i];
    for (int j = 2; j < count - 1; ++j) {
        const auto wj = static_cast<uint32_t>(w[j]);
        const uchar* lj = lines[j];
        for (size_t i = 0; i < n; ++i)
            acc[i] += wj * lj[i];
    }
    const auto wl = static_cast<uint32_t>(w[count - 1]);
    const uchar* ll = lines[count - 1];
    for (size_t i = 0; i < n; ++i)
        acc[i] = (acc[i] + wl * ll[i]) >> kRowShift;
}

// The columns are blended in runs of this many pixels, each of which may be found to read nothing.
constexpr int kRun = 8;

// Destination pixels [x0, x1) of one row from the blended source row `acc` (which starts at source pixel
// sFrom and reaches at least taps() pixels past the last one read, its end zero), each laid over `backdrop`
// where there is one. Taps is the axis's taps() where it is small, so that the loop over them unrolls.
template <int Taps>
[[gnu::always_inline]] inline void blendColumns(const uint32_t* acc, int sFrom, const AxisMap& xs, int taps,
                                                int x0, int x1, QRgb* dst, const Lanes* backdrop) {
    if constexpr (Taps > 0) taps = Taps;
    // Most of a display is its colour alone: a pixel that reads only transparent black is the colour, and
    // so is a run of pixels that reads only transparent black, which one pass over what it reads finds.
    const QRgb clear = pixelOf(backdrop ? laidOver(Lanes{}, *backdrop) : Lanes{});
    const auto pixel = [&](int x) {
        const uint32_t* a = acc + static_cast<size_t>(xs.first(x) - sFrom) * 4;
        const int* wx = xs.weights(x);
        Lanes v = Lanes{} + kHalf;
        if constexpr (Taps > 0) {
            Lanes p[Taps], any{};
            for (int i = 0; i < Taps; ++i) {
                std::memcpy(&p[i], a + 4 * i, sizeof p[i]);
                any |= p[i];
            }
            if (isZero(any)) {
                dst[x] = clear;
                return;
            }
            for (int i = 0; i < Taps; ++i)
                v += static_cast<uint32_t>(wx[i]) * p[i];
        } else {
            for (int i = 0; i < taps; ++i) {
                Lanes p;
                std::memcpy(&p, a + 4 * i, sizeof p);
                v += static_cast<uint32_t>(wx[i]) * p;
            }
        }
        v >>= kShift + 8;
        v = v > 255 ? Lanes{} + 255 : v;
        dst[x] = pixelOf(backdrop ? laidOver(v, *backdrop) : v);
    };
    int x = x0;
    for (; x + kRun <= x1; x += kRun) {
        const uint32_t* from = acc + static_cast<size_t>(xs.first(x) - sFrom) * 4;
        const uint32_t* to = acc + static_cast<size_t>(xs.end(x + kRun - 1) - sFrom) * 4;
        Lanes any{};
        for (const uint32_t* q = from; q < to; q += 4) {
            Lanes p;
            std::memcpy(&p, q, sizeof p);
            any |= p;
        }
        if (isZero(any))
            std::fill_n(dst + x, kRun, clear);
        else
            for (int i = 0; i < kRun; ++i)
                pixel(x + i);
    }
    for (; x < x1; ++x)
        pixel(x);
}

T3K_WIDE_CLONES void blendColumnsAnyTaps(const uint32_t* acc, int sFrom, const AxisMap& xs, int x0, int x1,
                                         QRgb* dst, const Lanes* backdrop) {
    switch (xs.taps()) {
    case 1: return blendColumns<1>(acc, sFrom, xs, 1, x0, x1, dst, backdrop);
    case 2: return blendColumns<2>(acc, sFrom, xs, 2, x0, x1, dst, backdrop);
    case 3: return blendColumns<3>(acc, sFrom, xs, 3, x0, x1, dst, backdrop);
    case 4: return blendColumns<4>(acc, sFrom, xs, 4, x0, x1, dst, backdrop);
    case 5: return blendColumns<5>(acc, sFrom, xs, 5, x0, x1, dst, backdrop);
    default: return blendColumns<0>(acc, sFrom, xs, xs.taps(), x0, x1, dst, backdrop);
    }
}

} // namespace

void scaleColumns(const QImage& source, const AxisMap& xs, const AxisMap& ys, QImage& out, int x0, int x1,
                  QRgb background, int sourceLeft) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, xs.size());
    if (x0 >= x1) return;
    const int sFrom = xs.first(x0), sTo = xs.end(x1 - 1);
    const size_t n = static_cast<size_t>(sTo - sFrom) * 4;
    // The blended row, kept from call to call; its taps() pixels past the end stay zero for the columns'
    // fixed-length loops.
    thread_local std::vector<uint32_t> row;
    row.assign(n + static_cast<size_t>(xs.taps()) * 4, 0u);
    const Lanes backdrop = lanesOf(background);
    thread_local std::vector<const uchar*> lines;
    lines.resize(static_cast<size_t>(ys.taps()));
    const int rows = std::min(ys.size(), out.height());
    const uchar* sourceBits = source.constBits() + static_cast<size_t>(sFrom - sourceLeft) * 4;
    const auto sourceLine = static_cast<size_t>(source.bytesPerLine());
    uchar* outBits = out.bits();
    const auto outLine = static_cast<size_t>(out.bytesPerLine());
    for (int y = 0; y < rows; ++y) {
        // The source rows this row reads, over the columns the range needs.
        for (int j = 0; j < ys.count(y); ++j)
            lines[static_cast<size_t>(j)] = sourceBits + static_cast<size_t>(ys.first(y) + j) * sourceLine;
        blendRows(lines.data(), ys.weights(y), ys.count(y), n, row.data());
        blendColumnsAnyTaps(row.data(), sFrom, xs, x0, x1,
                            reinterpret_cast<QRgb*>(outBits + static_cast<size_t>(y) * outLine),
                            background ? &backdrop : nullptr);
    }
}

void scaleColumnsInBands(QImage& band, int bandColumns, const AxisMap& xs, const AxisMap& ys, QImage& out,
                         int x0, int x1, QRgb background,
                         const std::function<void(QImage& band, int left, int width)>& draw) {
    // Bands start on a multiple of this many columns, so that their rows lie in memory as the whole
    // picture's would and whatever draws them treats each pixel as it would there.
    constexpr int kAlign = 4;
    for (int c0 = std::max(x0, 0), end = std::min(x1, xs.size()); c0 < end;) {
        const int left = xs.first(c0) / kAlign * kAlign;
        int c1 = c0 + 1;
        while (c1 < end && xs.end(c1) - left <= bandColumns)
            ++c1;
        // Whole runs of columns but the last, so that the runs fall where one pass over all would put them.
        if (c1 < end && c1 - c0 >= kRun) c1 = c0 + (c1 - c0) / kRun * kRun;
        const int width = xs.end(c1 - 1) - left;
        if (band.width() < width || band.height() != ys.sourceLength())
            band =
                QImage(std::max(width, bandColumns), ys.sourceLength(), QImage::Format_ARGB32_Premultiplied);
        draw(band, left, width);
        scaleColumns(band, xs, ys, out, c0, c1, background, left);
        c0 = c1;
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
