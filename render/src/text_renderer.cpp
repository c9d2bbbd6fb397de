#include "bmf/text_renderer.h"

namespace bmf {
namespace {

// Coordinates are signed 32-bit numbers that wrap instead of overflowing (a long text at a
// large scale runs past 2^31): the sum is formed in 64 bits and brought back modulo 2^32.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

void RenderGlyph(TCanvas& canvas, const TBmfFont& font, const TBmfGlyph& glyph, std::int32_t scale, const TPen& pen) {
    const std::uint8_t* pixel = glyph.Pixels.data();
    if (glyph.Pixels.size() < std::size_t{glyph.Width} * glyph.Height) return;  // never read past the buffer
    for (std::int32_t j = 0; j < glyph.Height; ++j) {
        const std::int32_t top = Wrap(pen.PenY + std::int64_t{glyph.OffsetY + j} * scale);
        const std::int32_t bottom = Wrap(std::int64_t{top} + scale);
        for (std::int32_t k = 0; k < glyph.Width; ++k) {
            const std::int32_t left = Wrap(pen.PenX + std::int64_t{glyph.OffsetX + k} * scale);
            canvas.Brush.Color = font.PaletteColor(*pixel++);
            canvas.FillRect(left, top, Wrap(std::int64_t{left} + scale), bottom);
        }
    }
}

}  // namespace

void RenderText(TCanvas& canvas, std::int32_t areaWidth, std::int32_t areaHeight, const TBmfFont& font,
                std::string_view text, std::uint8_t Scale, TPen& pen) {
    canvas.Brush.Color = clBlack;
    canvas.FillRect(0, 0, areaWidth, areaHeight);
    pen.PenX = kPenStart;
    pen.PenY = kPenStart;
    const std::int32_t scale = Scale;
    for (char c : text) {
        const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(c)];
        RenderGlyph(canvas, font, glyph, scale, pen);
        pen.PenX = Wrap(pen.PenX + std::int64_t{glyph.Advance + font.ExtraAdvance} * scale);
    }
}

}  // namespace bmf
