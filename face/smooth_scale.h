#pragma once
// Smooth scaling of premultiplied pictures on the calling thread: an area average where a picture shrinks
// and a linear blend between pixel centres where it grows, each axis on its own. Qt's own smooth scaling
// gives the same pixels within a level or two, but hands large pictures to its global thread pool, which
// then stays for the rest of the run; a few columns can also be scaled again here without the rest.

#include <QImage>
#include <QSize>

#include <functional>
#include <vector>

namespace SmoothScale {

/// How one axis of a picture maps onto the scaled one: for every destination pixel, the first source
/// pixel it reads and the weights of that pixel and the ones after it, in units of 1/kOne (summing to
/// kOne). Every pixel has taps() weights, those past its count() zero, so that the scaling's inner loops
/// have one length for the whole axis.
class AxisMap {
  public:
    static constexpr int kShift = 12;
    static constexpr int kOne = 1 << kShift;
    AxisMap() = default;
    AxisMap(int sourceLength, int destinationLength);
    int sourceLength() const { return sourceLength_; }
    int size() const { return static_cast<int>(first_.size()); }
    int first(int d) const { return first_[static_cast<size_t>(d)]; }
    /// One past the last source pixel destination pixel d reads.
    int end(int d) const { return first(d) + count(d); }
    int count(int d) const { return count_[static_cast<size_t>(d)]; }
    /// The most source pixels any destination pixel reads.
    int taps() const { return taps_; }
    /// The taps() weights of destination pixel d.
    const int* weights(int d) const {
        return weights_.data() + static_cast<size_t>(d) * static_cast<size_t>(taps_);
    }
    /// The destination pixels [from, to) that read any source pixel in [s0, s1).
    std::pair<int, int> reading(int s0, int s1) const;

  private:
    int sourceLength_ = 0;
    int taps_ = 0;
    std::vector<int> first_;
    std::vector<int> count_;
    std::vector<int> weights_;
};

/// `image` (any format; converted to premultiplied ARGB first) scaled to `size`; the picture itself, in that
/// format, when the size is its own.
QImage scaled(const QImage& image, QSize size);

/// `image` (premultiplied) laid over the opaque `background`: an opaque picture (Format_RGB32) of the same
/// size and pixel ratio, which the painters copy instead of blending.
QImage over(const QImage& image, QRgb background);

/// Writes columns [x0, x1) of `out` (already of the scaled size, Format_ARGB32_Premultiplied or
/// Format_RGB32) from `source` (Format_ARGB32_Premultiplied) through the two maps, each pixel laid over
/// `background` (an opaque colour as 0xffRRGGBB) unless it is transparent black (0). `source` may hold only
/// a band of the picture the maps are for: its column 0 is the picture's column `sourceLeft`, and it holds
/// at least the columns those of `out` read.
void scaleColumns(const QImage& source, const AxisMap& xs, const AxisMap& ys, QImage& out, int x0, int x1,
                  QRgb background = 0, int sourceLeft = 0);

/// Writes columns [x0, x1) of `out` as scaleColumns does, from a picture that is never there whole: a band
/// of it at a time, at most `bandColumns` wide where the maps allow, `draw(band, left, width)` draws the
/// picture's columns [left, left + width) into the first `width` columns of `band` (premultiplied, as high
/// as the picture). The band is the caller's, kept from call to call, and made larger only when one
/// destination column reads more than `bandColumns`.
void scaleColumnsInBands(QImage& band, int bandColumns, const AxisMap& xs, const AxisMap& ys, QImage& out,
                         int x0, int x1, QRgb background,
                         const std::function<void(QImage& band, int left, int width)>& draw);

} // namespace SmoothScale
