// Draws one line of text with a font: each font pixel a Scale x Scale square, on black.
#pragma once

#include <cstdint>
#include <string_view>

#include "bmf/canvas.h"
#include "bmf/font.h"

namespace bmf {

// The pen, owned by the caller (the window); each render starts it at the pen start.
struct TPen {
    std::int32_t PenX = 0;
    std::int32_t PenY = 0;
};

inline constexpr std::int32_t kPenStart = 32;

// Where a render puts the pen before the first glyph: (32, 32), unless the window's user
// has moved the drawing.
struct TPenStart {
    std::int32_t X = kPenStart;
    std::int32_t Y = kPenStart;
};

// Fills (0, 0, areaWidth, areaHeight) black, then one rectangle per font pixel of each
// byte's glyph, index 0 included, moving the pen from `start` by (Advance + ExtraAdvance)
// * Scale. Coordinates wrap as signed 32-bit integers. The brush is left at the last colour.
// Glyphs outside the canvas's shown area (TCanvas::ShownArea) are skipped, which changes no pixel.
void RenderText(TCanvas& canvas, std::int32_t areaWidth, std::int32_t areaHeight, const TBmfFont& font,
                std::string_view text, std::uint8_t Scale, TPen& pen, TPenStart start = {});

}  // namespace bmf
