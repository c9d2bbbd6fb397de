#include "bmf/hit_test.h"

#include "bmf/text_renderer.h"

namespace bmf {
namespace {

std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// The square of a glyph's row or column `n` covers [first + n * scale, ... + scale) wrapped,
// where `first` is where square 0 begins. Which square holds `point`, if any: the distance
// from square 0 taken modulo 2^32 leaves one candidate, which must then not wrap at its far
// end (the renderer's right or bottom wraps to below its left or top there, an empty fill).
struct TSquare {
    int Number;
    std::int32_t Start;
};

std::optional<TSquare> SquareAt(std::int32_t point, std::int32_t first, std::int32_t scale, int count) {
    const std::uint32_t distance = static_cast<std::uint32_t>(point) - static_cast<std::uint32_t>(first);
    const std::uint32_t square = distance / static_cast<std::uint32_t>(scale);
    if (square >= static_cast<std::uint32_t>(count)) return std::nullopt;
    const std::int32_t start = Wrap(std::int64_t{first} + std::int64_t{square} * scale);
    if (std::int64_t{start} + scale > INT32_MAX) return std::nullopt;
    return TSquare{static_cast<int>(square), start};
}

}  // namespace

std::optional<TTextHit> HitTestText(const TBmfFont& font, std::string_view text, std::uint8_t Scale, std::int32_t x,
                                    std::int32_t y, std::int32_t surfaceWidth, std::int32_t surfaceHeight,
                                    TPenStart start) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight || Scale == 0) return std::nullopt;
    const std::int32_t scale = Scale;
    std::optional<TTextHit> hit;
    std::int32_t penX = start.X;
    const std::int32_t penY = start.Y;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const auto code = static_cast<std::uint8_t>(text[position]);
        const TBmfGlyph& glyph = font.Glyphs[code];
        const auto column = SquareAt(x, Wrap(penX + std::int64_t{glyph.OffsetX} * scale), scale, glyph.Width);
        const auto row =
            column ? SquareAt(y, Wrap(penY + std::int64_t{glyph.OffsetY} * scale), scale, glyph.Height) : std::nullopt;
        if (row) {
            hit = TTextHit{
                position,      code,      column->Number, row->Number, glyph.Pixel(column->Number, row->Number),
                column->Start, row->Start};
        }
        penX = Wrap(penX + std::int64_t{glyph.Advance + font.ExtraAdvance} * scale);
    }
    return hit;
}

}  // namespace bmf
