// The undo history's form of an edit: applied either way it gives exactly what the whole
// edit gives, and it holds only what the font cannot give back, so that a resize of every
// glyph of a large font costs the pixels it cut.
#include "bmf/stored_edit.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "bmf/glyph_metrics.h"
#include "bmf/glyph_tools.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/same_font.h"

namespace bmf {
namespace {

TBmfFont StartFont() {
    return test::Decoded(test::FontBuilder()
                             .Color(63, 0, 0)
                             .Color(0, 63, 0)
                             .Info("start")
                             .Glyph('A', 0, -2, 4, {"12.", "3.1", ".21"})
                             .Glyph('B', 1, -1, 3, {"...", ".1.", "..2"})
                             .Glyph('C', 0, 0, 2, {"11", "11"})
                             .Bytes());
}

TFontEdit Edit(const TEditResult& result) { return result.Edit; }

struct TStoreCase {
    const char* Name;
    TFontEdit (*Make)(const TBmfFont& font);
};

const std::array<std::uint8_t, 3> kABC{'A', 'B', 'C'};

const TStoreCase kStoreCases[] = {
    {"Paint",
     [](const TBmfFont& font) {
         TBmfGlyph after = font.Glyphs['A'];
         after.SetPixel(1, 1, 2);
         return TFontEdit(ReplaceGlyph(font, 'A', after));
     }},
    {"Shrink", [](const TBmfFont& font) { return Edit(SetMetric(font, kABC, TGlyphMetric::Width, 1)); }},
    {"ShrinkHeight", [](const TBmfFont& font) { return Edit(SetMetric(font, kABC, TGlyphMetric::Height, 1)); }},
    {"Grow", [](const TBmfFont& font) { return Edit(SetMetric(font, kABC, TGlyphMetric::Height, 5)); }},
    {"Trim", [](const TBmfFont& font) { return Edit(TrimBox(font, 'B')); }},
    {"Rotate", [](const TBmfFont& font) { return Edit(RotateClockwise(font, 'A')); }},
    {"Flip", [](const TBmfFont& font) { return Edit(FlipHorizontally(font, 'A')); }},
    {"Advance", [](const TBmfFont& font) { return Edit(SetMetric(font, kABC, TGlyphMetric::Advance, 7)); }},
    // Codes between the changed ones keep their glyphs and cost nothing.
    {"Range",
     [](const TBmfFont& font) {
         std::vector<TBmfGlyph> after(font.Glyphs.begin() + '@', font.Glyphs.begin() + 'D');
         after[2].Advance = 9;
         return TFontEdit(ReplaceGlyphs(font, '@', after));
     }},
    {"Palette",
     [](const TBmfFont& font) {
         return TFontEdit(SetPaletteEntry(font, 1, {1, 2, 3}));
     }},
};

class StoredEditOf : public testing::TestWithParam<TStoreCase> {};

TEST_P(StoredEditOf, AppliesBothWaysAsTheWholeEdit) {
    const TBmfFont start = StartFont();
    const TFontEdit edit = GetParam().Make(start);
    ASSERT_FALSE(IsNoChange(edit));
    TBmfFont expected = start;
    ApplyEdit(expected, edit, TEditDirection::Forward);

    const TStoredEdit stored = StoreEdit(edit);
    EXPECT_FALSE(IsStoredNoChange(stored));
    TBmfFont font = start;
    ApplyStoredEdit(font, stored, TEditDirection::Forward);
    EXPECT_TRUE(test::SameFont(font, expected));
    const TFontEdit restored = RestoreEdit(stored, font);
    TBmfFont undone = font;
    ApplyEdit(undone, restored, TEditDirection::Backward);
    EXPECT_TRUE(test::SameFont(undone, start));
    ApplyStoredEdit(font, stored, TEditDirection::Backward);
    EXPECT_TRUE(test::SameFont(font, start));
    ApplyStoredEdit(font, stored, TEditDirection::Forward);  // redo
    EXPECT_TRUE(test::SameFont(font, expected));
}

INSTANTIATE_TEST_SUITE_P(Edits, StoredEditOf, testing::ValuesIn(kStoreCases), test::TCaseName());

// The large case: 256 glyphs of 255 x 255. A step of Width one less keeps the cut column,
// a step back up keeps no pixels at all, where the whole edits hold two copies of the font.
TEST(StoredEdit, AResizeOfEveryGlyphHoldsTheCutPixels) {
    TBmfFont font;
    for (TBmfGlyph& glyph : font.Glyphs) {
        std::vector<std::uint8_t> pixels(255 * 255);
        std::iota(pixels.begin(), pixels.end(), std::uint8_t{1});
        glyph.SetBox(255, 255, TGlyphPixels(std::move(pixels)));
    }
    std::array<std::uint8_t, 256> all{};
    std::iota(all.begin(), all.end(), std::uint8_t{0});
    const TFontEdit narrower = SetMetric(font, all, TGlyphMetric::Width, 254).Edit;
    const std::size_t narrowerBytes = StoredEditBytes(StoreEdit(narrower));
    EXPECT_GE(narrowerBytes, 256u * 255);
    EXPECT_LT(narrowerBytes, 256u * (255 + 512));
    const TBmfFont start = font;
    ApplyEdit(font, narrower, TEditDirection::Forward);
    const TFontEdit wider = SetMetric(font, all, TGlyphMetric::Width, 255).Edit;
    EXPECT_LT(StoredEditBytes(StoreEdit(wider)), 256u * 512);

    // Undone from the narrow font, the cut column comes back exactly.
    ApplyStoredEdit(font, StoreEdit(narrower), TEditDirection::Backward);
    EXPECT_TRUE(test::SameFont(font, start));
}

// Steps joined in the history go from the first one's Before to the last one's After.
TEST(StoredEdit, JoinsTheNextStepAsMergeEditsDoes) {
    const TBmfFont start = StartFont();
    TFontEdit first = SetMetric(start, kABC, TGlyphMetric::Width, 1).Edit;
    TBmfFont font = start;
    ApplyEdit(font, first, TEditDirection::Forward);
    const TFontEdit second = SetMetric(font, kABC, TGlyphMetric::Width, 4).Edit;
    ApplyEdit(font, second, TEditDirection::Forward);
    TStoredEdit stored = StoreEdit(first);
    ASSERT_TRUE(MergeStoredEdit(stored, second));
    ApplyStoredEdit(font, stored, TEditDirection::Backward);
    EXPECT_TRUE(test::SameFont(font, start));
    EXPECT_FALSE(MergeStoredEdit(stored, TFontEdit(SetPaletteEntry(start, 1, {1, 2, 3}))));

    // Back to where it began: nothing left to undo.
    TBmfFont moved = start;
    const TFontEdit up = SetMetric(moved, std::uint8_t{'A'}, TGlyphMetric::Advance, 7).Edit;
    ApplyEdit(moved, up, TEditDirection::Forward);
    TStoredEdit there = StoreEdit(up);
    ASSERT_TRUE(MergeStoredEdit(there, SetMetric(moved, std::uint8_t{'A'}, TGlyphMetric::Advance, 4).Edit));
    EXPECT_TRUE(IsStoredNoChange(there));
}

// The history's budget: the oldest steps go until the rest fit, the newest always stays.
TEST(StepsOverBudget, DropsTheFewestOldestStepsAndNeverTheNewest) {
    struct TBudgetCase {
        std::vector<std::size_t> Steps;
        std::size_t Budget;
        std::size_t Dropped;
    };
    const TBudgetCase cases[] = {
        {{}, 0, 0},             // nothing to drop
        {{10, 20, 30}, 60, 0},  // exactly the budget
        {{10, 20, 30}, 59, 1},  // one byte over: the oldest goes
        {{10, 20, 30}, 30, 2},  // the newest alone fits
        {{10, 20, 30}, 5, 2},   // it does not, and stays all the same
        {{50, 1, 1, 1}, 3, 1},  // one large old step frees the room
    };
    for (const TBudgetCase& c : cases) {
        EXPECT_EQ(StepsOverBudget(c.Steps, c.Budget), c.Dropped) << c.Steps.size() << " steps, budget " << c.Budget;
    }
}

}  // namespace
}  // namespace bmf
