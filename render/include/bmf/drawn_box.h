// Where a RenderText call draws, without drawing: the size and placement of a picture
// that shows the whole text come from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/font.h"

namespace bmf {

// A rectangle in the renderer's coordinates (the pen starting at 32, 32), right and bottom
// excluded; 64 bits, so that no size of one overflows.
struct TBox {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
    std::int64_t Width() const { return Right - Left; }
    std::int64_t Height() const { return Bottom - Top; }
    friend bool operator==(const TBox&, const TBox&) = default;
};

// The union of the squares RenderText fills after the background, each as its wrapped
// coordinates give it, leaving out those that cover no pixel; nothing when none does (an
// empty text, scale 0, glyphs without pixels). It costs one box per glyph: a glyph's
// squares tile its box, so only a glyph whose box leaves the 32-bit range, where its
// squares' coordinates wrap, is measured square by square.
std::optional<TBox> DrawnBox(const TBmfFont& font, std::string_view text, std::uint8_t scale);

}  // namespace bmf
