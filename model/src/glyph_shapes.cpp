/*
 * Draws lines and rectangles, flood-fills and picks an index, with positions given in font pixels.
 * Lines and rectangles are first listed as points and then painted all or nothing through
 * TGlyphPainter, so they can grow the box. The flood fill writes into its own copy of the glyph
 * and stays inside the box.
 */
#include "bmf/glyph_shapes.h"

#include <cstdlib>

#include "glyph_painter.h"

namespace bmf {
namespace {

// The glyph after painting `points` all or nothing, as an edit of `code`.
TEditResult PaintWhole(const TBmfFont& font, std::uint8_t code, const std::vector<TFontPoint>& points,
                       std::uint8_t index) {
    TGlyphPainter painter(font.Glyphs[code]);
    TPaintCount count = painter.PaintAll(points, index);
    if (!count.Refusal.empty()) return TEditResult::Refuse(std::move(count.Refusal));
    if (count.Changed == 0) return {ReplaceGlyph(font, code, font.Glyphs[code])};
    return {ReplaceGlyph(font, code, painter.Glyph())};
}

}  // namespace

std::vector<TFontPoint> LinePoints(TFontPoint from, TFontPoint to) {
    std::vector<TFontPoint> points;
    AppendLine(from, to, points);
    return points;
}

// Snaps the end of a line to the horizontal, the vertical or a diagonal, whichever is nearest.
// From (0, 0), an end at (10, 4) becomes (10, 0), since 40000 is at most 41420.
TFontPoint ConstrainLine(TFontPoint from, TFontPoint to) {
    const long dx = long{to.X} - from.X;
    const long dy = long{to.Y} - from.Y;
    const long across = std::labs(dx);
    const long down = std::labs(dy);
    // tan(22.5 degrees) is about 0.4142: below it the line is nearer the axis than the diagonal.
    if (down * 10000 <= across * 4142) return {to.X, from.Y};
    if (across * 10000 <= down * 4142) return {from.X, to.Y};
    // The diagonal's side is the mean of both distances, a half rounded up: (10, 7) gives (17 + 1)
    // / 2 = 9 and so (9, 9). The signs of dx and dy then choose the quadrant.
    const long side = (across + down + 1) / 2;
    return {static_cast<int>(from.X + (dx < 0 ? -side : side)), static_cast<int>(from.Y + (dy < 0 ? -side : side))};
}

TEditResult PaintLine(const TBmfFont& font, std::uint8_t code, TFontPoint from, TFontPoint to, std::uint8_t index) {
    return PaintWhole(font, code, LinePoints(from, to), index);
}

TEditResult PaintRectangle(const TBmfFont& font, std::uint8_t code, TFontPoint corner, TFontPoint opposite,
                           std::uint8_t index, TShapeFill fill) {
    const TFontRect rect = RectBetween(corner, opposite);
    // A rectangle larger than any glyph is refused by its size alone; no need to list it.
    if (rect.Width > kMaxGlyphSide || rect.Height > kMaxGlyphSide) {
        if (index != 0) return TEditResult::Refuse(BoxRefusal(rect, false));
    }
    // Index 0 has nothing to erase outside the box, so clipping loses nothing and keeps the list
    // of points short however large the rectangle is.
    const TFontRect shown = index == 0 ? Intersect(rect, BoxOf(font.Glyphs[code])) : rect;
    std::vector<TFontPoint> points;
    for (int y = shown.Top; y < shown.Bottom(); ++y) {
        // Edges are those of the whole rectangle, not of the clipped one. Otherwise erasing an
        // outline that reaches past the box would also erase along the box's border.
        const bool edge = y == rect.Top || y == rect.Bottom() - 1;
        for (int x = shown.Left; x < shown.Right(); ++x) {
            if (fill == TShapeFill::Filled || edge || x == rect.Left || x == rect.Right() - 1) points.push_back({x, y});
        }
    }
    return PaintWhole(font, code, points, index);
}

TEditResult FloodFill(const TBmfFont& font, std::uint8_t code, TFontPoint at, std::uint8_t index) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    const int startX = at.X - glyph.OffsetX;
    const int startY = at.Y - glyph.OffsetY;
    // A start pixel that already has `index` must end here: the target would equal the index,
    // painted pixels would keep matching, and the loop would not finish.
    if (!BoxOf(glyph).Contains(at) || glyph.Pixel(startX, startY) == index) return {ReplaceGlyph(font, code, glyph)};
    const std::uint8_t target = glyph.Pixel(startX, startY);
    TBmfGlyph after = glyph;
    std::vector<TFontPoint> pending = {{startX, startY}};
    after.SetPixel(startX, startY, index);
    while (!pending.empty()) {
        const TFontPoint p = pending.back();
        pending.pop_back();
        for (const TFontPoint next :
             {TFontPoint{p.X - 1, p.Y}, TFontPoint{p.X + 1, p.Y}, TFontPoint{p.X, p.Y - 1}, TFontPoint{p.X, p.Y + 1}}) {
            if (!after.Contains(next.X, next.Y) || after.Pixel(next.X, next.Y) != target) continue;
            // A pixel is painted when it is queued, not when it is taken out, so it no longer
            // matches the target and enters `pending` only once. Only the four side neighbours are
            // tried, so the fill does not slip through a diagonal gap.
            after.SetPixel(next.X, next.Y, index);
            pending.push_back(next);
        }
    }
    return {ReplaceGlyph(font, code, std::move(after))};
}

std::optional<std::uint8_t> PickIndex(const TBmfFont& font, std::uint8_t code, TFontPoint at) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    // Outside the box there is no index at all, which the caller can tell apart from a pixel of
    // index 0 inside it.
    if (!BoxOf(glyph).Contains(at)) return std::nullopt;
    return glyph.Pixel(at.X - glyph.OffsetX, at.Y - glyph.OffsetY);
}

}  // namespace bmf
