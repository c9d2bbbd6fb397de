// Where an edit changed a glyph's pixels, so that a drawing of it repaints only the
// squares that changed instead of the whole text.
#pragma once

#include <optional>

#include "bmf/font.h"

namespace bmf {

// Columns and rows of a glyph, right and bottom excluded; empty when Width or Height is 0.
struct TPixelArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    friend bool operator==(const TPixelArea&, const TPixelArea&) = default;
};

// The smallest area holding every pixel where two glyphs of the same box and advance
// differ, empty when none does; nothing when the box, the offsets or the advance differ,
// which moves more than the pixels.
std::optional<TPixelArea> ChangedPixels(const TBmfGlyph& before, const TBmfGlyph& after);

}  // namespace bmf
