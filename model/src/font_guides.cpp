#include "bmf/font_guides.h"

#include <array>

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
        ++counts[static_cast<std::size_t>(glyph.OffsetY + bottom - kLowest)];
    }
    int best = 0;
    int bestCount = 0;
    for (std::size_t at = 0; at < counts.size(); ++at) {
        if (counts[at] > bestCount) {
            bestCount = counts[at];
            best = static_cast<int>(at) + kLowest;
        }
    }
    return best;
}

}  // namespace bmf
