// Pencil strokes: the pixels on the way, the box growing without moving anything on
// screen, new glyphs, the limits, and one undo step for the whole stroke.
#include "bmf/glyph_stroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_check.h"
#include "support/case_name.h"

namespace bmf {
namespace {

struct TStrokeCase {
    std::string Name;
    std::uint8_t Code;
    std::uint8_t Index;
    std::vector<TFontPoint> Points;
    test::TGlyphLook Expected;
    std::string Refusal;  // the last refusal any step gave
    friend void PrintTo(const TStrokeCase& row, std::ostream* os) { *os << row.Name; }
};

// 'A' is ".1." "1.1" "111" with its top left at (1, -2).
const TStrokeCase kStrokes[] = {
    {"OnePixelInside", 'A', 2, {{1, -2}}, {1, -2, 5, {"21.", "1.1", "111"}}, ""},
    {"DragAcrossTheBox", 'A', 3, {{1, -1}, {3, -1}}, {1, -2, 5, {".1.", "333", "111"}}, ""},
    {"DiagonalLine", 'A', 0, {{1, -2}, {3, 0}}, {1, -2, 5, {".1.", "1.1", "11."}}, ""},
    {"GrowsLeftAndDown", 'A', 3, {{-1, 1}}, {-1, -2, 5, {"...1.", "..1.1", "..111", "3...."}}, ""},
    {"GrowsUpAndRight", 'A', 4, {{4, -4}, {4, -3}}, {1, -4, 6, {"...4", "...4", ".1..", "1.1.", "111."}}, ""},
    {"ErasingOutsideChangesNothing", 'A', 0, {{-5, 0}, {10, 4}}, {1, -2, 5, {".1.", "1.1", "111"}}, ""},
    {"NewGlyphAtThePenPoint", 'n', 1, {{0, -2}, {2, -2}}, {0, -2, 4, {"111"}}, ""},
    {"NewGlyphAdvanceFollowsItsWidth", 'n', 2, {{3, 0}, {3, 1}, {5, 1}}, {3, 0, 4, {"2..", "222"}}, ""},
    {"AdvanceFollowsTheRightEdge", 'B', 1, {{3, 0}}, {0, 0, 5, {"2..1"}}, ""},
    {"AdvanceAtTheEdgeStays", 'C', 1, {{5, -3}}, {0, -3, 4, {".....1", "12....", "3....."}}, ""},
    {"SpaceKeepsItsAdvance", ' ', 1, {{1, 1}}, {1, 1, 4, {"1"}}, ""},
    {"WiderThan255",
     'A',
     1,
     {{256, -2}},
     {1, -2, 5, {".1.", "1.1", "111"}},
     "the glyph would be wider than 255 pixels"},
    {"TallerThan255",
     'A',
     1,
     {{1, 254}},
     {1, -2, 5, {".1.", "1.1", "111"}},
     "the glyph would be taller than 255 pixels"},
    {"OffsetXBelow128", 'A', 1, {{-129, 0}}, {1, -2, 5, {".1.", "1.1", "111"}}, "OffsetX would leave -128..127"},
    {"NewGlyphOffsetYAbove127", 'n', 1, {{0, 128}}, {0, 0, 0, {}}, "OffsetY would leave -128..127"},
};

class StrokeTest : public testing::TestWithParam<TStrokeCase> {};

TEST_P(StrokeTest, PaintsThePixelsOnTheWayAsOneStep) {
    const TStrokeCase& c = GetParam();
    TBmfFont font = test::EditFont();
    TStroke stroke(font, c.Code, c.Index);
    std::string refusal;
    for (const TFontPoint point : c.Points) {
        const TStrokeStep step = stroke.Add(point);
        if (!step.Refusal.empty()) refusal = step.Refusal;
    }
    EXPECT_EQ(refusal, c.Refusal);
    const TGlyphsEdit edit = stroke.Edit();
    const TBmfGlyph& after = edit.After.at(0);
    EXPECT_EQ(test::LookOf(stroke.Glyph()), test::LookOf(after));
    EXPECT_EQ(test::LookOf(after), c.Expected);
    EXPECT_EQ(stroke.Changed(), !IsNoChange(edit));
    EXPECT_TRUE(test::RoundTrips(font, edit));
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTest, testing::ValuesIn(kStrokes), test::TCaseName());

// A line that runs past what a new glyph's advance allows paints up to the limit and leaves
// the rest: 126 pixels wide gives Advance 127, one more would leave the range.
TEST(Stroke, StopsAtTheLimitAndPaintsTheRest) {
    const TBmfFont font = test::EditFont();
    TStroke stroke(font, 'n', 1);
    stroke.Add({0, 0});
    const TStrokeStep step = stroke.Add({130, 0});
    EXPECT_EQ(step.Refusal, "Advance would leave -128..127");
    EXPECT_EQ(step.Changed, 125u);
    EXPECT_EQ(test::LookOf(stroke.Glyph()), (test::TGlyphLook{0, 0, 127, {std::string(126, '1')}}));
}

TEST(Stroke, StepsSayWhatTheyChanged) {
    const TBmfFont font = test::EditFont();
    TStroke stroke(font, 'A', 1);
    const TStrokeStep same = stroke.Add({2, -2});  // already index 1
    EXPECT_EQ(same.Changed, 0u);
    EXPECT_FALSE(stroke.Changed());
    EXPECT_TRUE(IsNoChange(stroke.Edit()));
    const TStrokeStep inside = stroke.Add({2, -1});
    EXPECT_EQ(inside.Changed, 1u);
    EXPECT_FALSE(inside.BoxChanged);
    const TStrokeStep grown = stroke.Add({2, 3});
    EXPECT_EQ(grown.Changed, 3u);
    EXPECT_TRUE(grown.BoxChanged);
    // The font the stroke started from is not touched.
    EXPECT_TRUE(test::EqualFonts(font, test::EditFont()));
}

// Pointer positions far off the canvas cost a short walk and paint only what can be reached.
TEST(Stroke, FarPointsPaintOnlyWhatIsWithinReach) {
    const TBmfFont font = test::EditFont();
    TStroke stroke(font, 'A', 1);
    const TStrokeStep step = stroke.Add({2, -1});
    EXPECT_EQ(step.Changed, 1u);
    const TStrokeStep far = stroke.Add({2, 2000000000});
    EXPECT_EQ(far.Refusal, "the glyph would be taller than 255 pixels");
    EXPECT_EQ(stroke.Glyph().Height, 255);
}

}  // namespace
}  // namespace bmf
