#include "bmf/changed_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bmf {

// Row by row: a row that compares equal as a whole costs one memcmp, and only a changed
// row is walked from both ends.
std::optional<TPixelArea> ChangedPixels(const TBmfGlyph& before, const TBmfGlyph& after) {
    if (before.Width != after.Width || before.Height != after.Height || before.OffsetX != after.OffsetX ||
        before.OffsetY != after.OffsetY || before.Advance != after.Advance ||
        before.Pixels.size() != after.Pixels.size()) {
        return std::nullopt;
    }
    const int width = after.Width;
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int row = 0; row < after.Height; ++row) {
        const std::uint8_t* was = before.Pixels.data() + static_cast<std::size_t>(row) * width;
        const std::uint8_t* is = after.Pixels.data() + static_cast<std::size_t>(row) * width;
        if (std::memcmp(was, is, static_cast<std::size_t>(width)) == 0) continue;
        int first = 0;
        while (was[first] == is[first]) ++first;
        int last = width - 1;
        while (was[last] == is[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = row;
        bottom = row;
    }
    if (top < 0) return TPixelArea{};
    return TPixelArea{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace bmf
