// Edits as values: applied and undone, each kind gives back the font it started from, byte
// for byte; redone, the same result as the first time.
#include "bmf/font_edit.h"

#include <gtest/gtest.h>

#include <random>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/same_font.h"

namespace bmf {
namespace {

// Each call builds a new font, so a test can compare an edited one with an untouched start. The
// rows "12" and "3." of glyph A become the indices 1, 2, 3, 0.
TBmfFont StartFont() {
    return test::Decoded(test::FontBuilder()
                             .Header(1, 2, 3, -1, 5, 4, 7)
                             .Color(63, 0, 0)
                             .Color(0, 63, 0)
                             .Color(0, 0, 63)
                             .Info("start")
                             .Glyph('A', 0, -2, 3, {"12", "3."})
                             .Glyph('B', 1, -1, 2, {"1"})
                             .Bytes());
}

struct TEditCase {
    const char* Name;
    TFontEdit (*Make)(const TBmfFont& font);
};

// Needs a box of at least 2x2. In StartFont's A the pixel at (1, 1) goes from 0 to 2.
TBmfGlyph Painted(const TBmfGlyph& glyph) {
    TBmfGlyph after = glyph;
    after.SetPixel(1, 1, 2);
    return after;
}

TBmfGlyph Grown(const TBmfGlyph& glyph) {
    TBmfGlyph after = glyph;
    after.Resize(4, 3);
    after.OffsetX = -1;
    return after;
}

// Each entry must change the bytes StartFont encodes to, as the first test asserts. The order
// counts too: SwapRenumbersThePixelsSoEveryColourStays takes the swap as kEdits[6], so new entries
// belong after it.
const TEditCase kEdits[] = {
    {"paint", [](const TBmfFont& f) -> TFontEdit { return ReplaceGlyph(f, 'A', Painted(f.Glyphs['A'])); }},
    {"resize", [](const TBmfFont& f) -> TFontEdit { return ReplaceGlyph(f, 'A', Grown(f.Glyphs['A'])); }},
    {"new glyph",
     [](const TBmfFont& f) -> TFontEdit {
         return ReplaceGlyph(f, 'z', {1, 1, 0, -1, 2, {3}});
     }},
    {"clear glyph", [](const TBmfFont& f) -> TFontEdit { return ReplaceGlyph(f, 'B', {}); }},
    {"paste of three",
     [](const TBmfFont& f) -> TFontEdit {
         // The codes 0x40 to 0x42 are '@', 'A' and 'B', so one edit fills an empty glyph and
         // overwrites two used ones.
         return ReplaceGlyphs(f, '@', {f.Glyphs['B'], f.Glyphs['B'], f.Glyphs['A']});
     }},
    {"palette entry",
     [](const TBmfFont& f) -> TFontEdit {
         return SetPaletteEntry(f, 2, {255, 255, 3});
     }},
    {"swap indices 1 and 3",
     [](const TBmfFont& f) -> TFontEdit {
         auto palette = f.Palette;
         std::swap(palette[1], palette[3]);
         std::array<std::uint8_t, kPaletteSize> renumber{};
         // The table gives the new index for each old one. It starts as the identity because an
         // entry left at 0 would send its pixels to index 0; then only 1 and 3 trade places.
         for (int i = 0; i < kPaletteSize; ++i) renumber[i] = static_cast<std::uint8_t>(i);
         std::swap(renumber[1], renumber[3]);
         return ReplacePalette(f, palette, f.PaletteCount, f.ColorCount, renumber);
     }},
    {"info text", [](const TBmfFont& f) -> TFontEdit { return SetInfoText(f, "changed"); }},
    {"extra advance",
     [](const TBmfFont& f) -> TFontEdit { return SetHeaderField(f, THeaderField::ExtraAdvance, 0xFD); }},
    {"colour count", [](const TBmfFont& f) -> TFontEdit { return SetHeaderField(f, THeaderField::ColorCount, 9); }},
};

TEST(FontEdit, EachKindUndoesToTheSameBytesAndRedoesToTheSameFont) {
    for (const TEditCase& c : kEdits) {
        SCOPED_TRACE(c.Name);
        TBmfFont font = StartFont();
        const std::vector<std::uint8_t> start = EncodeFont(font);
        const TFontEdit edit = c.Make(font);
        EXPECT_FALSE(IsNoChange(edit));

        ApplyEdit(font, edit, TEditDirection::Forward);
        const TBmfFont done = font;
        // Without this, an edit that did nothing would pass the undo checks below.
        EXPECT_NE(EncodeFont(done), start);
        ApplyEdit(font, edit, TEditDirection::Backward);
        EXPECT_EQ(EncodeFont(font), start);
        EXPECT_TRUE(test::EqualFonts(font, StartFont()));
        ApplyEdit(font, edit, TEditDirection::Forward);
        EXPECT_TRUE(test::EqualFonts(font, done));
    }
}

TEST(FontEdit, SwapRenumbersThePixelsSoEveryColourStays) {
    TBmfFont font = StartFont();
    const TFontEdit swap = kEdits[6].Make(font);
    ApplyEdit(font, swap, TEditDirection::Forward);
    const TBmfFont start = StartFont();
    EXPECT_EQ(font.Glyphs['A'].Pixels, (std::vector<std::uint8_t>{3, 2, 1, 0}));
    for (int i = 0; i < 4; ++i) {
        // The first pixel of A moves from index 1 to 3 while the colour of entry 1 moves to entry
        // 3, so looking up each index in its own font's palette gives the same colour.
        EXPECT_EQ(font.PaletteColor(font.Glyphs['A'].Pixels[i]), start.PaletteColor(start.Glyphs['A'].Pixels[i]));
    }
}

TEST(FontEdit, SuccessiveChangesOfOneThingMerge) {
    const TBmfFont font = StartFont();
    TBmfFont after = font;
    TFontEdit first = ReplaceGlyph(after, 'A', Painted(after.Glyphs['A']));
    ApplyEdit(after, first, TEditDirection::Forward);
    // Made once the first edit is applied, so it starts where that one ended and the two form a
    // chain that a single step can undo.
    const TFontEdit second = ReplaceGlyph(after, 'A', Grown(after.Glyphs['A']));
    ApplyEdit(after, second, TEditDirection::Forward);

    // On success first covers both changes: one backward step takes the font back past the resize
    // and the painting.
    ASSERT_TRUE(MergeEdits(first, second));
    TBmfFont undone = after;
    ApplyEdit(undone, first, TEditDirection::Backward);
    EXPECT_TRUE(test::EqualFonts(undone, font));

    TFontEdit other = ReplaceGlyph(font, 'B', {});
    EXPECT_FALSE(MergeEdits(other, second));
    TFontEdit text = SetInfoText(font, "x");
    EXPECT_FALSE(MergeEdits(text, second));
    EXPECT_TRUE(IsNoChange(ReplaceGlyph(font, 'A', font.Glyphs['A'])));
}

// A random edit of the font as it stands.
TFontEdit RandomEdit(const TBmfFont& font, std::mt19937& random) {
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto code = static_cast<std::uint8_t>(pick(0, 255));
    switch (pick(0, 5)) {
        case 0: {
            TBmfGlyph glyph = font.Glyphs[code];
            // Resizing comes first so that the fill below covers the new box. A side of 0 leaves
            // no pixels, while the offset and advance are still set.
            glyph.Resize(static_cast<std::uint8_t>(pick(0, 6)), static_cast<std::uint8_t>(pick(0, 6)));
            for (std::uint8_t& pixel : glyph.Pixels) pixel = static_cast<std::uint8_t>(pick(0, 4));
            glyph.OffsetX = static_cast<std::int8_t>(pick(-128, 127));
            glyph.Advance = static_cast<std::int8_t>(pick(-128, 127));
            return ReplaceGlyph(font, code, glyph);
        }
        case 1: {
            std::vector<TBmfGlyph> glyphs(static_cast<std::size_t>(pick(1, 4)), font.Glyphs[code]);
            return ReplaceGlyphs(font, code, glyphs);
        }
        case 2:
            return SetPaletteEntry(
                font, static_cast<std::uint8_t>(pick(1, 255)),
                {static_cast<std::uint8_t>(pick(0, 255)), 7, static_cast<std::uint8_t>(pick(0, 255))});
        case 3: {
            std::array<std::uint8_t, kPaletteSize> renumber{};
            for (int i = 0; i < kPaletteSize; ++i) renumber[i] = static_cast<std::uint8_t>(i);
            // Drawing from 1 keeps entry 0 and the pixels of index 0 in place. The two may be
            // equal, which leaves the table as the identity.
            const int a = pick(1, 255);
            const int b = pick(1, 255);
            std::swap(renumber[a], renumber[b]);
            auto palette = font.Palette;
            std::swap(palette[a], palette[b]);
            return ReplacePalette(font, palette, static_cast<unsigned>(pick(0, 255)),
                                  static_cast<std::uint8_t>(pick(0, 255)), renumber);
        }
        case 4: return SetInfoText(font, std::string(static_cast<std::size_t>(pick(0, 300)), 'q'));
        default:
            // The cast relies on the enumerators running from 0 to kHeaderFieldCount - 1 without
            // gaps.
            return SetHeaderField(font, static_cast<THeaderField>(pick(0, kHeaderFieldCount - 1)),
                                  static_cast<std::uint8_t>(pick(0, 255)));
    }
}

TEST(FontEdit, ThousandRandomEditsUndoneInReverseGiveTheOriginal) {
    // The fixed seed repeats the same edits from run to run with one standard library; another may
    // draw different ones, since the standard does not fix the algorithm of
    // uniform_int_distribution.
    std::mt19937 random(20261222);
    TBmfFont font = StartFont();
    std::vector<TFontEdit> history;
    for (int n = 0; n < 1000; ++n) {
        // Each edit is drawn from the font as the earlier ones left it, so the history holds only
        // when undone from its end or replayed from its start.
        history.push_back(RandomEdit(font, random));
        ApplyEdit(font, history.back(), TEditDirection::Forward);
        // Checked after each edit, so a pixel list out of step with its box is caught at the step
        // that caused it.
        for (const TBmfGlyph& glyph : font.Glyphs) ASSERT_EQ(glyph.Pixels.size(), glyph.PixelCount());
    }
    const TBmfFont done = font;
    for (auto edit = history.rbegin(); edit != history.rend(); ++edit) ApplyEdit(font, *edit, TEditDirection::Backward);
    EXPECT_TRUE(test::EqualFonts(font, StartFont()));
    EXPECT_EQ(EncodeFont(font), EncodeFont(StartFont()));
    for (const TFontEdit& edit : history) ApplyEdit(font, edit, TEditDirection::Forward);
    EXPECT_TRUE(test::EqualFonts(font, done));
}

}  // namespace
}  // namespace bmf
