// Palette changes: the entries, the palette count and ColorCount each leaves, undone to the
// same bytes; swaps and removals that renumber pixels draw every glyph as before.
#include "bmf/palette_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "edit_check.h"
#include "support/case_name.h"
#include "support/rendered.h"

namespace bmf {
namespace {

// Five entries, ColorCount 0 as some files have it; the glyphs use entries 2 and 5 only.
TBmfFont SparseFont() {
    // Entries count from 1 in the order they are added. With 1, 3 and 4 unused, removing the
    // unused ones turns 2 into 1 and 5 into 2. Entry 5 is used by both glyphs, which gives the
    // refusal that names 2 glyphs.
    return test::Decoded(test::FontBuilder()
                             .Color(10, 10, 10)
                             .Color(20, 0, 0)
                             .Color(30, 30, 30)
                             .Color(40, 40, 40)
                             .Color(0, 0, 50)
                             .Glyph('a', 0, 0, 3, {"5.", "22"})
                             .Glyph('b', 0, -1, 2, {"5"})
                             .Bytes());
}

// Three entries, ColorCount 0; the third unused.
TBmfFont TopUnusedFont() {
    // Here the last entry can be removed, and ColorCount is already below the number of entries
    // left, so it has to stay 0.
    return test::Decoded(
        test::FontBuilder().Color(10, 10, 10).Color(20, 0, 0).Color(30, 30, 30).Glyph('a', 0, 0, 3, {"12"}).Bytes());
}

// EditFont without its unused grey.
TBmfFont AllUsedFont() {
    // The grey is entry 4, the last one, so one removal is enough: three entries and ColorCount 4
    // remain.
    TBmfFont font = test::EditFont();
    ApplyEdit(font, RemoveLastPaletteEntry(font).Edit, TEditDirection::Forward);
    return font;
}

// 255 entries, all used by one glyph.
TBmfFont FullFont() {
    test::FontBuilder builder;
    std::string row;
    for (int index = 1; index <= 255; ++index) {
        // Dividing by 4 keeps the component within 0..63. Neighbouring entries such as 4 to 7 get
        // the same colour and still count as separate entries.
        builder.Color(static_cast<std::uint8_t>(index / 4), 0, 0);
        // Glyph art has one character per pixel and cannot spell indexes up to 255, so the row is
        // filled with 1 and the real indexes are set after decoding. 255 pixels is also the widest
        // a glyph may be.
        row += '1';
    }
    TBmfFont font = test::Decoded(builder.Glyph('x', 0, 0, 1, {row}).Bytes());
    for (int index = 1; index <= 255; ++index)
        font.Glyphs['x'].SetPixel(index - 1, 0, static_cast<std::uint8_t>(index));
    return font;
}

// The 8-bit value a stored component of 0..63 is loaded as: 0 gives 3, 32 gives 131, 63 gives 255.
// A stored black is therefore (3, 3, 3), distinct from the (0, 0, 0) of entry 0. The casts are
// needed because the braces do not allow narrowing from int.
TPaletteEntry Loaded(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red * 4 + 3), static_cast<std::uint8_t>(green * 4 + 3),
            static_cast<std::uint8_t>(blue * 4 + 3)};
}

// Font and Make are kept as functions, so each test builds its own font and no row sees another's
// edits. For a refused row the entries and counts are those of the untouched font.
struct TPaletteCase {
    std::string Name;
    TBmfFont (*Font)();
    TEditResult (*Make)(const TBmfFont& font);
    std::vector<TPaletteEntry> Entries;  // 1..PaletteEntryCount after
    unsigned PaletteCount;
    // Kept apart from PaletteCount because the two need not agree: EditFont has 4 and 5,
    // SparseFont 5 and 0.
    int ColorCount;
    std::string Refusal;
    friend void PrintTo(const TPaletteCase& row, std::ostream* os) { *os << row.Name; }
};

// EditFont has red, green, blue and grey, PaletteCount 4, ColorCount 5; its glyphs use 1..3.
const TPaletteCase kPalette[] = {
    {"SetColorAsASaveKeepsIt",
     test::EditFont,
     [](const TBmfFont& f) {
         // The edit already holds the colour a save can keep: 10 becomes 2 * 4 + 3 = 11, 200
         // becomes 50 * 4 + 3 = 203, and 255 stays.
         return SetPaletteColor(f, 2, {10, 200, 255});
     },
     {Loaded(63, 0, 0), {11, 203, 255}, Loaded(0, 0, 63), Loaded(32, 32, 32)},
     4,
     5,
     ""},
    {"AddRaisesTheCounts",
     test::EditFont,
     [](const TBmfFont& f) {
         return AddPaletteEntry(f, {0, 0, 0});
     },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63), Loaded(32, 32, 32), {3, 3, 3}},
     5,
     6,
     ""},
    {"RemoveTheLastUnused",
     test::EditFont,
     [](const TBmfFont& f) { return RemoveLastPaletteEntry(f); },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63)},
     3,
     4,
     ""},
    {"SwapRenumbersThePixels",
     test::EditFont,
     [](const TBmfFont& f) { return SwapPaletteEntries(f, 1, 3); },
     {Loaded(0, 0, 63), Loaded(0, 63, 0), Loaded(63, 0, 0), Loaded(32, 32, 32)},
     4,
     5,
     ""},
    {"SwapWithItselfChangesNothing",
     test::EditFont,
     [](const TBmfFont& f) { return SwapPaletteEntries(f, 2, 2); },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63), Loaded(32, 32, 32)},
     4,
     5,
     ""},
    {"RemoveUnusedMovesTheRestDown",
     SparseFont,
     [](const TBmfFont& f) { return RemoveUnusedPaletteEntries(f); },
     {Loaded(20, 0, 0), Loaded(0, 0, 50)},
     2,
     0,
     ""},
    {"RemoveLastKeepsALowColorCount",
     TopUnusedFont,
     [](const TBmfFont& f) { return RemoveLastPaletteEntry(f); },
     {Loaded(10, 10, 10), Loaded(20, 0, 0)},
     2,
     0,
     ""},
    {"NothingUnusedChangesNothing",
     AllUsedFont,
     [](const TBmfFont& f) { return RemoveUnusedPaletteEntries(f); },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63)},
     3,
     4,
     ""},
    {"EntryZeroStaysBlack",
     test::EditFont,
     [](const TBmfFont& f) {
         return SetPaletteColor(f, 0, {255, 255, 255});
     },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63), Loaded(32, 32, 32)},
     4,
     5,
     "palette entry 0 is the background and stays black"},
    {"SetPastThePalette",
     test::EditFont,
     [](const TBmfFont& f) {
         // 5 is the first index past the four entries; setting it is refused and does not append
         // an entry.
         return SetPaletteColor(f, 5, {255, 255, 255});
     },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63), Loaded(32, 32, 32)},
     4,
     5,
     "palette entry 5 is past the palette's 4 entries"},
    {"SwapWithTheBackground",
     test::EditFont,
     [](const TBmfFont& f) { return SwapPaletteEntries(f, 0, 1); },
     {Loaded(63, 0, 0), Loaded(0, 63, 0), Loaded(0, 0, 63), Loaded(32, 32, 32)},
     4,
     5,
     "palette entry 0 is the background and stays black"},
    {"RemoveAnEntryInUse",
     SparseFont,
     [](const TBmfFont& f) { return RemoveLastPaletteEntry(f); },
     {Loaded(10, 10, 10), Loaded(20, 0, 0), Loaded(30, 30, 30), Loaded(40, 40, 40), Loaded(0, 0, 50)},
     5,
     0,
     "palette entry 5 is in use by 2 glyphs"},
    {"RemoveFromNoPalette",
     [] { return TBmfFont{}; },
     [](const TBmfFont& f) { return RemoveLastPaletteEntry(f); },
     {},
     0,
     0,
     "the palette has no entry to remove"},
};

// The drawing of every glyph of the font, one after the other, pixel for pixel.
std::vector<std::uint32_t> Drawing(const TBmfFont& font) {
    // Codes 1 to 255 in one string, so a pixel renumbered wrongly in any of these glyphs can show
    // in the drawing.
    std::string text;
    for (int code = 1; code < kCodeCount; ++code) text += static_cast<char>(code);
    const TRasterCanvas canvas = test::RenderedCanvas(font, text, 1, 2400, 80);
    // Copies the pixels out, as the canvas ends with this function. The length has to match the
    // 2400 x 80 passed above: 192000 pixels.
    return {canvas.Pixels(), canvas.Pixels() + std::size_t{2400} * 80};
}

class PaletteTest : public testing::TestWithParam<TPaletteCase> {};

TEST_P(PaletteTest, LeavesTheEntriesAndCountsAndUndoes) {
    const TPaletteCase& c = GetParam();
    TBmfFont font = c.Font();
    // Has to be drawn before RoundTrips, which leaves the edit applied to the font.
    const std::vector<std::uint32_t> before = Drawing(font);
    const TEditResult result = c.Make(font);
    if (c.Refusal.empty()) {
        EXPECT_EQ(result.Refusal, "");
    } else {
        EXPECT_TRUE(test::RefusedWith(result, c.Refusal));
    }
    EXPECT_TRUE(test::RoundTrips(font, result.Edit));
    // Asserted, not just expected, because the loop below pairs Entries, counted from 0, with
    // palette entries, counted from 1.
    ASSERT_EQ(PaletteEntryCount(font), c.Entries.size());
    for (std::size_t index = 1; index <= c.Entries.size(); ++index)
        EXPECT_EQ(font.Palette[index], c.Entries[index - 1]) << index;
    EXPECT_EQ(font.Palette[0], TPaletteEntry{});
    EXPECT_EQ(font.PaletteCount, c.PaletteCount);
    EXPECT_EQ(font.ColorCount, c.ColorCount);
    // A save writes exactly the entries the palette now has, and reloads as they are.
    const TBmfFont reloaded = test::Decoded(EncodeFont(font));
    EXPECT_EQ(reloaded.PaletteCount, c.Entries.size());
    // Compares the palettes whole. An edit that left a colour a save cannot keep, such as 10
    // instead of 11, would fail here.
    EXPECT_EQ(reloaded.Palette, font.Palette);
    // Only a colour set changes what the glyphs draw.
    if (c.Name != "SetColorAsASaveKeepsIt") {
        EXPECT_EQ(Drawing(font), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Palette, PaletteTest, testing::ValuesIn(kPalette), test::TCaseName());

// The table's rows show that a swap leaves the drawing alone; this looks at the indexes
// themselves. 1 and 3 trade places and 2 stays, so "12.." becomes "32..".
TEST(PaletteTools, SwapMovesEveryPixelWithItsColour) {
    TBmfFont font = test::EditFont();
    ApplyEdit(font, SwapPaletteEntries(font, 1, 3).Edit, TEditDirection::Forward);
    EXPECT_EQ(test::LookOf(font.Glyphs['C']).Rows, (std::vector<std::string>{"....", "32..", "1..."}));
    EXPECT_EQ(test::LookOf(font.Glyphs['A']).Rows, (std::vector<std::string>{".3.", "3.3", "333"}));
}

TEST(PaletteTools, RemoveUnusedRenumbersThePixels) {
    TBmfFont font = SparseFont();
    ApplyEdit(font, RemoveUnusedPaletteEntries(font).Edit, TEditDirection::Forward);
    // 2 has become 1 and 5 has become 2, so "5." over "22" reads "2." over "11".
    EXPECT_EQ(test::LookOf(font.Glyphs['a']).Rows, (std::vector<std::string>{"2.", "11"}));
    EXPECT_EQ(test::LookOf(font.Glyphs['b']).Rows, (std::vector<std::string>{"2"}));
}

// Every 8-bit value comes back from a save and a load as StoredColor says.
TEST(PaletteTools, StoredColorIsWhatASaveAndALoadGiveBack) {
    TBmfFont font = test::EditFont();
    for (int value = 0; value < 256; ++value) {
        // Red runs up while green runs down, so both pass through all 256 values; blue covers the
        // lower half.
        const TPaletteEntry chosen{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(255 - value),
                                   static_cast<std::uint8_t>(value / 2)};
        const TEditResult result = SetPaletteColor(font, 4, chosen);
        ApplyEdit(font, result.Edit, TEditDirection::Forward);
        const TPaletteEntry stored = StoredColor(chosen);
        ASSERT_EQ(test::Decoded(EncodeFont(font)).Palette[4], stored) << value;
        // A component has only 64 stored steps, four apart, so some values must shift: 0 comes
        // back as 3 and 200 as 203.
        EXPECT_LE(std::abs(stored.Red - chosen.Red), 3);
        EXPECT_LE(std::abs(stored.Green - chosen.Green), 3);
    }
}

TEST(PaletteTools, AddStopsAt255Entries) {
    const TBmfFont font = FullFont();
    EXPECT_EQ(PaletteEntryCount(font), 255u);
    EXPECT_TRUE(test::RefusedWith(AddPaletteEntry(font, {1, 2, 3}), "the palette already has 255 entries"));
    TBmfFont one = test::EditFont();
    // Starts ColorCount at 255, so the additions below must neither raise it further nor wrap it
    // round.
    one.ColorCount = 255;
    // Four entries plus 251 make 255. Each edit is made from the font the last one left, and
    // repeated colours are accepted as new entries.
    for (int n = 0; n < 251; ++n) ApplyEdit(one, AddPaletteEntry(one, {}).Edit, TEditDirection::Forward);
    EXPECT_EQ(PaletteEntryCount(one), 255u);
    EXPECT_EQ(one.ColorCount, 255);
}

TEST(PaletteTools, PixelsPerIndexCountsEveryGlyph) {
    const std::array<std::size_t, kPaletteSize> use = PixelsPerIndex(test::EditFont());
    EXPECT_EQ(use[0], 3u + 9 + 4);  // A, C and D's zeros
    // 'A' has 1 + 2 + 3 pixels of index 1 in its three rows, and 'C' has one. Pixels are counted
    // here, not glyphs.
    EXPECT_EQ(use[1], 6u + 1);
    EXPECT_EQ(use[2], 1u + 1);
    EXPECT_EQ(use[3], 1u);
    // The grey, which no glyph uses; an unused index reads 0.
    EXPECT_EQ(use[4], 0u);
}

}  // namespace
}  // namespace bmf
