// Comparing whole fonts field by field, for the tests of the model and the formats.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "bmf/font.h"

namespace bmf::test {

// Field-by-field comparison of two fonts, naming the first field that differs.
inline ::testing::AssertionResult SameFont(const TBmfFont& a, const TBmfFont& b) {
    const std::vector<std::uint8_t> headerA = {a.ColorCount,  a.HeaderByte11, a.HeaderByte5,
                                               a.HeaderByte6, a.HeaderByte7,  static_cast<std::uint8_t>(a.ExtraAdvance),
                                               a.HeaderByte9};
    const std::vector<std::uint8_t> headerB = {b.ColorCount,  b.HeaderByte11, b.HeaderByte5,
                                               b.HeaderByte6, b.HeaderByte7,  static_cast<std::uint8_t>(b.ExtraAdvance),
                                               b.HeaderByte9};
    if (headerA != headerB) return ::testing::AssertionFailure() << "header bytes differ";
    for (int index = 0; index < kPaletteSize; ++index) {
        if (!(a.Palette[index] == b.Palette[index])) {
            return ::testing::AssertionFailure() << "palette entry " << index << " differs";
        }
    }
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& x = a.Glyphs[code];
        const TBmfGlyph& y = b.Glyphs[code];
        if (x.Width != y.Width || x.Height != y.Height || x.OffsetX != y.OffsetX || x.OffsetY != y.OffsetY ||
            x.Advance != y.Advance || x.Pixels != y.Pixels) {
            return ::testing::AssertionFailure() << "glyph " << code << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

inline bool AllGlyphsEmpty(const TBmfFont& font) {
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.Width || glyph.Height || glyph.OffsetX || glyph.OffsetY || glyph.Advance || !glyph.Pixels.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace bmf::test

namespace bmf {

// What a failed EXPECT_EQ of two fonts prints: a summary, not 256 glyphs of bytes; use
// test::EqualFonts for the differences.
inline void PrintTo(const TBmfFont& font, std::ostream* out) {
    int glyphs = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) glyphs += glyph.IsEmpty() && glyph.Advance == 0 ? 0 : 1;
    *out << "font of " << glyphs << " glyphs, palette count " << font.PaletteCount << ", info \"" << font.InfoText
         << "\"";
}

namespace test {

// Equality of every field, naming the differences when there are some.
inline ::testing::AssertionResult EqualFonts(const TBmfFont& a, const TBmfFont& b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << FontDifference(a, b);
}

}  // namespace test
}  // namespace bmf
