// Changes to one glyph as a whole: flips, the quarter turn, moving the pixels or the glyph,
// trimming the box, clearing, and removing glyphs from the font. Each gives one edit, or a
// refusal where the result would leave the format's ranges.
#pragma once

#include <cstdint>
#include <span>

#include "bmf/edit_result.h"
#include "bmf/font.h"

namespace bmf {

// The pixels mirrored left to right, or top to bottom, inside the box; metrics stay.
TEditResult FlipHorizontally(const TBmfFont& font, std::uint8_t code);
TEditResult FlipVertically(const TBmfFont& font, std::uint8_t code);

// The glyph turned a quarter clockwise (as seen on screen, y downward): the top row becomes
// the right column. Width and Height swap; the box's top left stays where it was (OffsetX
// and OffsetY are kept), as do the advance and the pen point.
TEditResult RotateClockwise(const TBmfFont& font, std::uint8_t code);

// The pixels moved by dx, dy inside the box, which stays: what falls out is dropped, what
// is uncovered becomes 0.
TEditResult MovePixels(const TBmfFont& font, std::uint8_t code, int dx, int dy);

// The glyph moved against its pen point: the offsets change by dx, dy, the pixels do not.
// Refused when an offset would leave -128..127.
TEditResult MoveGlyph(const TBmfFont& font, std::uint8_t code, int dx, int dy);

// The box cut down to the pixels that are not 0, the offsets moved so that nothing moves
// on screen. A glyph without such pixels becomes an empty box at offsets 0, 0 and keeps
// its advance (with advance 0 it is then no glyph at all).
TEditResult TrimBox(const TBmfFont& font, std::uint8_t code);

// Every pixel set to 0; box and metrics stay.
TEditResult ClearPixels(const TBmfFont& font, std::uint8_t code);

// The glyphs of `codes` removed (an empty box, offsets and advance 0, so the font no longer
// has them), as one edit over the codes from the lowest to the highest.
TEditResult RemoveGlyphs(const TBmfFont& font, std::span<const std::uint8_t> codes);

}  // namespace bmf
