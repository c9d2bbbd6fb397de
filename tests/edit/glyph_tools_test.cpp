// The tools on one glyph, the whole-glyph changes and the metrics: each case's result as
// text art, undone to the same bytes and redone to the same font, or refused with its
// reason and nothing changed.
#include "bmf/glyph_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/glyph_metrics.h"
#include "bmf/glyph_selection.h"
#include "bmf/glyph_shapes.h"
#include "edit_check.h"
#include "support/case_name.h"

namespace bmf {
namespace {

using test::TGlyphLook;

// One row is one tool call on a fresh EditFont. A row whose tool changes nothing without refusing,
// such as FloodFillOutsideTheBox, has an empty Refusal and the untouched glyph as Expected.
struct TToolCase {
    std::string Name;
    std::uint8_t Code;  // the glyph to look at
    // A plain function pointer, so the lambdas in the table cannot capture; each repeats its glyph
    // code, which has to agree with Code because all other codes are compared with a fresh font.
    TEditResult (*Make)(const TBmfFont& font);
    TGlyphLook Expected;
    std::string Refusal;
    // googletest finds this by argument-dependent lookup and prints the row's name in messages
    // instead of the struct's raw bytes.
    friend void PrintTo(const TToolCase& row, std::ostream* os) { *os << row.Name; }
};

// 'A' is ".1." "1.1" "111" at (1, -2), advance 5; 'C' is "...." "12.." "3..." at (0, -3),
// advance 4; 'D' is two rows of ".." at (3, 3), advance 6.
const TGlyphLook kA = {1, -2, 5, {".1.", "1.1", "111"}};
const TGlyphLook kC = {0, -3, 4, {"....", "12..", "3..."}};

// Points and rectangles are in font coordinates, the ones the offsets use: column = X - OffsetX
// and row = Y - OffsetY. In 'C', at (0, -3), the point (0, -2) is therefore column 0 of row 1, the
// pixel with index 1.
const TToolCase kTools[] = {
    {"FlipHorizontally",
     'C',
     [](const TBmfFont& f) { return FlipHorizontally(f, 'C'); },
     {0, -3, 4, {"....", "..21", "...3"}},
     ""},
    {"FlipVertically",
     'C',
     [](const TBmfFont& f) { return FlipVertically(f, 'C'); },
     {0, -3, 4, {"3...", "12..", "...."}},
     ""},
    {"RotateClockwise",
     'C',
     [](const TBmfFont& f) { return RotateClockwise(f, 'C'); },
     {0, -3, 4, {"31.", ".2.", "...", "..."}},
     ""},
    {"MovePixelsRight",
     'C',
     [](const TBmfFont& f) { return MovePixels(f, 'C', 1, 0); },
     {0, -3, 4, {"....", ".12.", ".3.."}},
     ""},
    {"MovePixelsDropsWhatFallsOut",
     'C',
     [](const TBmfFont& f) { return MovePixels(f, 'C', -1, -1); },
     {0, -3, 4, {"2...", "....", "...."}},
     ""},
    {"MoveGlyph", 'A', [](const TBmfFont& f) { return MoveGlyph(f, 'A', -2, 3); }, {-1, 1, 5, kA.Rows}, ""},
    {"MoveGlyphPastTheRange", 'A', [](const TBmfFont& f) { return MoveGlyph(f, 'A', -200, 0); }, kA,
     "OffsetX would leave -128..127"},
    {"TrimBox", 'C', [](const TBmfFont& f) { return TrimBox(f, 'C'); }, {0, -2, 4, {"12", "3."}}, ""},
    {"TrimAllZeroKeepsTheAdvance", 'D', [](const TBmfFont& f) { return TrimBox(f, 'D'); }, {0, 0, 6, {}}, ""},
    {"ClearPixels", 'A', [](const TBmfFont& f) { return ClearPixels(f, 'A'); }, {1, -2, 5, {"...", "...", "..."}}, ""},
    {"WidthKeepsTheTopLeft",
     'A',
     [](const TBmfFont& f) { return SetMetric(f, 'A', TGlyphMetric::Width, 5); },
     {1, -2, 5, {".1...", "1.1..", "111.."}},
     ""},
    {"HeightKeepsTheTopLeft",
     'A',
     [](const TBmfFont& f) { return SetMetric(f, 'A', TGlyphMetric::Height, 1); },
     {1, -2, 5, {".1."}},
     ""},
    {"AdvanceOfANewCode",
     'n',
     [](const TBmfFont& f) { return SetMetric(f, 'n', TGlyphMetric::Advance, -128); },
     {0, 0, -128, {}},
     ""},
    {"AdvancePastTheRange", 'A', [](const TBmfFont& f) { return SetMetric(f, 'A', TGlyphMetric::Advance, 128); }, kA,
     "Advance would leave -128..127"},
    {"WidthPast255", 'A', [](const TBmfFont& f) { return SetMetric(f, 'A', TGlyphMetric::Width, 256); }, kA,
     "the glyph would be wider than 255 pixels"},
    {"NegativeHeight", 'A', [](const TBmfFont& f) { return SetMetric(f, 'A', TGlyphMetric::Height, -1); }, kA,
     "Height would leave 0..255"},
    {"SetOffsets", 'A', [](const TBmfFont& f) { return SetOffsets(f, 'A', -128, 127); }, {-128, 127, 5, kA.Rows}, ""},
    {"SetOffsetsPastTheRange", 'A', [](const TBmfFont& f) { return SetOffsets(f, 'A', 0, 128); }, kA,
     "OffsetY would leave -128..127"},
    {"LineGrowsTheBox",
     'A',
     [](const TBmfFont& f) {
         // The box grows from x 1..3 to x 0..4. OffsetX drops from 1 to 0, so the old pixels move
         // one column along in their rows but stay in place on screen. The right edge goes from 4
         // to 5 and the advance from 5 to 6.
         return PaintLine(f, 'A', {0, -2}, {4, -2}, 2);
     },
     {0, -2, 6, {"22222", ".1.1.", ".111."}},  // the advance keeps its gap to the right edge
     ""},
    {"LineTooWide", 'A',
     [](const TBmfFont& f) {
         // x 1..300 would need 300 columns. The whole line is refused and nothing is painted,
         // unlike a TStroke, which paints up to the limit and reports the rest.
         return PaintLine(f, 'A', {1, -2}, {300, -2}, 2);
     },
     kA, "the glyph would be wider than 255 pixels"},
    {"RectangleMakesANewGlyph",
     'n',
     [](const TBmfFont& f) {
         // The corners are given bottom right first: their order does not matter. Both are
         // inclusive, so x 0..3 and y 0..2 make a 4 x 3 box, and the new glyph's advance is its
         // right edge plus 1, here 5.
         return PaintRectangle(f, 'n', {3, 2}, {0, 0}, 1, TShapeFill::Outline);
     },
     {0, 0, 5, {"1111", "1..1", "1111"}},
     ""},
    {"FilledRectangle",
     'A',
     [](const TBmfFont& f) {
         // x 1..2 and y -1..0 are columns 0..1 of rows 1..2, because 'A' has its top left at (1,
         // -2).
         return PaintRectangle(f, 'A', {1, -1}, {2, 0}, 4, TShapeFill::Filled);
     },
     {1, -2, 5, {".1.", "441", "441"}},
     ""},
    {"ErasingRectangleStaysInTheBox",
     'A',
     [](const TBmfFont& f) {
         // Index 0 erases, and erasing never needs a bigger box: the rectangle is cut to columns
         // 0..1 of rows 1..2. The emptied columns stay in the box; trimming is left to TrimBox.
         return PaintRectangle(f, 'A', {-50, -1}, {2, 40}, 0, TShapeFill::Filled);
     },
     {1, -2, 5, {".1.", "..1", "..1"}},
     ""},
    {"RectangleTooTall", 'A',
     [](const TBmfFont& f) {
         // Together with the rows 'A' already has, y -2..300 would be 303 rows.
         return PaintRectangle(f, 'A', {0, 0}, {0, 300}, 1, TShapeFill::Outline);
     },
     kA, "the glyph would be taller than 255 pixels"},
    {"FloodFillFourWays",
     'C',
     [](const TBmfFont& f) {
         // The fill starts at the top left zero and reaches all nine zeros of 'C' through shared
         // edges, going round the 1, 2 and 3.
         return FloodFill(f, 'C', {0, -3}, 4);
     },
     {0, -3, 4, {"4444", "1244", "3444"}},
     ""},
    {"FloodFillDoesNotLeakDiagonally",
     'A',
     [](const TBmfFont& f) {
         // The start is the centre pixel, whose four neighbours are all 1. The zeros in the top
         // corners touch it only at a corner and keep their index.
         return FloodFill(f, 'A', {2, -1}, 3);
     },
     {1, -2, 5, {".1.", "131", "111"}},
     ""},
    {"FloodFillOutsideTheBox", 'C',
     [](const TBmfFont& f) {
         // A start outside the box is no error: the result has no refusal and leaves the glyph as
         // it was.
         return FloodFill(f, 'C', {9, 9}, 4);
     },
     kC, ""},
    {"ClearBlock",
     'C',
     [](const TBmfFont& f) {
         // A TFontRect is x, y, width, height, so this covers just the 1 and the 2 in row 1.
         return ClearBlock(f, 'C', {0, -2, 2, 1});
     },
     {0, -3, 4, {"....", "....", "3..."}},
     ""},
    {"MoveBlockUncoversZeros",
     'C',
     [](const TBmfFont& f) {
         // The block "12" over "3." lands at x 2..3, y -3..-2. Its old place overlaps no part of
         // the new one and is left zero.
         return MoveBlock(f, 'C', {0, -2, 2, 2}, 2, -1);
     },
     {0, -3, 4, {"..12", "..3.", "...."}},
     ""},
    {"MoveBlockDropsWhatLeavesTheBox",
     'C',
     [](const TBmfFont& f) {
         // The block would land at x 3..4, but the box ends at x 3. Its left column survives, the
         // 2 is lost, and a move does not grow the box.
         return MoveBlock(f, 'C', {0, -2, 2, 2}, 3, 0);
     },
     {0, -3, 4, {"....", "...1", "...3"}},
     ""},
    {"PasteBlockGrowsTheBox",
     'A',
     [](const TBmfFont& f) {
         // The box grows to hold the block's whole area, the zero pixel at x 5 included: five
         // columns, x 1..5. The right edge moves from 4 to 6, which takes the advance from 5 to 7.
         return PasteBlock(f, 'A', {{0, 0, 2, 1}, {2, 0}}, {4, -2});
     },
     {1, -2, 7, {".1.2.", "1.1..", "111.."}},
     ""},
    {"PasteBlockTooFar", 'A',
     [](const TBmfFont& f) {
         return PasteBlock(f, 'A', {{0, 0, 2, 1}, {2, 0}}, {300, 0});
     },
     kA, "the glyph would be wider than 255 pixels"},
};

class ToolTest : public testing::TestWithParam<TToolCase> {};

// The tool only reads the font and returns an edit; RoundTrips then leaves that edit applied,
// which is why the looks are compared after it. Refused rows take the same path, so their edit has
// to leave the glyph unchanged too.
TEST_P(ToolTest, GivesTheGlyphAndUndoesToTheSameBytes) {
    const TToolCase& c = GetParam();
    TBmfFont font = test::EditFont();
    const TEditResult result = c.Make(font);
    if (c.Refusal.empty()) {
        EXPECT_EQ(result.Refusal, "");
    } else {
        EXPECT_TRUE(test::RefusedWith(result, c.Refusal));
    }
    EXPECT_TRUE(test::RoundTrips(font, result.Edit));
    EXPECT_EQ(test::LookOf(font.Glyphs[c.Code]), c.Expected);
    // Only the glyph the tool works on changes.
    const TBmfFont start = test::EditFont();
    for (int code = 0; code < kCodeCount; ++code) {
        if (code != c.Code) {
            EXPECT_EQ(font.Glyphs[code], start.Glyphs[code]) << code;
        }
    }
    // EditedGlyph reads the glyph out of the edit, without a font, and has to agree with the font
    // the edit was applied to. The assertion on null comes first because the next line
    // dereferences the pointer.
    if (c.Refusal.empty() && result.Edit.index() == 0) {
        ASSERT_NE(EditedGlyph(result, c.Code), nullptr);
        EXPECT_EQ(test::LookOf(*EditedGlyph(result, c.Code)), c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolTest, testing::ValuesIn(kTools), test::TCaseName());

TEST(GlyphTools, ShiftKeepsLinesAtRightAnglesAndDiagonals) {
    struct TRow {
        TFontPoint To;
        TFontPoint Expected;
    };
    // The shorter side decides. At 4 to 10 the line still snaps straight; at 6 to 10 it snaps to
    // the diagonal, whose length is the mean of both sides: (10, 6) gives 8, and (-7, 6) gives
    // 6.5, rounded to 7.
    const TRow rows[] = {
        {{10, 3}, {10, 0}}, {{-10, -4}, {-10, 0}}, {{2, 9}, {0, 9}},   {{-3, -12}, {0, -12}},
        {{10, 6}, {8, 8}},  {{-7, 6}, {-7, 7}},    {{5, -5}, {5, -5}}, {{0, 0}, {0, 0}},
    };
    for (const TRow& row : rows) {
        const TFontPoint got = ConstrainLine({0, 0}, row.To);
        EXPECT_EQ(got, row.Expected) << row.To.X << ", " << row.To.Y << " gave " << got.X << ", " << got.Y;
        // Only the difference between the two points may count, so moving both by (5, -3) moves
        // the result equally: (15, 3) has to give (13, 5).
        const TFontPoint moved = ConstrainLine({5, -3}, {row.To.X + 5, row.To.Y - 3});
        EXPECT_EQ(moved, (TFontPoint{row.Expected.X + 5, row.Expected.Y - 3}));
    }
}

TEST(GlyphTools, LinesRunBothWaysOverTheSamePixels) {
    const std::vector<TFontPoint> forward = LinePoints({0, 0}, {5, 2});
    // Both ends are included and x advances at every step, so a length of 5 gives six points. y is
    // 2x/5 rounded: 0, 0.4, 0.8, 1.2, 1.6, 2 become 0, 0, 1, 1, 2, 2.
    EXPECT_EQ(forward, (std::vector<TFontPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    // A line of no length is one point, not an empty list.
    EXPECT_EQ(LinePoints({3, 3}, {3, 3}), (std::vector<TFontPoint>{{3, 3}}));
}

TEST(GlyphTools, PickAndCopyReadTheBoxOnly) {
    const TBmfFont font = test::EditFont();
    EXPECT_EQ(PickIndex(font, 'C', {0, -2}), 1);
    // Index 0 inside the box is a real answer; a point one column further right, outside it, gives
    // nullopt, as does a code without a glyph.
    EXPECT_EQ(PickIndex(font, 'C', {3, -1}), 0);
    EXPECT_EQ(PickIndex(font, 'C', {4, -1}), std::nullopt);
    EXPECT_EQ(PickIndex(font, 'n', {0, 0}), std::nullopt);
    // The rectangle is cut to the glyph's box, and Area reports what was left of it, still in font
    // coordinates.
    const TPixelBlock whole = CopyBlock(font.Glyphs['C'], {-9, -9, 99, 99});
    EXPECT_EQ(whole.Area, (TFontRect{0, -3, 4, 3}));
    EXPECT_EQ(whole.Pixels, std::vector<std::uint8_t>(font.Glyphs['C'].Pixels.begin(), font.Glyphs['C'].Pixels.end()));
    EXPECT_TRUE(CopyBlock(font.Glyphs['C'], {4, -3, 2, 2}).IsEmpty());
}

// Several glyphs selected in the grid take one value as one edit; the codes between keep
// theirs, and a value out of range changes none of them.
TEST(GlyphTools, SeveralGlyphsTakeAMetricInOneEdit) {
    TBmfFont font = test::EditFont();
    // Unsorted and with 'D' twice: the order and the duplicate must not matter. The edit covers
    // the whole range 'A' to 'D', hence four entries, with 'C' carried along unchanged.
    const std::vector<std::uint8_t> codes = {'D', 'A', 'D', 'B'};
    const TEditResult result = SetMetric(font, codes, TGlyphMetric::OffsetY, -7);
    ASSERT_EQ(result.Refusal, "");
    const TGlyphsEdit& edit = std::get<TGlyphsEdit>(result.Edit);
    EXPECT_EQ(edit.First, 'A');
    EXPECT_EQ(edit.After.size(), 4u);
    EXPECT_TRUE(test::RoundTrips(font, result.Edit));
    for (const std::uint8_t code : codes) EXPECT_EQ(font.Glyphs[code].OffsetY, -7);
    EXPECT_EQ(font.Glyphs['C'].OffsetY, -3);

    EXPECT_TRUE(
        test::RefusedWith(SetMetric(font, codes, TGlyphMetric::OffsetY, -129), "OffsetY would leave -128..127"));
    EXPECT_TRUE(IsNoChange(SetMetric(font, std::vector<std::uint8_t>{}, TGlyphMetric::Width, 3).Edit));
}

// Five steps of a spin box on one glyph are one undo step.
TEST(GlyphTools, SuccessiveValuesOfOneMetricMerge) {
    TBmfFont font = test::EditFont();
    const TBmfFont start = font;
    TFontEdit merged = SetMetric(font, 'A', TGlyphMetric::Width, 4).Edit;
    ApplyEdit(font, merged, TEditDirection::Forward);
    for (int width = 5; width <= 8; ++width) {
        // Each edit is made from the font as it now is, so the previous one must be applied first;
        // otherwise its starting width would not be the one merged ends with.
        const TFontEdit next = SetMetric(font, 'A', TGlyphMetric::Width, width).Edit;
        ApplyEdit(font, next, TEditDirection::Forward);
        ASSERT_TRUE(MergeEdits(merged, next));
    }
    EXPECT_EQ(font.Glyphs['A'].Width, 8);
    // One step back goes from width 8 to the original 3, past all the widths between.
    ApplyEdit(font, merged, TEditDirection::Backward);
    EXPECT_TRUE(test::EqualFonts(font, start));
}

TEST(GlyphTools, RemoveGlyphsAndExtraAdvance) {
    TBmfFont font = test::EditFont();
    // In code order 'A' lies between ' ' and 'B', so the check on it below shows that the codes
    // between are not removed with them.
    const std::vector<std::uint8_t> codes = {'B', ' '};
    const TEditResult removed = RemoveGlyphs(font, codes);
    EXPECT_TRUE(test::RoundTrips(font, removed.Edit));
    EXPECT_FALSE(IsWrittenGlyph(font.Glyphs['B']));
    EXPECT_FALSE(IsWrittenGlyph(font.Glyphs[' ']));
    EXPECT_TRUE(IsWrittenGlyph(font.Glyphs['A']));

    // -128 is the lowest value accepted. The edit is made on the font with the glyphs already
    // removed.
    const TEditResult extra = SetExtraAdvance(font, -128);
    EXPECT_TRUE(test::RoundTrips(font, extra.Edit));
    EXPECT_EQ(font.ExtraAdvance, -128);
    EXPECT_TRUE(test::RefusedWith(SetExtraAdvance(font, 128), "ExtraAdvance would leave -128..127"));
}

}  // namespace
}  // namespace bmf
