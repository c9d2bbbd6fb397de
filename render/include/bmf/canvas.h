// The drawing surface the renderer needs: a brush colour and a rectangle fill.
#pragma once

#include <cstdint>
#include <optional>

#include "bmf/font.h"

namespace bmf {

// The part of the renderer's coordinates a canvas shows: (Left, Top) to (Left + Width,
// Top + Height), right and bottom excluded. A canvas that moves the drawing elsewhere shows
// an area that does not start at (0, 0); 64 bits, so that any such move fits.
struct TShownArea {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int64_t Left = 0;
    std::int64_t Top = 0;
};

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

    // The area outside of which this canvas's fills change nothing, for a canvas that clips
    // to known bounds: the renderer then skips glyphs wholly outside it. Nothing (the
    // default) asks for every call, as a canvas that records calls wants.
    virtual std::optional<TShownArea> ShownArea() const { return std::nullopt; }
};

}  // namespace bmf
