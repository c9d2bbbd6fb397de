/*
 * Checks the in-memory font model, first at compile time and then at run time. The static
 * assertions and the two designated-initialiser constants stop the build when a field changes type
 * or place, and the tests cover what the model's functions return and change. Glyphs are written
 * as width, height, two offsets, advance and pixels by position, so these tests depend on the
 * order that the constants fix. Each test builds its own fonts and glyphs, so none depends on
 * another having run.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "bmf/font.h"
#include "bmf/font_guides.h"
#include "support/same_font.h"

namespace bmf {
namespace {

// The record fields must keep the widths and signedness of the file's record bytes.
static_assert(std::is_same_v<decltype(TBmfGlyph::Width), std::uint8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::Height), std::uint8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::OffsetX), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::OffsetY), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfGlyph::Advance), std::int8_t>);
// Signedness matters here: the value -2 used below would read back as 254 from an unsigned byte.
static_assert(std::is_same_v<decltype(TBmfFont::ExtraAdvance), std::int8_t>);
static_assert(std::is_same_v<decltype(TBmfFont::ColorCount), std::uint8_t>);

// Designated initialisers only compile in declaration order, so these pin the field order.
[[maybe_unused]] const TBmfGlyph kGlyphOrder{
    .Width = 1, .Height = 2, .OffsetX = 3, .OffsetY = 4, .Advance = 5, .Pixels = {}};
// Neither constant is read, since compiling them is the whole check. Swapping two fields stops the
// build, but a new field between two others can still compile, because designators may skip
// members.
[[maybe_unused]] const TBmfFont kFontOrder{.ColorCount = 1,
                                           .HeaderByte11 = 2,
                                           .Palette = {},
                                           .Glyphs = {},
                                           .HeaderByte5 = 3,
                                           .HeaderByte6 = 4,
                                           .HeaderByte7 = 5,
                                           .ExtraAdvance = 6,
                                           .HeaderByte9 = 7,
                                           .InfoText = {},
                                           .PaletteCount = 0};

TEST(FontModel, NewFontIsAllZero) {
    const TBmfFont font;
    EXPECT_EQ(font.ColorCount, 0);
    EXPECT_EQ(font.HeaderByte11, 0);
    EXPECT_EQ(font.HeaderByte5, 0);
    EXPECT_EQ(font.HeaderByte6, 0);
    EXPECT_EQ(font.HeaderByte7, 0);
    EXPECT_EQ(font.ExtraAdvance, 0);
    EXPECT_EQ(font.HeaderByte9, 0);
    // An int counter, because the table reaches entry 255: a uint8_t would wrap from 255 to 0 and
    // the loop would not end.
    for (int index = 0; index < kPaletteSize; ++index) {
        EXPECT_EQ(font.PaletteColor(static_cast<std::uint8_t>(index)), clBlack) << index;
    }
    EXPECT_TRUE(test::AllGlyphsEmpty(font));
}

TEST(FontModel, PaletteColorPutsRedInTheLowestByte) {
    TBmfFont font;
    font.Palette[7] = {255, 128, 3};
    font.Palette[255] = {1, 2, 254};
    // Red 255 is FF in the low byte, green 128 is 80 in the next and blue 3 is 03 above them,
    // giving 0x000380FF.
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
    // No pixels but non-zero offsets and advance, so clearing must reset the metrics too, not just
    // the buffers. Glyph 65 does the same for a width without pixels.
    font.Glyphs[255] = TBmfGlyph{0, 0, 7, 7, 9, {}};
    font.Glyphs[65] = TBmfGlyph{5, 0, 0, 0, 0, {}};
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
    // A glyph without pixels gives 0, the same answer as one whose pixels are all 0.
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{}), 0);
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{3, 1, 0, 0, 0, {0, 0, 0}}), 0);
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{4, 1, 0, 0, 0, {2, 0, 9, 1}}), 9);
    EXPECT_EQ(HighestPaletteIndex(TBmfGlyph{2, 1, 0, 0, 0, {1, 255}}), 255);
}

TEST(FontModel, GlyphPixelsByColumnAndRow) {
    TBmfGlyph glyph{3, 2, 0, 0, 4, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(glyph.Pixel(0, 0), 1);
    // Pixels are stored row by row, at y * Width + x: column 2 of row 1 is 1 * 3 + 2 = 5, the last
    // byte. SetPixel(1, 1) below reaches byte 4 the same way.
    EXPECT_EQ(glyph.Pixel(2, 1), 6);
    glyph.SetPixel(1, 1, 9);
    EXPECT_EQ(glyph.Pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 9, 6}));
    EXPECT_TRUE(glyph.Contains(2, 1));
    // Column 3 equals the width and is already outside. A negative row must be refused, not
    // wrapped to a large unsigned number.
    EXPECT_FALSE(glyph.Contains(3, 0));
    EXPECT_FALSE(glyph.Contains(0, -1));
}

struct TResizeCase {
    const char* Name;
    std::uint8_t Width;
    std::uint8_t Height;
    std::vector<std::uint8_t> Expected;
};

// A 3 x 2 glyph 1 2 3 / 4 5 6 resized: what stays inside keeps its place from the top left.
TEST(FontModel, ResizeKeepsThePixelsThatStayInside) {
    // Rows are laid out anew for each width: at width 2 the 4 moves from byte 3 to byte 2, and at
    // width 4 a 0 follows the 3. With zero height the width stays 3 although no pixels remain.
    const TResizeCase cases[] = {
        {"same", 3, 2, {1, 2, 3, 4, 5, 6}},
        {"narrower", 2, 2, {1, 2, 4, 5}},
        {"wider and taller", 4, 3, {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
        {"one row", 3, 1, {1, 2, 3}},
        {"nothing", 0, 0, {}},
        {"zero height", 3, 0, {}},
    };
    for (const TResizeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmfGlyph glyph{3, 2, -1, 2, 4, {1, 2, 3, 4, 5, 6}};
        glyph.Resize(c.Width, c.Height);
        // Offsets and advance must come through unchanged, as a resize touches only the box and
        // its pixels.
        EXPECT_EQ(glyph, (TBmfGlyph{c.Width, c.Height, -1, 2, 4, c.Expected}));
        EXPECT_EQ(glyph.Pixels.size(), glyph.PixelCount());
    }
    TBmfGlyph empty;
    empty.Resize(2, 1);
    EXPECT_EQ(empty.Pixels, (std::vector<std::uint8_t>{0, 0}));
}

TEST(FontModel, EqualityComparesEveryFieldAndDifferenceNamesThem) {
    TBmfFont a;
    a.InfoText = "same";
    a.Glyphs['A'] = TBmfGlyph{2, 1, 0, 0, 3, {1, 2}};
    TBmfFont b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(FontDifference(a, b), "");

    b.Glyphs['A'].SetPixel(1, 0, 7);
    b.PaletteCount = 4;
    b.InfoText = "other";
    EXPECT_NE(a, b);
    // Lines don't follow declaration order, where InfoText comes before PaletteCount. The glyph
    // line gives the code of 'A', 65, and the first differing byte: column 1 of row 0 is byte 1.
    EXPECT_EQ(FontDifference(a, b),
              "PaletteCount: 0, 4\n"
              "InfoText: \"same\", \"other\"\n"
              "glyph 65 pixels differ from byte 1 (2 and 2 bytes)\n");
    // The third argument caps the number of lines, and nothing marks that more differences were
    // left out.
    EXPECT_EQ(FontDifference(a, b, 1), "PaletteCount: 0, 4\n");
}

// The baseline guide: where the ink of most letters and digits ends, whatever other glyphs
// and the empty rows of their boxes do.
TEST(FontModel, DefaultBaselineIsWhereMostLettersEnd) {
    TBmfFont font;
    EXPECT_EQ(DefaultBaseline(font), 0) << "no letters: the pen line";
    // Every pixel is inked, so the ink ends at offsetY + height: 2 + 9 = 11 for 'A' and 5 + 8 = 13
    // for 'g'.
    auto box = [&](int code, int offsetY, int height) {
        font.Glyphs[code].SetBox(1, static_cast<std::uint8_t>(height), TGlyphPixels(std::size_t(height), 1));
        font.Glyphs[code].OffsetY = static_cast<std::int8_t>(offsetY);
    };
    box('_', 10, 1);  // not a letter
    EXPECT_EQ(DefaultBaseline(font), 0);
    box('A', 2, 9), box('b', 0, 11), box('7', 4, 7);  // all end 11 rows below the pen line
    box('g', 5, 8), box('y', 5, 8);                   // descenders
    EXPECT_EQ(DefaultBaseline(font), 11);
    box('p', 7, 8), box('q', 7, 8), box('j', 7, 8);  // three end at 15, three at 11, two at 13
    EXPECT_EQ(DefaultBaseline(font), 11) << "a tie goes to the highest line";

    // Cells of 8 rows from 6 above the pen: the ink of most letters ends on the pen line.
    TBmfFont cells;
    for (const char* art : {"x", "o", "n", "g", "q"}) {
        const bool descender = art[0] == 'g' || art[0] == 'q';
        TGlyphPixels pixels(8, 0);
        // Rows 0 and 1 stay empty. Ink ends at row 6, or at row 8 for the descenders, and the
        // offset of -6 turns these into 0 and 2. Three letters against two give 0, whereas the box
        // bottoms would give 2 for all five.
        for (int y = 2; y < (descender ? 8 : 6); ++y) pixels[static_cast<std::size_t>(y)] = 1;
        cells.Glyphs[static_cast<unsigned char>(art[0])].SetBox(1, 8, std::move(pixels));
        cells.Glyphs[static_cast<unsigned char>(art[0])].OffsetY = -6;
    }
    EXPECT_EQ(DefaultBaseline(cells), 0);
}

}  // namespace
}  // namespace bmf
