#include "bench_fonts.h"

namespace bmf::bench {
namespace {

// Distinct, non-black colours for indices 1..255; index 0 stays black.
void FillPalette(TBmfFont& font) {
    for (int index = 1; index < kPaletteSize; ++index) {
        font.Palette[index] = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
                               static_cast<std::uint8_t>(index * 37)};
    }
    font.ColorCount = 0;  // the palette count a save writes then follows the pixels
}

// A glyph whose pixels run through the indices 1..255, so every pixel is inked and the
// colours vary from one fill to the next.
TBmfGlyph InkedGlyph(int code, int width, int height, std::int8_t offset, std::int8_t advance) {
    TBmfGlyph glyph{static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), offset, offset, advance, {}};
    glyph.Pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < glyph.Pixels.size(); ++i) {
        glyph.Pixels[i] = static_cast<std::uint8_t>(1 + (i + static_cast<std::size_t>(code)) % 255);
    }
    return glyph;
}

}  // namespace

TBmfFont SmallSquaresFont() {
    TBmfFont font;
    FillPalette(font);
    for (int code = 0; code < kCodeCount; ++code) {
        font.Glyphs[code] = InkedGlyph(code, kSmallSide, kSmallSide, 0, kSmallAdvance);
    }
    return font;
}

std::string SmallSquaresText() {
    std::string text;
    for (int code = 1; code < kCodeCount; ++code) text.push_back(static_cast<char>(code));
    return text;
}

TBmfFont LargeSquaresFont() {
    TBmfFont font;
    FillPalette(font);
    font.Glyphs['A'] = InkedGlyph('A', 15, 34, -1, 15);
    return font;
}

TBmfFont LargestFont() {
    TBmfFont font;
    FillPalette(font);
    for (int code = 0; code < kCodeCount; ++code) font.Glyphs[code] = InkedGlyph(code, 255, 255, 0, 127);
    return font;
}

std::string LargestInfoText() { return std::string(255, 'i'); }

TBmfFont SolidGlyphFont(unsigned char code, std::int8_t advance) {
    TBmfFont font;
    font.Palette[1] = {255, 255, 255};
    font.Palette[2] = {255, 0, 0};
    font.PaletteCount = 2;
    font.ColorCount = 3;
    TBmfGlyph& glyph = font.Glyphs[code];
    glyph.SetBox(kMaxGlyphSide, kMaxGlyphSide, TGlyphPixels(std::size_t{kMaxGlyphSide} * kMaxGlyphSide, 1));
    glyph.Advance = advance;
    return font;
}

}  // namespace bmf::bench
