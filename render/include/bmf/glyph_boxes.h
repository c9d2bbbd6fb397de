// Where a rendering's glyphs lie, from their boxes alone, without drawing: the size and
// placement of a picture that shows the whole text, and whether the window's drawing is
// cut off and where to move it, at one step per character instead of one per font pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/font.h"
#include "bmf/text_renderer.h"

namespace bmf {

// A rectangle of the surface, right and bottom excluded, in 64 bits so that no glyph box
// of a 32-bit pen overflows.
struct TGlyphBox {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
    std::int64_t Width() const { return Right - Left; }
    std::int64_t Height() const { return Bottom - Top; }
    friend bool operator==(const TGlyphBox&, const TGlyphBox&) = default;
};

// Calls visit(box) for each character of `text` whose glyph fills any square, in order,
// with the box RenderText fills for it from `start`: the pen moves and wraps as the
// renderer moves it, and the box's edges are taken from there without wrapping, which is
// where the renderer draws every box that does not itself cross the 32-bit range. A
// visit that returns false ends the walk.
template <typename TVisit>
void VisitGlyphBoxes(const TBmfFont& font, std::string_view text, std::uint8_t Scale, TPenStart start, TVisit&& visit) {
    if (Scale == 0) return;
    const std::int64_t scale = Scale;
    std::int32_t penX = start.X;
    for (char c : text) {
        const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(c)];
        if (glyph.PixelCount() > 0) {
            TGlyphBox box;
            box.Left = penX + std::int64_t{glyph.OffsetX} * scale;
            box.Top = start.Y + std::int64_t{glyph.OffsetY} * scale;
            box.Right = box.Left + std::int64_t{glyph.Width} * scale;
            box.Bottom = box.Top + std::int64_t{glyph.Height} * scale;
            if (!visit(box)) return;
        }
        const std::int64_t advance = (std::int64_t{glyph.Advance} + font.ExtraAdvance) * scale;
        penX = static_cast<std::int32_t>(static_cast<std::uint32_t>(penX + advance));
    }
}

// The union of the squares RenderText fills after the background, each as its wrapped
// coordinates give it, leaving out those that cover no pixel; nothing when none does (an
// empty text, scale 0, glyphs without pixels). It costs one box per glyph: a glyph's
// squares tile its box, so only a glyph whose box leaves the 32-bit range, where its
// squares' coordinates wrap, is measured square by square.
std::optional<TGlyphBox> DrawnBox(const TBmfFont& font, std::string_view text, std::uint8_t scale,
                                  TPenStart start = {});

}  // namespace bmf
