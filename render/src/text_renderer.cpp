#include "bmf/text_renderer.h"

#include <array>
#include <cstdint>
#include <optional>

#include "bmf/raster_canvas.h"

namespace bmf {
namespace {

// Coordinates are signed 32-bit numbers that wrap instead of overflowing (a long text at a
// large scale runs past 2^31): the sum is formed in 64 bits and brought back modulo 2^32.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

template <typename TTarget>
void RenderGlyph(TTarget& canvas, const TBmfFont& font, const TBmfGlyph& glyph, std::int32_t scale, const TPen& pen) {
    const std::uint8_t* pixel = glyph.Pixels.data();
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

// On the raster canvas, each row of a glyph's squares in one pass over the canvas rows it
// covers: the pixels every FillRect would leave, in far fewer steps at large scales. At
// scale 1 the inlined one-pixel fill is quicker still; rows whose coordinates would wrap,
// and scale 0, take the general path too.
void RenderGlyph(TRasterCanvas& canvas, const TBmfFont& font, const TBmfGlyph& glyph, std::int32_t scale,
                 const TPen& pen) {
    const std::int64_t left = pen.PenX + std::int64_t{glyph.OffsetX} * scale;
    const std::int64_t right = left + std::int64_t{glyph.Width} * scale;
    const std::int64_t top = pen.PenY + std::int64_t{glyph.OffsetY} * scale;
    const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
    if (scale <= 1 || glyph.Width == 0 || left < INT32_MIN || top < INT32_MIN || right > INT32_MAX ||
        bottom > INT32_MAX) {
        RenderGlyph<TCanvas>(canvas, font, glyph, scale, pen);
        return;
    }
    std::array<std::uint32_t, 255> row{};
    const std::uint8_t* pixel = glyph.Pixels.data();
    for (std::int32_t j = 0; j < glyph.Height; ++j, pixel += glyph.Width) {
        for (std::int32_t k = 0; k < glyph.Width; ++k) row[k] = RasterPixel(font.PaletteColor(pixel[k]));
        canvas.FillSquareRow(row.data(), glyph.Width, left, top + std::int64_t{j} * scale, scale);
    }
    if (glyph.Height > 0) canvas.Brush.Color = font.PaletteColor(pixel[-1]);
}

// Whether the glyph fills any square.
bool Fills(const TBmfGlyph& glyph) { return glyph.PixelCount() > 0; }

constexpr std::int64_t kMin = INT32_MIN;
constexpr std::int64_t kMax = INT32_MAX;

// What a line needs of each code's glyph, worked out once per render, so that a glyph off
// the canvas costs a few additions. Every square a glyph fills lies inside its box; when no
// coordinate of the box wraps, the squares' wrapped coordinates are the box's own, so a
// canvas that does not show the box shows none of them. A box that wraps is always drawn,
// and so is every glyph on a canvas that shows no particular area.
class TGlyphPlaces {
public:
    struct TPlace {
        std::int64_t Left = 0;  // from the pen's x to the box's left and right edges
        std::int64_t Right = 0;
        std::int64_t Advance = 0;  // (Advance + ExtraAdvance) * Scale
        bool AlwaysDrawn = true;
        bool RowsShown = false;  // the box's rows meet the shown area
        bool Fills = false;
    };

    TGlyphPlaces(const std::optional<TShownArea>& shown, const TBmfFont& font, std::int64_t scale, std::int64_t penY)
        : Left_(shown ? shown->Left : 0), Right_(shown ? shown->Left + shown->Width : 0) {
        for (int code = 0; code < kCodeCount; ++code) {
            const TBmfGlyph& glyph = font.Glyphs[code];
            TPlace& place = Places_[code];
            place.Left = std::int64_t{glyph.OffsetX} * scale;
            place.Right = place.Left + std::int64_t{glyph.Width} * scale;
            place.Advance = (std::int64_t{glyph.Advance} + font.ExtraAdvance) * scale;
            place.Fills = Fills(glyph);
            const std::int64_t top = penY + std::int64_t{glyph.OffsetY} * scale;
            const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
            place.AlwaysDrawn = !shown || top < kMin || bottom > kMax;
            place.RowsShown = shown && top < bottom && bottom > shown->Top && top < shown->Top + shown->Height;
        }
    }

    const TPlace& operator[](std::uint8_t code) const { return Places_[code]; }

    // One branch for the caller: the conditions are combined without short cuts.
    bool MayShow(const TPlace& place, std::int64_t penX) const {
        const std::int64_t left = penX + place.Left;
        const std::int64_t right = penX + place.Right;
        const bool wraps = place.AlwaysDrawn | (left < kMin) | (right > kMax);
        return wraps | (place.RowsShown & (left < right) & (right > Left_) & (left < Right_));
    }

private:
    std::int64_t Left_;  // of the shown area
    std::int64_t Right_;
    std::array<TPlace, kCodeCount> Places_;
};

// The line after the background, for any canvas type: on the raster canvas, which is
// final, every fill is a direct call the compiler can inline.
template <typename TTarget>
void RenderLine(TTarget& canvas, const TBmfFont& font, std::string_view text, std::int32_t scale, TPen& pen) {
    // A long line costs what is visible of it: glyphs the canvas does not show are skipped.
    const TGlyphPlaces places(canvas.ShownArea(), font, scale, pen.PenY);
    // The brush ends at the colour of the last square of the last glyph that fills any,
    // drawn or skipped, as it would had every glyph been drawn.
    int lastFilling = -1;
    // The pen's x in a local, so that the loop does not wait on its own stores.
    std::int32_t penX = pen.PenX;
    for (char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        const TGlyphPlaces::TPlace& place = places[code];
        if (places.MayShow(place, penX)) {
            pen.PenX = penX;
            RenderGlyph(canvas, font, font.Glyphs[code], scale, pen);
        }
        lastFilling = place.Fills ? code : lastFilling;
        penX = Wrap(penX + place.Advance);
    }
    pen.PenX = penX;
    if (lastFilling >= 0) {
        const TBmfGlyph& glyph = font.Glyphs[lastFilling];
        canvas.Brush.Color = font.PaletteColor(glyph.Pixels[std::size_t{glyph.Width} * glyph.Height - 1]);
    }
}

}  // namespace

void RenderText(TCanvas& canvas, std::int32_t areaWidth, std::int32_t areaHeight, const TBmfFont& font,
                std::string_view text, std::uint8_t Scale, TPen& pen, TPenStart start) {
    canvas.Brush.Color = clBlack;
    canvas.FillRect(0, 0, areaWidth, areaHeight);
    pen.PenX = start.X;
    pen.PenY = start.Y;
    if (auto* raster = dynamic_cast<TRasterCanvas*>(&canvas)) {
        RenderLine(*raster, font, text, Scale, pen);
    } else {
        RenderLine(canvas, font, text, Scale, pen);
    }
}

}  // namespace bmf
