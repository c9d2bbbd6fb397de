#include "bmf/font_guides.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace bmf {
namespace {

bool IsLetterOrDigit(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
}

std::optional<int> TopOf(const TBmfFont& font, char code) {
    const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(code)];
    if (glyph.PixelCount() == 0) return std::nullopt;
    return glyph.OffsetY;
}

}  // namespace

int DefaultBaseline(const TBmfFont& font) {
    // A box's bottom edge is OffsetY + Height: -128 .. 127 + 255.
    constexpr int kLowest = -128;
    std::array<int, 128 + 127 + 255 + 1> counts{};
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsLetterOrDigit(code) || glyph.PixelCount() == 0) continue;
        ++counts[static_cast<std::size_t>(glyph.OffsetY + glyph.Height - kLowest)];
    }
    int best = 0;
    int bestCount = 0;
    for (std::size_t n = 0; n < counts.size(); ++n) {
        const int row = static_cast<int>(n) + kLowest;
        const int count = counts[n];
        const bool nearer = std::abs(row) < std::abs(best) || (std::abs(row) == std::abs(best) && row < best);
        if (count > bestCount || (count == bestCount && count > 0 && nearer)) {
            best = row;
            bestCount = count;
        }
    }
    return best;
}

TFontRect UnionBox(const TBmfFont& font) {
    TFontRect box;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        const TFontRect own = BoxOf(glyph);
        if (own.IsEmpty()) continue;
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
