// The squares a drawing repaints after an edit: exactly the pixels that differ, bounded,
// and nothing at all (a whole repaint) when the glyph's box or place moved.
#include "bmf/changed_pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace bmf {
namespace {

// A glyph from rows of digits, one palette index a character.
TBmfGlyph Art(const std::vector<std::string>& rows, std::int8_t advance = 4) {
    TBmfGlyph glyph;
    const auto width = static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size());
    const auto height = static_cast<std::uint8_t>(rows.size());
    glyph.Resize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) glyph.SetPixel(x, y, static_cast<std::uint8_t>(rows[y][x] - '0'));
    }
    glyph.Advance = advance;
    return glyph;
}

struct TChangeCase {
    const char* Name;
    std::vector<std::string> Before;
    std::vector<std::string> After;
    TPixelArea Changed;
};

class ChangedPixelsOf : public testing::TestWithParam<TChangeCase> {};

TEST_P(ChangedPixelsOf, BoundsEveryDifferingPixel) {
    const TChangeCase& c = GetParam();
    const auto changed = ChangedPixels(Art(c.Before), Art(c.After));
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(*changed, c.Changed);
    EXPECT_EQ(changed->Empty(), c.Changed.Width == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ChangedPixelsOf,
    testing::Values(TChangeCase{"Nothing", {"120", "012"}, {"120", "012"}, {}},
                    TChangeCase{"OnePixel", {"000", "000", "000"}, {"000", "010", "000"}, {1, 1, 1, 1}},
                    // The first and the last column of a row bound it, not the first change alone.
                    TChangeCase{"RowEnds", {"0000", "0000"}, {"1001", "0000"}, {0, 0, 4, 1}},
                    // Rows apart: the area spans the rows between them too.
                    TChangeCase{"RowsApart", {"000", "000", "000"}, {"010", "000", "001"}, {1, 0, 2, 3}},
                    TChangeCase{"LastPixel", {"11", "11"}, {"11", "12"}, {1, 1, 1, 1}}),
    test::TCaseName());

// What moves the glyph on screen is no pixel change: the caller repaints everything.
TEST(ChangedPixels, NothingWhenTheBoxOrThePlaceDiffers) {
    const TBmfGlyph glyph = Art({"10", "01"});
    TBmfGlyph wider = glyph;
    wider.Resize(3, 2);
    TBmfGlyph moved = glyph;
    moved.OffsetY = -1;
    TBmfGlyph advanced = glyph;
    advanced.Advance = 5;
    EXPECT_FALSE(ChangedPixels(glyph, wider));
    EXPECT_FALSE(ChangedPixels(glyph, moved));
    EXPECT_FALSE(ChangedPixels(glyph, advanced));
    EXPECT_TRUE(ChangedPixels(TBmfGlyph{}, TBmfGlyph{})->Empty());
}

}  // namespace
}  // namespace bmf
