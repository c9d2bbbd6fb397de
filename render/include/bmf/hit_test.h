// Which font pixel a rendering shows at a point: the inverse of RenderText, for an
// inspector that names what is under the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/font.h"
#include "bmf/text_renderer.h"

namespace bmf {

struct TTextHit {
    std::size_t Position = 0;  // the character's index in the text, from 0
    std::uint8_t Code = 0;     // that character's code
    int Column = 0;            // the pixel's column in the glyph box, from 0 at the left
    int Row = 0;               // and its row, from 0 at the top
    std::uint8_t Index = 0;    // the pixel's palette index (0 too: a glyph box is opaque)
    std::int32_t Left = 0;     // the top-left corner of the pixel's square on the surface
    std::int32_t Top = 0;
};

// The glyph pixel that RenderText(canvas, ..., font, text, Scale, pen, start) paints last at
// (x, y) on a surface of surfaceWidth x surfaceHeight pixels, with the same geometry: the
// pen from `start`, squares of Scale pixels, later glyphs over earlier ones, coordinates
// wrapping as signed 32-bit numbers. Nothing when no glyph paints there (the background
// shows) or the point lies off the surface.
std::optional<TTextHit> HitTestText(const TBmfFont& font, std::string_view text, std::uint8_t Scale, std::int32_t x,
                                    std::int32_t y, std::int32_t surfaceWidth, std::int32_t surfaceHeight,
                                    TPenStart start = {});

}  // namespace bmf
