#include "face/screen_pixmap.h"

#include <cmath>

namespace ScreenPixmap {

QSize devicePixels(QSize size, qreal ratio) {
    // A hair below a whole number is that number: 0.1 steps of a fractional ratio are not exact.
    constexpr qreal kSlack = 1e-6;
    const auto cover = [ratio](int v) { return static_cast<int>(std::ceil(v * ratio - kSlack)); };
    return {cover(size.width()), cover(size.height())};
}

} // namespace ScreenPixmap
