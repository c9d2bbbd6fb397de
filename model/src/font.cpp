#include "bmf/font.h"

namespace bmf {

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
