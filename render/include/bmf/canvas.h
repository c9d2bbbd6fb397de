// The drawing surface the renderer needs: a brush colour and a rectangle fill.
#pragma once

#include <cstdint>

#include "bmf/font.h"

namespace bmf {

struct TBrush {
    TColor Color = clBlack;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TBrush Brush;

    // Fills columns left..right-1 and rows top..bottom-1 with Brush.Color; nothing when
    // the width or height is zero or negative. Whatever falls outside the surface is clipped.
    virtual void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;

    // Whether a fill of the rectangle (in 64 bits, never wrapped) could change a pixel. A
    // canvas that clips to known bounds says so, and the renderer skips glyphs wholly
    // outside them; the default draws everything, as a canvas that records calls wants.
    virtual bool MayShow(std::int64_t /*left*/, std::int64_t /*top*/, std::int64_t /*right*/,
                         std::int64_t /*bottom*/) const {
        return true;
    }
};

}  // namespace bmf
