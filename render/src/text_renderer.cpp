#include "bmf/text_renderer.h"

#include <algorithm>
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

// The raster canvas's pixel for each palette index, made once per line.
using TRasterColors = std::array<std::uint32_t, kPaletteSize>;

TRasterColors RasterColors(const TBmfFont& font) {
    TRasterColors colors{};
    for (int index = 0; index < kPaletteSize; ++index) {
        colors[index] = RasterPixel(font.PaletteColor(static_cast<std::uint8_t>(index)));
    }
    return colors;
}

// At scale 1 each font pixel is one canvas pixel: the part of each glyph row that lies on
// the canvas is stored straight from the colour table, clipped once per row.
void RenderPixelGlyph(TRasterCanvas& canvas, const TRasterColors& colors, const TBmfGlyph& glyph, std::int64_t left,
                      std::int64_t top) {
    const std::int64_t width = canvas.Width();
    const std::int64_t height = canvas.Height();
    const std::int64_t first = std::max<std::int64_t>(0, -left);
    const std::int64_t last = std::min<std::int64_t>(glyph.Width, width - left);
    if (first >= last) return;
    for (std::int64_t j = std::max<std::int64_t>(0, -top); j < glyph.Height && top + j < height; ++j) {
        const std::uint8_t* source = glyph.Pixels.data() + j * glyph.Width;
        std::uint32_t* row = canvas.Pixels() + (top + j) * width + left;
        for (std::int64_t k = first; k < last; ++k) row[k] = colors[source[k]];
    }
}

// On the raster canvas, each row of a glyph's squares in one pass over the canvas rows it
// covers: the pixels every FillRect would leave, in far fewer steps. Rows whose coordinates
// would wrap, and scale 0, take the general path.
void RenderGlyph(TRasterCanvas& canvas, const TRasterColors& colors, const TBmfGlyph& glyph, std::int32_t scale,
                 const TPen& pen, const TBmfFont& font) {
    const std::int64_t left = pen.PenX + std::int64_t{glyph.OffsetX} * scale;
    const std::int64_t right = left + std::int64_t{glyph.Width} * scale;
    const std::int64_t top = pen.PenY + std::int64_t{glyph.OffsetY} * scale;
    const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
    if (scale <= 0 || glyph.Width == 0 || left < INT32_MIN || top < INT32_MIN || right > INT32_MAX ||
        bottom > INT32_MAX) {
        RenderGlyph<TRasterCanvas>(canvas, font, glyph, scale, pen);
        return;
    }
    if (scale == 1) {
        RenderPixelGlyph(canvas, colors, glyph, left, top);
        return;
    }
    std::array<std::uint32_t, 255> row{};
    const std::uint8_t* pixel = glyph.Pixels.data();
    for (std::int32_t j = 0; j < glyph.Height; ++j, pixel += glyph.Width) {
        for (std::int32_t k = 0; k < glyph.Width; ++k) row[k] = colors[pixel[k]];
        canvas.FillSquareRow(row.data(), glyph.Width, left, top + std::int64_t{j} * scale, scale);
    }
}

// What a line draws each glyph with: the general canvas takes every square as a FillRect;
// the raster canvas looks colours up in a table made once for the line.
class TGlyphPainter {
public:
    TGlyphPainter(TCanvas& canvas, const TBmfFont& font) : Canvas_(canvas), Font_(font) {}
    void operator()(const TBmfGlyph& glyph, std::int32_t scale, const TPen& pen) {
        RenderGlyph<TCanvas>(Canvas_, Font_, glyph, scale, pen);
    }

private:
    TCanvas& Canvas_;
    const TBmfFont& Font_;
};

class TRasterGlyphPainter {
public:
    TRasterGlyphPainter(TRasterCanvas& canvas, const TBmfFont& font)
        : Canvas_(canvas), Font_(font), Colors_(RasterColors(font)) {}
    void operator()(const TBmfGlyph& glyph, std::int32_t scale, const TPen& pen) {
        RenderGlyph(Canvas_, Colors_, glyph, scale, pen, Font_);
    }

private:
    TRasterCanvas& Canvas_;
    const TBmfFont& Font_;
    TRasterColors Colors_;
};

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
        FindPassedLine(shown.has_value());
    }

    const TPlace& operator[](std::uint8_t code) const { return Places_[code]; }

    // The sum of the advances of `text`, unwrapped.
    std::int64_t Advance(std::string_view text) const {
        std::int64_t sum = 0;
        for (char c : text) sum += Places_[static_cast<std::uint8_t>(c)].Advance;
        return sum;
    }
    // The code of the last glyph of `text` that fills any square.
    std::optional<int> LastFilling(std::string_view text) const {
        for (std::size_t at = text.size(); at > 0; --at) {
            const auto code = static_cast<std::uint8_t>(text[at - 1]);
            if (Places_[code].Fills) return code;
        }
        return std::nullopt;
    }

    // One branch for the caller: the conditions are combined without short cuts.
    bool MayShow(const TPlace& place, std::int64_t penX) const {
        const std::int64_t left = penX + place.Left;
        const std::int64_t right = penX + place.Right;
        const bool wraps = place.AlwaysDrawn | (left < kMin) | (right > kMax);
        return wraps | (place.RowsShown & (left < right) & (right > Left_) & (left < Right_));
    }

    // Whether no glyph from the pen's x on can show: the pen is past the shown area and,
    // with no advance negative, stays past it up to `penX + restAdvance`, with no coordinate
    // of the rest of the line wrapping.
    bool RestHidden(std::int64_t penX) const { return Passed_ && penX >= PassedAt_; }
    bool RestStaysUnwrapped(std::int64_t penX, std::int64_t restAdvance) const {
        return penX + restAdvance + MaxRight_ <= kMax;
    }

private:
    void FindPassedLine(bool shown) {
        std::int64_t minLeft = 0;
        bool forward = shown;
        for (const TPlace& place : Places_) {
            forward = forward && place.Advance >= 0 && !place.AlwaysDrawn;
            minLeft = std::min(minLeft, place.Left);
            MaxRight_ = std::max(MaxRight_, place.Right);
        }
        Passed_ = forward;
        PassedAt_ = Right_ - minLeft;
    }

    bool Passed_ = false;
    std::int64_t PassedAt_ = 0;
    std::int64_t MaxRight_ = 0;
    std::int64_t Left_;  // of the shown area
    std::int64_t Right_;
    std::array<TPlace, kCodeCount> Places_;
};

// The line after the background, for any canvas type: on the raster canvas, which is
// final, every fill is a direct call the compiler can inline.
template <typename TTarget, typename TPainter>
void RenderLine(TTarget& canvas, const TBmfFont& font, std::string_view text, std::int32_t scale, TPen& pen) {
    TPainter paint(canvas, font);
    // A long line costs what is visible of it: glyphs the canvas does not show are skipped.
    const TGlyphPlaces places(canvas.ShownArea(), font, scale, pen.PenY);
    // The brush ends at the colour of the last square of the last glyph that fills any,
    // drawn or skipped, as it would had every glyph been drawn.
    int lastFilling = -1;
    // The pen's x in a local, so that the loop does not wait on its own stores.
    std::int32_t penX = pen.PenX;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Past the shown area for good, the rest only moves the pen.
        if (places.RestHidden(penX)) {
            const std::string_view rest = text.substr(i);
            const std::int64_t restAdvance = places.Advance(rest);
            if (places.RestStaysUnwrapped(penX, restAdvance)) {
                penX = Wrap(penX + restAdvance);
                lastFilling = places.LastFilling(rest).value_or(lastFilling);
                break;
            }
        }
        const auto code = static_cast<std::uint8_t>(text[i]);
        const TGlyphPlaces::TPlace& place = places[code];
        if (places.MayShow(place, penX)) {
            pen.PenX = penX;
            paint(font.Glyphs[code], scale, pen);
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
        RenderLine<TRasterCanvas, TRasterGlyphPainter>(*raster, font, text, Scale, pen);
    } else {
        RenderLine<TCanvas, TGlyphPainter>(canvas, font, text, Scale, pen);
    }
}

}  // namespace bmf
