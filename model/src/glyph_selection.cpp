/*
 * Copies, clears, moves and pastes rectangles of one glyph's pixels. Areas and points arrive in
 * font pixels, so each pixel access subtracts the glyph's offsets to reach box coordinates. The
 * edits work on a copy of the glyph and hand it to ReplaceGlyph, leaving the font as it was.
 * Clearing and moving stay inside the existing box, while a paste goes through TGlyphPainter and
 * may grow it.
 */
#include "bmf/glyph_selection.h"

#include <algorithm>

#include "glyph_painter.h"

namespace bmf {
namespace {

// Does no bounds check of its own: `area` must already lie inside the glyph's box, as the result
// of SelectionInBox does.
void Clear(TBmfGlyph& glyph, const TFontRect& area) {
    for (int y = area.Top; y < area.Bottom(); ++y) {
        for (int x = area.Left; x < area.Right(); ++x) glyph.SetPixel(x - glyph.OffsetX, y - glyph.OffsetY, 0);
    }
}

}  // namespace

TFontRect SelectionInBox(const TBmfGlyph& glyph, const TFontRect& area) { return Intersect(area, BoxOf(glyph)); }

TPixelBlock CopyBlock(const TBmfGlyph& glyph, const TFontRect& area) {
    TPixelBlock block{SelectionInBox(glyph, area), {}};
    if (block.IsEmpty()) return {};
    block.Pixels.reserve(static_cast<std::size_t>(block.Area.Width) * block.Area.Height);
    for (int y = block.Area.Top; y < block.Area.Bottom(); ++y) {
        for (int x = block.Area.Left; x < block.Area.Right(); ++x) {
            block.Pixels.push_back(glyph.Pixel(x - glyph.OffsetX, y - glyph.OffsetY));
        }
    }
    return block;
}

TEditResult ClearBlock(const TBmfFont& font, std::uint8_t code, const TFontRect& area) {
    TBmfGlyph after = font.Glyphs[code];
    Clear(after, SelectionInBox(after, area));
    return {ReplaceGlyph(font, code, std::move(after))};
}

TEditResult MoveBlock(const TBmfFont& font, std::uint8_t code, const TFontRect& area, int dx, int dy) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    const TPixelBlock block = CopyBlock(glyph, area);
    TBmfGlyph after = glyph;
    if (block.IsEmpty() || (dx == 0 && dy == 0)) return {ReplaceGlyph(font, code, std::move(after))};
    // The block was copied before this, so the old and new places may overlap: a block 3 wide
    // moved by 1 still lands whole.
    Clear(after, block.Area);
    const TFontRect box = BoxOf(glyph);
    for (int row = 0; row < block.Area.Height; ++row) {
        for (int column = 0; column < block.Area.Width; ++column) {
            const TFontPoint to{block.Area.Left + column + dx, block.Area.Top + row + dy};
            // What moves past the box is dropped, not kept by growing the box. Pixels of index 0
            // are written like the others and erase what lies under them.
            if (!box.Contains(to)) continue;
            after.SetPixel(to.X - glyph.OffsetX, to.Y - glyph.OffsetY,
                           block.Pixels[static_cast<std::size_t>(row) * block.Area.Width + column]);
        }
    }
    return {ReplaceGlyph(font, code, std::move(after))};
}

TEditResult PasteBlock(const TBmfFont& font, std::uint8_t code, const TPixelBlock& block, TFontPoint at) {
    // PaintBlock gets a bare pointer and reads width * height indices from it, so the size must
    // match first. A negative side counts as 0 here.
    if (block.Pixels.size() !=
        static_cast<std::size_t>(std::max(block.Area.Width, 0)) * std::max(block.Area.Height, 0)) {
        return TEditResult::Refuse("the block's pixels do not match its size");
    }
    TGlyphPainter painter(font.Glyphs[code]);
    TPaintCount count = painter.PaintBlock(at, block.Area.Width, block.Area.Height, block.Pixels.data());
    if (!count.Refusal.empty()) return TEditResult::Refuse(std::move(count.Refusal));
    return {ReplaceGlyph(font, code, count.Changed == 0 && !count.BoxChanged ? font.Glyphs[code] : painter.Glyph())};
}

}  // namespace bmf
