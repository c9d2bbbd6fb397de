#include "bmf/font_guides.h"

#include <array>

namespace bmf {
namespace {

bool IsLetterOrDigit(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9');
}

}  // namespace

int DefaultBaseline(const TBmfFont& font) {
    // A box's bottom is OffsetY + Height rows below the pen line: -128 .. 382.
    constexpr int kLowest = -128;
    std::array<int, 128 + 383> counts{};
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsLetterOrDigit(code) || glyph.Width == 0 || glyph.Height == 0) continue;
        ++counts[static_cast<std::size_t>(glyph.OffsetY + glyph.Height - kLowest)];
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
