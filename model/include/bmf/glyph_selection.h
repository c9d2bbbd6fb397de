// The canvas selection: a rectangle of one glyph's box, copied out, cleared, moved, and a
// block pasted back at a place. The rectangle is in font pixels (glyph_place.h) and is cut
// to the box first, so a selection dragged past the box selects what the box holds.
#pragma once

#include <cstdint>
#include <vector>

#include "bmf/edit_result.h"
#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

// Pixels copied out of a glyph, row by row, Area.Width * Area.Height indices; Area is where
// they were, in font pixels.
struct TPixelBlock {
    TFontRect Area;
    std::vector<std::uint8_t> Pixels;

    bool IsEmpty() const { return Area.IsEmpty(); }
    friend bool operator==(const TPixelBlock&, const TPixelBlock&) = default;
};

// The part of `area` inside the glyph's box; empty when they do not overlap.
TFontRect SelectionInBox(const TBmfGlyph& glyph, const TFontRect& area);

// The pixels of the glyph inside `area` (cut to the box); an empty block outside it.
TPixelBlock CopyBlock(const TBmfGlyph& glyph, const TFontRect& area);

// The pixels inside `area` set to 0; the box stays.
TEditResult ClearBlock(const TBmfFont& font, std::uint8_t code, const TFontRect& area);

// The pixels inside `area` moved by dx, dy as one opaque block (its 0 pixels included):
// what it uncovers becomes 0, and what lands outside the box is dropped. The box stays.
TEditResult MoveBlock(const TBmfFont& font, std::uint8_t code, const TFontRect& area, int dx, int dy);

// The block's pixels (0 included) put with their top left at `at`. Outside the box the box
// grows to hold the whole block, as painting grows it, or the paste is refused; a code
// without a glyph gets one with Advance = its width + 1.
TEditResult PasteBlock(const TBmfFont& font, std::uint8_t code, const TPixelBlock& block, TFontPoint at);

}  // namespace bmf
