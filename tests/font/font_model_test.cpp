/*
 * Pins the in-memory font model, partly while compiling and partly at run time. The static_asserts
 * and the two designated-initialiser constants stop the build when a field's type or position
 * changes. The tests then cover default values, the packing of palette colours, ClearGlyphs and
 * HighestPaletteIndex. Whole-font checks go through SameFont and AllGlyphsEmpty, so a test need
 * not list the glyph fields itself.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "bmf/font.h"
#include "font_test_util.h"

namespace bmf {
namespace {

// The record fields must keep the widths and signedness of the file's record bytes.
static_assert(std::is_same_v<decltype(TBmfGlyph::Width), std::uint8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::Height), std::uint8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::OffsetX), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::OffsetY), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::Advance), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfFont::ExtraAdvance), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfFont::ColorCount), std::uint8_t>);

// Designated initialisers only compile in declaration order, so these pin the field order.
[[maybe_unused]] const TBmfGlyph kGlyphOrder{.Width = 1, .Height = 2, .OffsetX = 3, .OffsetY = 4, .Advance = 5,
                                             .Pixels = {}};
[[maybe_unused]] const TBmfFont kFontOrder{.ColorCount = 1,
                                          .HeaderByte11 = 2,
                                          .Palette = {},
                                          .Glyphs = {},
                                          .HeaderByte5 = 3,
                                          .HeaderByte6 = 4,
                                          .HeaderByte7 = 5,
                                          .ExtraAdvance = 6,
                                          .HeaderByte9 = 7};

TEST(FontModel, NewFontIsAllZero) {
    const TBmfFont font;
    EXPECT_EQ(font.ColorCount, 0);
    EXPECT_EQ(font.HeaderByte11, 0);
    EXPECT_EQ(font.HeaderByte5, 0);
    EXPECT_EQ(font.HeaderByte6, 0);
    EXPECT_EQ(font.HeaderByte7, 0);
    EXPECT_EQ(font.ExtraAdvance, 0);
    EXPECT_EQ(font.HeaderByte9, 0);
    // The counter is an int, cast for the call: a uint8_t would wrap from 255 to 0 and never reach
    // a bound of 256.
    for (int index = 0; index < kPaletteSize; ++index) {
        EXPECT_EQ(font.PaletteColor(static_cast<std::uint8_t>(index)), clBlack) << index;
    }
    EXPECT_TRUE(test::AllGlyphsEmpty(font));
}

TEST(FontModel, PaletteColorPutsRedInTheLowestByte) {
    TBmfFont font;
    font.Palette[7] = {255, 128, 3};
    font.Palette[255] = {1, 2, 254};
    // Red 255 is 0xFF in the low byte, green 128 is 0x80 shifted by 8, blue 3 is shifted by 16,
    // and the top byte stays 0.
    EXPECT_EQ(font.PaletteColor(7), 0x000380FFu);
    EXPECT_EQ(font.PaletteColor(255), 0x00FE0201u);
    EXPECT_EQ(font.PaletteColor(0), clBlack);
}

TEST(FontModel, ClearGlyphsEmptiesEveryGlyphAndKeepsPaletteAndHeader) {
    TBmfFont font;
    font.ColorCount = 9;
    font.HeaderByte5 = 5;
    font.ExtraAdvance = -2;
    font.Palette[1] = {10, 20, 30};
    font.Glyphs[0] = TBmfGlyph{2, 1, -1, 3, 4, {1, 1}};
    // No box and no pixels, but offsets and an advance: clearing must reset these too, up to the
    // last slot.
    font.Glyphs[255] = TBmfGlyph{0, 0, 7, 7, 9, {}};
    font.Glyphs[65] = TBmfGlyph{5, 0, 0, 0, 0, {}};
    // Built with the same header and palette but untouched glyphs, so SameFont checks both halves
    // of the promise.
    TBmfFont expected;
    expected.ColorCount = 9;
    expected.HeaderByte5 = 5;
    expected.ExtraAdvance = -2;
    expected.Palette[1] = {10, 20, 30};

    font.ClearGlyphs();
    EXPECT_TRUE(test::SameFont(font, expected));
    EXPECT_TRUE(test::AllGlyphsEmpty(font));

    font.ClearGlyphs();  // on an empty table it changes nothing
    EXPECT_TRUE(test::SameFont(font, expected));
}

TEST(FontModel, HighestPaletteIndexScansEveryPixel) {
    // A glyph without pixels gives 0, the same as one whose pixels are all 0.
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{}), 0);
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{3, 1, 0, 0, 0, {0, 0, 0}}), 0);
    // The highest value sits between lower ones, so returning the first or last pixel would fail.
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{4, 1, 0, 0, 0, {2, 0, 9, 1}}), 9);
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{2, 1, 0, 0, 0, {1, 255}}), 255);
}

}  // namespace
}  // namespace bmf
