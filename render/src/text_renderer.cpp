#include "bmf/text_renderer.h"

#include <cstdint>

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

void SkipGlyph(TCanvas& canvas, const TBmfFont& font, const TBmfGlyph& glyph) {
    const std::size_t pixelCount = std::size_t{glyph.Width} * glyph.Height;
    if (pixelCount == 0 || glyph.Pixels.size() < pixelCount) return;
    canvas.Brush.Color = font.PaletteColor(glyph.Pixels[pixelCount - 1]);
}

// The glyph's box: every square it fills lies inside it. When no coordinate of the box
// wraps, the squares' wrapped coordinates are the box's own, and a canvas that cannot show
// the box would show none of them; a box that wraps is always drawn.
bool MayShowGlyph(const TCanvas& canvas, const TBmfGlyph& glyph, std::int64_t scale, const TPen& pen) {
    const std::int64_t left = pen.PenX + std::int64_t{glyph.OffsetX} * scale;
    const std::int64_t top = pen.PenY + std::int64_t{glyph.OffsetY} * scale;
    const std::int64_t right = left + std::int64_t{glyph.Width} * scale;
    const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
    constexpr std::int64_t kMin = INT32_MIN;
    constexpr std::int64_t kMax = INT32_MAX;
    if (left < kMin || top < kMin || right > kMax || bottom > kMax) return true;
    return canvas.MayShow(left, top, right, bottom);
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
        // A long line costs what is visible of it: glyphs off the canvas are skipped, and
        // only the brush is left as their last square would have left it.
        if (MayShowGlyph(canvas, glyph, scale, pen)) {
            RenderGlyph(canvas, font, glyph, scale, pen);
        } else {
            SkipGlyph(canvas, font, glyph);
        }
        pen.PenX = Wrap(pen.PenX + std::int64_t{glyph.Advance + font.ExtraAdvance} * scale);
    }
}

}  // namespace bmf
