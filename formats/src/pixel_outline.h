// The outline of a glyph's pixels: the boundary of each connected region and of each of
// its holes, traced once over the pixel edges, for the TrueType writer. Private to the
// formats library.
#pragma once

#include <cstdint>
#include <vector>

#include "bmf/font.h"

namespace bmf {

// Points on the pixel grid: x from the box's left edge, y up from its bottom edge.
struct TOutlinePoint {
    int X = 0;
    int Y = 0;
};

struct TPixelOutline {
    std::vector<TOutlinePoint> Points;
    std::vector<std::uint32_t> ContourEnds;  // the index of each contour's last point
};

// The outline of the pixels of `glyph` with index `index`, or of every non-zero pixel when
// `index` is 0. Outer contours run clockwise (ink on the right, as TrueType fills) and holes
// counter-clockwise; only corners are points, so no segment has zero length and no two in a
// row are collinear. Pixels that touch only at a corner belong to separate contours. Time
// and memory are linear in the box's pixels.
TPixelOutline TracePixels(const TBmfGlyph& glyph, std::uint8_t index);

}  // namespace bmf
