/*
 * Derives guide rows and a common bounding box from a font's glyphs, without changing the font.
 * Rows are counted downward from the pen line, so a glyph's OffsetY is the row of its box's top.
 * The baseline is taken from the ink, while the other guides go by the boxes.
 */
#include "bmf/font_guides.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace bmf {
namespace {

bool IsLetterOrDigit(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
}

// The row below the glyph's lowest pixel of ink, counted from the top of its box; 0 for
// a glyph without ink.
int InkBottom(const TBmfGlyph& glyph) {
    for (int y = glyph.Height - 1; y >= 0; --y) {
        const std::uint8_t* row = glyph.Pixels.data() + static_cast<std::size_t>(y) * glyph.Width;
        for (int x = 0; x < glyph.Width; ++x) {
            if (row[x] != 0) return y + 1;
        }
    }
    return 0;
}

std::optional<int> TopOf(const TBmfFont& font, char code) {
    const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(code)];
    // A glyph without pixels has no top to report, and its OffsetY would give a misleading guide.
    if (glyph.PixelCount() == 0) return std::nullopt;
    return glyph.OffsetY;
}

}  // namespace

int DefaultBaseline(const TBmfFont& font) {
    // A box's bottom is OffsetY + Height rows below the pen line: -128 .. 382.
    constexpr int kLowest = -128;
    std::array<int, 128 + 383> counts{};
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsLetterOrDigit(code)) continue;
        const int bottom = InkBottom(glyph);
        if (bottom == 0) continue;
        // Shifting by kLowest makes the row a valid array index: OffsetY -10 with ink bottom 12
        // gives row 2, counted in slot 130.
        ++counts[static_cast<std::size_t>(glyph.OffsetY + bottom - kLowest)];
    }
    int best = 0;
    int bestCount = 0;
    for (std::size_t at = 0; at < counts.size(); ++at) {
        // The strict comparison keeps the smallest row on a tie, and the result stays 0 when no
        // letter or digit has ink.
        if (counts[at] > bestCount) {
            bestCount = counts[at];
            best = static_cast<int>(at) + kLowest;
        }
    }
    return best;
}

TFontRect UnionBox(const TBmfFont& font) {
    TFontRect box;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        const TFontRect own = BoxOf(glyph);
        if (own.IsEmpty()) continue;
        // An empty box must be replaced rather than joined, or its origin would be drawn into the
        // union.
        if (box.IsEmpty()) {
            box = own;
            continue;
        }
        const int left = std::min(box.Left, own.Left);
        const int top = std::min(box.Top, own.Top);
        box = {left, top, std::max(box.Right(), own.Right()) - left, std::max(box.Bottom(), own.Bottom()) - top};
    }
    return box;
}

std::optional<int> CapHeightRow(const TBmfFont& font) { return TopOf(font, 'H'); }

std::optional<int> XHeightRow(const TBmfFont& font) { return TopOf(font, 'x'); }

}  // namespace bmf
