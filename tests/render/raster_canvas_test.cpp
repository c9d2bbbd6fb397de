/*
 * Checks the raster canvas by painting on it and comparing its pixels with small text pictures,
 * one character per pixel. Tables of fills test clipping and the order of colour bytes, and a
 * resize test covers sizes and clearing. The last test sends shared render cases through
 * RenderText, so glyph placement, overlap and clipping are compared as whole images. Colours come
 * from the brush, which has to be set before each fill.
 */
#include "bmf/raster_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bmf/text_renderer.h"
#include "raster_art.h"
#include "render_cases.h"

namespace bmf::test {
namespace {

// The ends of the coordinate range make a width computed in 32 bits wrap: kMin - kMax is 1 modulo
// 2^32, so a fill from kMax to kMin would pass for one pixel wide.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Red sits in the low byte of a TColor, while the raster holds it as 0xFF0000, which the legend
// shows as 'R'.
constexpr TColor cRed = 0x0000FF;

struct TFillCase {
    const char* Name;
    std::int32_t Left, Top, Right, Bottom;
    std::vector<std::string> Expected;
};

// A new canvas is black, so a fill that touches nothing leaves only dots.
const std::vector<std::string> kNothing = {"......", "......", "......", "......"};

// One red fill on a black 6x4 canvas.
TEST(RasterCanvas, FillRectCoversRightAndBottomExclusiveAndClipsAtEveryEdge) {
    // Right and bottom are exclusive: 1 to 3 paints columns 1 and 2, and 4 to 9 on six columns
    // paints just 4 and 5.
    const TFillCase table[] = {
        {"inside", 1, 1, 3, 3, {"......", ".RR...", ".RR...", "......"}},
        {"single pixel at the far corner", 5, 3, 6, 4, {"......", "......", "......", ".....R"}},
        {"two pixels of one row", 1, 1, 3, 2, {"......", ".RR...", "......", "......"}},
        {"all but the first column", 1, 1, 6, 3, {"......", ".RRRRR", ".RRRRR", "......"}},
        {"across the left edge", -2, 1, 2, 3, {"......", "RR....", "RR....", "......"}},
        {"across the right edge", 4, 0, 9, 2, {"....RR", "....RR", "......", "......"}},
        {"across the top edge", 2, -5, 4, 1, {"..RR..", "......", "......", "......"}},
        {"across the bottom edge", 0, 3, 2, 10, {"......", "......", "......", "RR...."}},
        {"over all four edges", -3, -3, 9, 9, {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}},
        {"the whole 32-bit plane", kMin, kMin, kMax, kMax, {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}},
        {"wholly at negative coordinates", -5, -5, -1, -1, kNothing},
        {"one pixel left of the canvas", -1, 0, 0, 1, kNothing},
        {"one pixel above the canvas", 0, -1, 1, 0, kNothing},
        {"one pixel right of the canvas", 6, 3, 7, 4, kNothing},
        {"one pixel below the canvas", 5, 4, 6, 5, kNothing},
        {"one pixel wide only modulo 2^32", kMax, 0, kMin, 1, kNothing},
        {"one pixel high only modulo 2^32", 0, kMax, 1, kMin, kNothing},
        {"ending on the left edge", -3, 0, 0, 4, kNothing},
        {"starting on the right edge", 6, 0, 8, 4, kNothing},
        {"starting on the bottom edge", 0, 4, 6, 6, kNothing},
        {"zero width", 2, 1, 2, 3, kNothing},
        {"negative width", 4, 1, 2, 3, kNothing},
        {"zero height", 1, 2, 5, 2, kNothing},
        {"zero width, one high", 2, 1, 2, 2, kNothing},
        {"one wide, zero high", 2, 1, 3, 1, kNothing},
        {"negative height", 1, 3, 5, 1, kNothing},
        {"inverted over the canvas", 6, 4, 0, 0, kNothing},
        {"inverted over the 32-bit plane", kMax, kMax, kMin, kMin, kNothing},
    };
    for (const TFillCase& row : table) {
        SCOPED_TRACE(row.Name);
        // A fresh canvas for each row keeps one fill from showing up in the next picture.
        TRasterCanvas canvas(6, 4);
        canvas.Brush.Color = cRed;
        canvas.FillRect(row.Left, row.Top, row.Right, row.Bottom);
        EXPECT_EQ(Art(canvas), Rows(row.Expected));
    }
}

TEST(RasterCanvas, PixelsAre0x00RRGGBBWithRedTakenFromTheLowByte) {
    // Evaluated at compile time, so RasterPixel has to stay constexpr. Low byte FF is red, 80
    // green and 03 blue, giving FF8003.
    static_assert(RasterPixel(0x000380FF) == 0x00FF8003);
    const struct {
        TColor Color;
        std::uint32_t Pixel;
    } table[] = {
        {0x000000FF, 0x00FF0000}, {0x0000FF00, 0x0000FF00}, {0x00FF0000, 0x000000FF},
        {0x000380FF, 0x00FF8003}, {0xAB000000, 0x00000000},  // bits 24-31 never reach the pixel
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.Color);
        EXPECT_EQ(RasterPixel(row.Color), row.Pixel);
        TRasterCanvas canvas(3, 2);
        canvas.Brush.Color = row.Color;
        canvas.FillRect(2, 1, 3, 2);
        EXPECT_EQ(canvas.Pixels()[1 * 3 + 2], row.Pixel);  // rows of Width pixels, no padding
        EXPECT_EQ(canvas.Pixel(2, 1), row.Pixel);
    }
}

TEST(RasterCanvas, SizesBelowZeroMakeAnEmptyCanvasAndResizeClearsToBlack) {
    // Each side is clamped on its own: width -3 becomes 0 while height 5 stays.
    TRasterCanvas canvas(-3, 5);
    EXPECT_EQ(canvas.Width(), 0);
    EXPECT_EQ(canvas.Height(), 5);
    canvas.FillRect(kMin, kMin, kMax, kMax);  // nothing to fill, nothing touched

    // 3x2 and 2x3 both hold six pixels, so a resize that cleared only when the pixel count changed
    // would leave red here.
    canvas.Resize(3, 2);
    canvas.Brush.Color = cRed;
    canvas.FillRect(0, 0, 3, 2);
    canvas.Resize(2, 3);
    EXPECT_EQ(Art(canvas), Rows({"..", "..", ".."}));
}

struct TArtCase {
    TRenderCase Case;
    std::vector<std::string> Expected;
    int Left = 0, Top = 0, Width = -1, Height = -1;  // the region compared; -1: the whole canvas
};

// Renders on a canvas that held something else before ('x'), as a window does.
TEST(RasterCanvas, RenderTextDrawsTheseImages) {
    // In the negative advance case the pen steps 1 - 2 = -1, so the second glyph starts at x = 1.
    // Its index-0 pixel paints black over the first glyph's red at x = 2, and only the red at x =
    // 3 remains.
    const TArtCase table[] = {
        // Glyphs at x = 2, 5, 8, 11: the second is cut at the edge, nothing comes back below.
        {PastRightEdgeCase(), {"......", "..RG.R", "..BW.B", "......", "......"}},
        {NegativeAdvanceCase(), {"......", ".G.R..", "......"}},
        // Squares of 255: the glyph's four pixels meet at the pen.
        {Scale255Case(),
         {"RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW"},
         28,
         28,
         8,
         8},
        {Scale255Case(), {"RRRR", "RRRR", "RRRR"}, 0, 0, 4, 3},
        {Scale255Case(), {"WWWW", "WWWW", "WWWW"}, 36, 37, 4, 3},
        // The background covers the area only; the glyph is clipped to the canvas, not the area.
        {AreaSmallerThanCanvasCase(), {"....xR", "....xx", "....xx", "xxxxxx"}},
        {NegativeAreaCase(), {"xxxxxR", "xxxxxx", "xxxxxx", "xxxxxx"}},
        // The last glyph, wrapped once past 2^32, lands one pixel left of the first.
        {WrappingPenCase(),
         {"...GGGGG", "...GGGGG", "...GGGGG", "...GGGGG", "....RRRR", "....RRRR", "....RRRR", "....RRRR"},
         28,
         28,
         8,
         8},
    };
    for (const TArtCase& row : table) {
        SCOPED_TRACE(row.Case.Name);
        const TRenderCase& c = row.Case;
        TRasterCanvas canvas(c.CanvasWidth, c.CanvasHeight);
        // Must come before the render: on a canvas that is already black, a background fill of the
        // wrong size would not show.
        FillStale(canvas);
        TPen pen;
        RenderText(canvas, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, pen);
        // Regions keep the expected art small: at scale 255 a 40x40 canvas is compared only around
        // the pen, from 28 to 35.
        const int width = row.Width < 0 ? canvas.Width() : row.Width;
        const int height = row.Height < 0 ? canvas.Height() : row.Height;
        EXPECT_EQ(Art(canvas, row.Left, row.Top, width, height), Rows(row.Expected));
    }
}

}  // namespace
}  // namespace bmf::test
