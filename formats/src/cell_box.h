// What the writers of cell fonts (PSF, hex) share: the union of the glyphs' boxes, relative
// to the pen, and the warning for colours that become one ink.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "bmf/font.h"

namespace bmf {

struct TCellBox {
    int Left = 0;  // pen-relative, as OffsetX and OffsetY
    int Top = 0;
    int Right = 0;  // one past the last column and row
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// The union of the boxes of the glyphs that have pixels, or nothing when none has.
inline std::optional<TCellBox> UnionCell(const TBmfFont& font) {
    std::optional<TCellBox> box;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.Width == 0 || glyph.Height == 0) continue;
        const TCellBox own{glyph.OffsetX, glyph.OffsetY, glyph.OffsetX + glyph.Width, glyph.OffsetY + glyph.Height};
        if (!box) {
            box = own;
            continue;
        }
        box = TCellBox{std::min(box->Left, own.Left), std::min(box->Top, own.Top), std::max(box->Right, own.Right),
                       std::max(box->Bottom, own.Bottom)};
    }
    return box;
}

// "the font's 3 colours became one ink ...", when the glyphs draw with more than index 1.
inline std::optional<std::string> OneInkWarning(const TBmfFont& font, std::string_view format) {
    std::uint8_t highest = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) highest = std::max(highest, HighestPaletteIndex(glyph));
    if (highest <= 1) return std::nullopt;
    return "a " + std::string(format) + " has one ink colour: every palette index but 0 (the glyphs use up to " +
           std::to_string(highest) + ") became ink";
}

}  // namespace bmf
