#include "bmf/font_guides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bmf {
namespace {

struct TBox {
    char Code;
    int OffsetY;
    int Height;
};

TBmfFont FontOf(const std::vector<TBox>& boxes) {
    TBmfFont font;
    for (const TBox& box : boxes) {
        TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(box.Code)];
        glyph.OffsetY = static_cast<std::int8_t>(box.OffsetY);
        glyph.Resize(2, static_cast<std::uint8_t>(box.Height));
        for (std::uint8_t& index : glyph.Pixels) index = 1;  // ink to the box's edges
    }
    return font;
}

struct TBaselineCase {
    const char* Name;
    std::vector<TBox> Boxes;
    int Baseline;
};

// Descenders and punctuation do not move it; glyphs above the pen (BDF-like fonts) give a
// line at or above 0; a font without letters or digits keeps the pen line.
TEST(FontGuides, DefaultBaselineIsTheMostCommonBottomOfLettersAndDigits) {
    const std::vector<TBaselineCase> cases{
        {"letters below the pen", {{'A', 0, 7}, {'b', 0, 7}, {'g', 2, 7}, {'1', 0, 7}}, 7},
        {"letters above the pen", {{'A', -12, 12}, {'x', -8, 8}, {'p', -8, 11}}, 0},
        {"punctuation is not counted", {{'A', 0, 5}, {'.', 0, 9}, {',', 0, 9}, {'!', 0, 9}}, 5},
        {"a tie goes to the higher line", {{'a', 0, 6}, {'b', 0, 4}}, 4},
        {"no letters or digits", {{'.', 3, 4}}, 0},
        {"empty font", {}, 0},
    };
    for (const TBaselineCase& c : cases) EXPECT_EQ(DefaultBaseline(FontOf(c.Boxes)), c.Baseline) << c.Name;
}

TEST(FontGuides, UnionBoxAndLetterHeights) {
    TBmfFont font = FontOf({{'H', -9, 9}, {'x', -6, 6}, {'g', -6, 9}});
    font.Glyphs['g'].OffsetX = -1;
    EXPECT_EQ(UnionBox(font), (TFontRect{-1, -9, 3, 12}));
    EXPECT_EQ(CapHeightRow(font), -9);
    EXPECT_EQ(XHeightRow(font), -6);
    EXPECT_TRUE(UnionBox(TBmfFont{}).IsEmpty());
    EXPECT_FALSE(CapHeightRow(TBmfFont{}).has_value());
}

}  // namespace
}  // namespace bmf
