/*
 * Edits whole glyphs: mirrors, turns, shifts, trims, clears and removes them. Where pixels change
 * places, the tool gives a function from a new box position to the old pixel, and Remapped builds
 * the new buffer from it. Replaced wraps the result as an edit of one code, while removal goes
 * through EditGlyphSet because it takes a set of codes. The font is only read.
 */
#include "bmf/glyph_tools.h"

#include <algorithm>
#include <vector>

#include "bmf/glyph_metrics.h"
#include "glyph_span.h"

namespace bmf {
namespace {

// The glyph with pixel (column, row) of the new box taken from `source(column, row)` of the
// old one, which returns 0 for a place outside it.
template <typename TSource>
TBmfGlyph Remapped(const TBmfGlyph& glyph, int width, int height, TSource source) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels[static_cast<std::size_t>(row) * width + column] = source(column, row);
        }
    }
    // The copy brings the offsets and the advance along; SetBox then replaces only the box size
    // and the pixels. A caller that shifts the box, as TrimBox does, sets the offsets afterwards.
    TBmfGlyph after = glyph;
    after.SetBox(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), std::move(pixels));
    return after;
}

TEditResult Replaced(const TBmfFont& font, std::uint8_t code, TBmfGlyph after) {
    return {ReplaceGlyph(font, code, std::move(after))};
}

}  // namespace

TEditResult FlipHorizontally(const TBmfFont& font, std::uint8_t code) {
    const TBmfGlyph& g = font.Glyphs[code];
    // In a box 5 wide, column 0 takes old column 4 and column 2 stays where it is.
    return Replaced(font, code,
                    Remapped(g, g.Width, g.Height, [&](int x, int y) { return g.Pixel(g.Width - 1 - x, y); }));
}

TEditResult FlipVertically(const TBmfFont& font, std::uint8_t code) {
    const TBmfGlyph& g = font.Glyphs[code];
    return Replaced(font, code,
                    Remapped(g, g.Width, g.Height, [&](int x, int y) { return g.Pixel(x, g.Height - 1 - y); }));
}

TEditResult RotateClockwise(const TBmfFont& font, std::uint8_t code) {
    const TBmfGlyph& g = font.Glyphs[code];
    // Column x of the turned glyph is row Height - 1 - x of the old one, read downward.
    return Replaced(font, code,
                    Remapped(g, g.Height, g.Width, [&](int x, int y) { return g.Pixel(y, g.Height - 1 - x); }));
}

TEditResult MovePixels(const TBmfFont& font, std::uint8_t code, int dx, int dy) {
    const TBmfGlyph& g = font.Glyphs[code];
    // The box and the offsets stay, so pixels pushed over an edge are lost and the places left
    // behind become 0. With dx = 2, columns 0 and 1 would read from -2 and -1 and get 0, and
    // column 2 gets old column 0.
    return Replaced(font, code, Remapped(g, g.Width, g.Height, [&](int x, int y) -> std::uint8_t {
                        const long fromX = long{x} - dx;
                        const long fromY = long{y} - dy;
                        if (fromX < 0 || fromY < 0 || fromX >= g.Width || fromY >= g.Height) return 0;
                        return g.Pixel(static_cast<int>(fromX), static_cast<int>(fromY));
                    }));
}

// Moves the box by its offsets alone, so unlike MovePixels it loses no pixel. The sums are checked
// before the casts because an offset is stored as a signed byte.
TEditResult MoveGlyph(const TBmfFont& font, std::uint8_t code, int dx, int dy) {
    const TBmfGlyph& g = font.Glyphs[code];
    const long x = long{g.OffsetX} + dx;
    const long y = long{g.OffsetY} + dy;
    // The refusal is made from the first value past the limit, not from the sum itself.
    if (x < -128 || x > 127) return TEditResult::Refuse(MetricRefusal(TGlyphMetric::OffsetX, x < 0 ? -129 : 128));
    if (y < -128 || y > 127) return TEditResult::Refuse(MetricRefusal(TGlyphMetric::OffsetY, y < 0 ? -129 : 128));
    TBmfGlyph after = g;
    after.OffsetX = static_cast<std::int8_t>(x);
    after.OffsetY = static_cast<std::int8_t>(y);
    return Replaced(font, code, std::move(after));
}

TEditResult TrimBox(const TBmfFont& font, std::uint8_t code) {
    const TBmfGlyph& g = font.Glyphs[code];
    // The bounds start inverted, so the first non-zero pixel sets all four, and `right` is still
    // -1 when there is none.
    int left = g.Width, top = g.Height, right = -1, bottom = -1;
    for (int y = 0; y < g.Height; ++y) {
        for (int x = 0; x < g.Width; ++x) {
            if (g.Pixel(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        // With no pixel to keep, the glyph falls back to default metrics and only its advance
        // survives.
        TBmfGlyph empty;
        empty.Advance = g.Advance;
        return Replaced(font, code, std::move(empty));
    }
    TBmfGlyph after =
        Remapped(g, right - left + 1, bottom - top + 1, [&](int x, int y) { return g.Pixel(left + x, top + y); });
    // The new top left lies inside the old box, which may reach past 127: pixels that all
    // lie beyond it cannot become a box of their own.
    const int offsetX = g.OffsetX + left;
    const int offsetY = g.OffsetY + top;
    // An OffsetX of 120 with the first used column at 10 gives 130, which is refused. The lower
    // limit needs no test, since `left` and `top` only add to the offsets.
    if (offsetX > 127) return TEditResult::Refuse(MetricRefusal(TGlyphMetric::OffsetX, offsetX));
    if (offsetY > 127) return TEditResult::Refuse(MetricRefusal(TGlyphMetric::OffsetY, offsetY));
    after.OffsetX = static_cast<std::int8_t>(offsetX);
    after.OffsetY = static_cast<std::int8_t>(offsetY);
    return Replaced(font, code, std::move(after));
}

TEditResult ClearPixels(const TBmfFont& font, std::uint8_t code) {
    TBmfGlyph after = font.Glyphs[code];
    // The box, the offsets and the advance stay; only the pixels become 0.
    after.Pixels.assign(after.PixelCount(), 0);
    return Replaced(font, code, std::move(after));
}

TEditResult RemoveGlyphs(const TBmfFont& font, std::span<const std::uint8_t> codes) {
    // Unlike ClearPixels this resets the whole glyph, its metrics included.
    return {EditGlyphSet(font, codes, [](TBmfGlyph& glyph) { glyph = TBmfGlyph{}; })};
}

}  // namespace bmf
