#include "bmf/font.h"

namespace bmf {

TColor TBmfFont::PaletteColor(std::uint8_t index) const {
    const TPaletteEntry& entry = Palette[index];
    return static_cast<TColor>(entry.Red) | (static_cast<TColor>(entry.Green) << 8) |
           (static_cast<TColor>(entry.Blue) << 16);
}

void TBmfFont::ClearGlyphs() {
    for (TBmfGlyph& glyph : Glyphs) {
        glyph = TBmfGlyph{};  // releases the buffer along with the record
    }
}

}  // namespace bmf

namespace bmf {

std::uint8_t HighestPaletteIndex(const TBmfGlyph& glyph) {
    // A plain max reduction, which the compiler vectorises: loads scan every pixel.
    std::uint8_t highest = 0;
    for (std::uint8_t index : glyph.Pixels) highest = index > highest ? index : highest;
    return highest;
}

}  // namespace bmf
