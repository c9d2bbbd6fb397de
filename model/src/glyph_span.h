// One TGlyphsEdit for a set of codes that need not be consecutive: the edit covers the
// codes from the lowest to the highest, and those between keep their glyph.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "bmf/font_edit.h"

namespace bmf {

// `change(glyph)` is called once for each distinct code of `codes` on the glyph of After.
template <typename TChange>
TGlyphsEdit EditGlyphSet(const TBmfFont& font, std::span<const std::uint8_t> codes, TChange change) {
    if (codes.empty()) return {};
    const auto [low, high] = std::minmax_element(codes.begin(), codes.end());
    TGlyphsEdit edit;
    edit.First = *low;
    edit.Before.assign(font.Glyphs.begin() + *low, font.Glyphs.begin() + *high + 1);
    edit.After = edit.Before;
    std::array<bool, kCodeCount> done{};
    for (const std::uint8_t code : codes) {
        if (done[code]) continue;
        done[code] = true;
        change(edit.After[code - *low]);
    }
    return edit;
}

}  // namespace bmf
