#include "bmf/text_renderer.h"

#include <array>
#include <cstdint>
#include <optional>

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

// Whether the glyph fills any square: it has pixels, and a whole buffer of them.
bool Fills(const TBmfGlyph& glyph) {
    const std::size_t pixelCount = std::size_t{glyph.Width} * glyph.Height;
    return pixelCount > 0 && glyph.Pixels.size() >= pixelCount;
}

constexpr std::int64_t kMin = INT32_MIN;
constexpr std::int64_t kMax = INT32_MAX;

// Where each glyph's box lies relative to the pen, worked out once per render so that a
// glyph far off the canvas costs a few additions. Every square a glyph fills lies inside
// its box; when no coordinate of the box wraps, the squares' wrapped coordinates are the
// box's own, so a canvas that does not show the box shows none of them. A box that wraps
// is always drawn.
class TGlyphPlaces {
public:
    TGlyphPlaces(const TShownArea& shown, const TBmfFont& font, std::int64_t scale, std::int64_t penY)
        : Width_(shown.Width) {
        for (int code = 0; code < kCodeCount; ++code) {
            const TBmfGlyph& glyph = font.Glyphs[code];
            TPlace& place = Places_[code];
            place.Left = std::int64_t{glyph.OffsetX} * scale;
            place.Right = place.Left + std::int64_t{glyph.Width} * scale;
            const std::int64_t top = penY + std::int64_t{glyph.OffsetY} * scale;
            const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
            place.RowsWrap = top < kMin || bottom > kMax;
            place.RowsShown = top < bottom && bottom > 0 && top < shown.Height;
        }
    }

    bool MayShow(std::uint8_t code, std::int64_t penX) const {
        const TPlace& place = Places_[code];
        const std::int64_t left = penX + place.Left;
        const std::int64_t right = penX + place.Right;
        if (place.RowsWrap || left < kMin || right > kMax) return true;
        return place.RowsShown && left < right && right > 0 && left < Width_;
    }

private:
    struct TPlace {
        std::int64_t Left = 0;  // from the pen's x to the box's left and right edges
        std::int64_t Right = 0;
        bool RowsWrap = false;
        bool RowsShown = false;  // the box's rows meet the shown area
    };
    std::int64_t Width_;
    std::array<TPlace, kCodeCount> Places_;
};

}  // namespace

void RenderText(TCanvas& canvas, std::int32_t areaWidth, std::int32_t areaHeight, const TBmfFont& font,
                std::string_view text, std::uint8_t Scale, TPen& pen) {
    canvas.Brush.Color = clBlack;
    canvas.FillRect(0, 0, areaWidth, areaHeight);
    pen.PenX = kPenStart;
    pen.PenY = kPenStart;
    const std::int32_t scale = Scale;
    // A long line costs what is visible of it: glyphs the canvas does not show are skipped.
    const std::optional<TShownArea> shown = canvas.ShownArea();
    std::optional<TGlyphPlaces> places;
    if (shown) places.emplace(*shown, font, scale, pen.PenY);
    // The last glyph skipped since the last one drawn: the brush ends at its last colour,
    // as if it had been drawn.
    const TBmfGlyph* skippedLast = nullptr;
    // The pen's x in a local, so that the loop does not wait on its own stores.
    std::int32_t penX = pen.PenX;
    const std::int64_t extraAdvance = font.ExtraAdvance;
    for (char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!places || places->MayShow(code, penX)) {
            pen.PenX = penX;
            RenderGlyph(canvas, font, glyph, scale, pen);
            if (Fills(glyph)) skippedLast = nullptr;
        } else if (Fills(glyph)) {
            skippedLast = &glyph;
        }
        penX = Wrap(penX + (glyph.Advance + extraAdvance) * scale);
    }
    pen.PenX = penX;
    if (skippedLast != nullptr) {
        const std::size_t last = std::size_t{skippedLast->Width} * skippedLast->Height - 1;
        canvas.Brush.Color = font.PaletteColor(skippedLast->Pixels[last]);
    }
}

}  // namespace bmf
