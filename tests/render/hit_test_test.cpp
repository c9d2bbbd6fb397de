#include "bmf/hit_test.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "render_cases.h"
#include "support/case_name.h"
#include "support/rendered.h"

namespace bmf::test {
namespace {

// Index 0 of a case font gets a colour of its own, so that a glyph box's index-0 pixels
// can be told from the background, and index 255 marks one pixel in the check below.
constexpr TPaletteEntry kIndexZero{10, 20, 30};
constexpr TPaletteEntry kMark{1, 2, 3};
constexpr std::uint8_t kMarkIndex = 255;

TRasterCanvas Render(const TRenderCase& c, const TBmfFont& font, TPenStart start) {
    return RenderedCanvas(font, c.Text, c.Scale, c.CanvasWidth, c.CanvasHeight,
                          {.Area = TRenderArea{c.AreaWidth, c.AreaHeight}, .Start = start});
}

std::optional<TTextHit> HitOn(const TRenderCase& c, const TBmfFont& font, int x, int y, TPenStart start) {
    return HitTestText(font, c.Text, c.Scale, x, y, c.CanvasWidth, c.CanvasHeight, start);
}

// The pen where the window starts it, and moved as the user may move the drawing: left
// and down, so that glyphs of the cases fall off the canvas and others come onto it.
const TPenStart kStarts[] = {TPenStart{}, TPenStart{21, 39}};

class HitTestOnRenderCase : public testing::TestWithParam<TRenderCase> {};

// Every pixel of the raster: a hit names a pixel of the colour shown there, and nothing is
// hit where the background shows. Then each pixel named is marked in the font alone and
// the text rendered again: the mark must show at every point that named it, which holds
// only for the pixel painted last there.
void CheckHitsAgainstRaster(const TRenderCase& c, TPenStart start) {
    TBmfFont font = c.Font;
    font.Palette[0] = kIndexZero;
    font.Palette[kMarkIndex] = kMark;
    const TRasterCanvas canvas = Render(c, font, start);

    std::map<std::tuple<std::size_t, int, int>, std::vector<std::pair<int, int>>> pointsOfPixel;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const auto hit = HitOn(c, font, x, y, start);
            if (!hit) {
                ASSERT_EQ(canvas.Pixel(x, y), 0u) << "no hit at (" << x << ", " << y << ")";
                continue;
            }
            ASSERT_LT(hit->Position, c.Text.size());
            ASSERT_EQ(hit->Code, static_cast<std::uint8_t>(c.Text[hit->Position]));
            const TBmfGlyph& glyph = font.Glyphs[hit->Code];
            ASSERT_LT(hit->Column, glyph.Width);
            ASSERT_LT(hit->Row, glyph.Height);
            ASSERT_EQ(hit->Index, glyph.Pixels[static_cast<std::size_t>(hit->Row) * glyph.Width + hit->Column]);
            ASSERT_EQ(canvas.Pixel(x, y), RasterPixel(font.PaletteColor(hit->Index)))
                << "hit at (" << x << ", " << y << ") names character " << hit->Position;
            ASSERT_TRUE(x >= hit->Left && x - hit->Left < c.Scale && y >= hit->Top && y - hit->Top < c.Scale)
                << "(" << x << ", " << y << ") is outside the square at (" << hit->Left << ", " << hit->Top << ")";
            pointsOfPixel[{hit->Position, hit->Column, hit->Row}].push_back({x, y});
        }
    }
    for (const auto& [pixel, points] : pointsOfPixel) {
        const auto& [position, column, row] = pixel;
        TBmfFont marked = font;
        TBmfGlyph& glyph = marked.Glyphs[static_cast<std::uint8_t>(c.Text[position])];
        glyph.Pixels[static_cast<std::size_t>(row) * glyph.Width + column] = kMarkIndex;
        const TRasterCanvas markedCanvas = Render(c, marked, start);
        for (const auto& [x, y] : points) {
            ASSERT_EQ(markedCanvas.Pixel(x, y), RasterPixel(marked.PaletteColor(kMarkIndex)))
                << "(" << x << ", " << y << ") is not painted last by column " << column << ", row " << row
                << " of character " << position;
        }
    }
}

TEST_P(HitTestOnRenderCase, NamesThePixelThatTheRasterShows) {
    for (const TPenStart start : kStarts) {
        SCOPED_TRACE(testing::Message() << "pen from (" << start.X << ", " << start.Y << ")");
        CheckHitsAgainstRaster(GetParam(), start);
    }
}

INSTANTIATE_TEST_SUITE_P(AllCases, HitTestOnRenderCase, testing::ValuesIn(AllRenderCases()), TCaseName());

struct THitCase {
    const char* Name;
    std::string Text;
    std::uint8_t Scale;
    int X, Y;
    std::optional<TTextHit> Expected;
};

bool operator==(const TTextHit& a, const TTextHit& b) {
    return a.Position == b.Position && a.Code == b.Code && a.Column == b.Column && a.Row == b.Row &&
           a.Index == b.Index && a.Left == b.Left && a.Top == b.Top;
}

// The cases the sweep cannot tell apart by colour: the same glyph drawn twice at one place,
// and the edges of a square.
TEST(HitTestText, NamesTheLaterOfTwoEqualGlyphsAndKeepsToTheSquares) {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', 0, 0, 0, {"1.", ".2"});  // draws at the pen and leaves it there
    SetGlyph(font, 'n', -1, -2, 1, {"3"});
    const THitCase cases[] = {
        {"same place twice", "AA", 2, 32, 32, TTextHit{1, 'A', 0, 0, 1, 32, 32}},
        {"index 0 of the box", "AA", 2, 34, 33, TTextHit{1, 'A', 1, 0, 0, 34, 32}},
        {"last row, last column", "AA", 2, 35, 35, TTextHit{1, 'A', 1, 1, 2, 34, 34}},
        {"right of the box", "AA", 2, 36, 32, std::nullopt},
        {"left of the box", "AA", 2, 31, 32, std::nullopt},
        {"negative offsets", "nA", 3, 29, 26, TTextHit{0, 'n', 0, 0, 3, 29, 26}},
        {"after the advance", "nA", 3, 35, 32, TTextHit{1, 'A', 0, 0, 1, 35, 32}},
        {"scale 0 draws nothing", "AA", 0, 32, 32, std::nullopt},
        {"off the surface", "AA", 200, 50, 40, std::nullopt},
    };
    for (const THitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto hit = HitTestText(font, c.Text, c.Scale, c.X, c.Y, 48, 48);
        ASSERT_EQ(hit.has_value(), c.Expected.has_value());
        if (hit) {
            EXPECT_TRUE(*hit == *c.Expected)
                << "position " << hit->Position << ", column " << hit->Column << ", row " << hit->Row;
        }
    }
}

}  // namespace
}  // namespace bmf::test
