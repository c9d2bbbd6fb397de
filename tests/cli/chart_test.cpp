// chart: every defined glyph in a grid in code order, each exactly as RenderText draws it
// at the scale, with its code in hex beneath in the built-in label font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "bmf/cli/label_font.h"
#include "fixtures.h"
#include "pictures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Glyphs above, below and left of the pen, in four colours, and a space that only
// advances (defined, so it gets a cell with nothing drawn in it).
std::vector<std::uint8_t> ChartFont() {
    return FontBuilder()
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(0, 0, 63)
        .Color(63, 63, 63)
        .Glyph({' ', 0, 0, 0, 0, 3, {}})
        .Glyph('A', 0, -3, 4, {"141", "4.4", "444"})
        .Glyph('B', 1, -2, 3, {"22", "2."})
        .Glyph('g', 0, 0, 3, {"33", "3.", "33"})
        .Glyph(0xE9, -1, -4, 2, {"4", "1", "4", "1"})
        .Bytes();
}

const std::vector<std::uint8_t> kDrawnCodes = {'A', 'B', 'g', 0xE9};
const std::vector<int> kDefinedCodes = {' ', 'A', 'B', 'g', 0xE9};

// The label of a code as the chart draws it, light grey or, for a missing code, dim.
TPicture Label(int code, TColor color) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", code);
    TRasterCanvas canvas(LabelWidth(2, 2), LabelHeight(2));
    DrawLabel(canvas, 0, 0, text, 2, color);
    return FromCanvas(canvas);
}

struct TChartCase {
    const char* Name;
    std::vector<std::string> Options;
    std::uint8_t Scale;
    int Columns;  // of the cells there are
    bool All;
    int Width = 0;  // the picture's size, when worked out by hand
    int Height = 0;
};

void PrintTo(const TChartCase& c, std::ostream* out) { *out << c.Name; }

class Chart : public testing::TestWithParam<TChartCase> {};

// Every glyph appears once, pixel for pixel; the labels read in code order row by row,
// `Columns` to a row; each glyph stands above its own label.
TEST_P(Chart, ShowsEachGlyphExactlyAboveItsCodeInCodeOrder) {
    const TChartCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", ChartFont());
    std::vector<std::string> arguments = {"chart", "font.bmf", "-o", "chart.png"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(dir.Run(arguments), (TToolRun{0, "", ""}));
    EXPECT_EQ(PngColorType(dir.Read("chart.png")), 3);
    arguments[3] = "executable.png";
    ASSERT_EQ(dir.RunExecutable(arguments), (TToolRun{0, "", ""}));
    EXPECT_EQ(dir.Read("executable.png"), dir.Read("chart.png"));
    const TPicture chart = ReadPng(dir / "chart.png");
    if (c.Width != 0) {
        EXPECT_EQ(chart.Width, c.Width);
        EXPECT_EQ(chart.Height, c.Height);
    }

    std::vector<int> codes = kDefinedCodes;
    if (c.All) {
        codes.clear();
        for (int code = 0; code < 256; ++code) codes.push_back(code);
    }
    std::vector<std::pair<std::pair<int, int>, int>> labels;  // ((y, x), code)
    for (int code : codes) {
        const bool defined = std::count(kDefinedCodes.begin(), kDefinedCodes.end(), code) > 0;
        const auto found = FindPicture(chart, Label(code, defined ? kLabelColor : kMissingLabelColor));
        ASSERT_EQ(found.size(), 1u) << "label of code " << code;
        labels.push_back({{found[0].second, found[0].first}, code});
    }
    std::sort(labels.begin(), labels.end());
    std::set<int> rows;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].second, codes[i]) << "cell " << i;
        rows.insert(labels[i].first.first);
    }
    EXPECT_EQ(rows.size(), (codes.size() + c.Columns - 1) / c.Columns);

    const TBmfFont font = Decoded(ChartFont());
    for (std::uint8_t code : kDrawnCodes) {
        const TPicture glyph = GlyphPicture(font, code, c.Scale);
        const auto found = FindPicture(chart, glyph);
        ASSERT_EQ(found.size(), 1u) << "glyph " << int{code};
        // Not a structured binding: clang 14 cannot capture one in the lambda below.
        const auto x = found[0].first;
        const auto y = found[0].second;
        // Its own label is the nearest one below it.
        const auto nearest = std::min_element(labels.begin(), labels.end(), [&](const auto& a, const auto& b) {
            const auto distance = [&](const auto& label) {
                const int dy = label.first.first - (y + glyph.Height);
                return dy < 0 ? 1 << 30 : std::abs(label.first.second - x) + dy;
            };
            return distance(a) < distance(b);
        });
        EXPECT_EQ(nearest->second, code);
    }
}

// The default layout by hand, at scale 2: the glyph boxes' union reaches from 2 left of
// the pen to 6 right of it and from 8 above to 6 below, 8 x 14; the label of two digits is
// 14 wide and 10 tall, 2 below the boxes; 4 pixels around each cell: 22 x 34 per cell.
INSTANTIATE_TEST_SUITE_P(
    Cli, Chart,
    testing::Values(TChartCase{"Default", {}, 2, 5, false, 5 * 22, 34},
                    TChartCase{"ScaleThreeInTwoColumns", {"--scale", "3", "--columns", "2"}, 3, 2, false},
                    TChartCase{"AllCodes", {"--all"}, 2, 16, true, 16 * 22, 16 * 34},
                    TChartCase{"AllCodesInRowsOfTwenty", {"--all", "--columns", "20", "--scale", "1"}, 1, 20, true}),
    TCaseName());

TEST(ChartOfNothing, AFontWithoutGlyphsIsASmallBlackPicture) {
    TToolDir dir;
    dir.Write("empty.bmf", FontBuilder().Bytes());
    ASSERT_EQ(dir.Run({"chart", "empty.bmf", "-o", "empty.png"}), (TToolRun{0, "", ""}));
    const TPicture chart = ReadPng(dir / "empty.png");
    EXPECT_EQ(chart.Width, 8);
    EXPECT_EQ(chart.Height, 8);
    EXPECT_EQ(std::count(chart.Pixels.begin(), chart.Pixels.end(), 0u), 64);
}

TEST(ChartLabelFont, HasSixteenDistinctDigitsOfThreeByFive) {
    std::set<std::string_view> digits;
    for (char digit : std::string_view("0123456789ABCDEF")) {
        const std::string_view rows = LabelDigit(digit);
        EXPECT_EQ(rows.size(), std::size_t{kLabelDigitWidth * kLabelDigitHeight}) << digit;
        EXPECT_EQ(rows.find_first_not_of("#."), std::string_view::npos) << digit;
        digits.insert(rows);
    }
    EXPECT_EQ(digits.size(), 16u);
    EXPECT_EQ(LabelDigit('a'), "");
    EXPECT_EQ(LabelDigit('G'), "");
}

}  // namespace
}  // namespace bmf::test
