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
};

}  // namespace bmf
