#include "bmf/text_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recording_canvas.h"
#include "render_cases.h"

namespace bmf::test {
namespace {

// The case colours as TColor, red in the low byte.
constexpr TColor cRed = 0x0000FF;
constexpr TColor cGreen = 0x00FF00;
constexpr TColor cBlue = 0xFF0000;
constexpr TColor cWhite = 0xFFFFFF;
constexpr TColor cOrange = 0x0380FF;

struct TRecorded {
    TRecordingCanvas Canvas;
    TPen Pen{-7, 99};  // left over from an earlier render; each render starts again at (32, 32)
};

TRecorded Record(const TRenderCase& c) {
    TRecorded recorded;
    RenderText(recorded.Canvas, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, recorded.Pen);
    return recorded;
}

TEST(RenderText, EmptyTextFillsOnlyTheBackgroundAndResetsThePen) {
    const TRecorded r = Record(EmptyTextCase());
    EXPECT_EQ(r.Canvas.Fills, (std::vector<TFill>{{clBlack, 0, 0, 6, 4}}));
    EXPECT_EQ(r.Canvas.Brush.Color, clBlack);
    EXPECT_EQ(r.Pen.PenX, 32);
    EXPECT_EQ(r.Pen.PenY, 32);
}

struct TExpectedRender {
    TRenderCase Case;
    std::vector<TFill> Fills;  // background first
    std::int32_t PenX;         // after the render; PenY is always 32
};

// Every call, in order, with the colour of each; the brush stays at the last one.
TEST(RenderText, FillsEachFontPixelInOrderAndMovesThePen) {
    const TExpectedRender table[] = {
        // Scale 0: one empty square per font pixel, all at the pen, which never moves.
        {ScaleZeroCase(),
         {{clBlack, 0, 0, 40, 40},
          {cRed, 32, 32, 32, 32},
          {cGreen, 32, 32, 32, 32},
          {cBlue, 32, 32, 32, 32},
          {clBlack, 32, 32, 32, 32},
          {cWhite, 32, 32, 32, 32},
          {cRed, 32, 32, 32, 32},
          {cGreen, 32, 32, 32, 32},
          {cBlue, 32, 32, 32, 32},
          {clBlack, 32, 32, 32, 32}},
         32},
        // ' ' moves (5 + 1) * 2, each 'A' (3 + 1) * 2, the 0-high 'c' (2 + 1) * 2.
        {EmptyGlyphsAdvanceCase(), {{clBlack, 0, 0, 80, 40}, {cRed, 44, 32, 46, 34}, {cRed, 58, 32, 60, 34}}, 66},
        // Each undefined code moves by ExtraAdvance * Scale = -6.
        {UndefinedCodeCase(), {{clBlack, 0, 0, 40, 40}, {cRed, 14, 32, 16, 34}}, 20},
        {OffsetGlyphCase(), {{clBlack, 0, 0, 40, 28}, {cRed, 28, 20, 32, 24}, {clBlack, 32, 20, 36, 24}}, 32},
        // Rows outer, columns inner, index 0 filled black, then the next glyph.
        {FillOrderCase(),
         {{clBlack, 0, 0, 40, 36},
          {cRed, 32, 32, 33, 33},
          {cGreen, 33, 32, 34, 33},
          {cBlue, 34, 32, 35, 33},
          {cWhite, 32, 33, 33, 34},
          {clBlack, 33, 33, 34, 34},
          {cOrange, 34, 33, 35, 34},
          {cGreen, 35, 32, 36, 33}},
         36},
        // Advance 1 + ExtraAdvance -2 moves left, so 'B' paints black over the first 'A' pixel.
        {NegativeAdvanceCase(),
         {{clBlack, 0, 0, 6, 3}, {cRed, 2, 1, 3, 2}, {cRed, 3, 1, 4, 2}, {cGreen, 1, 1, 2, 2}, {clBlack, 2, 1, 3, 2}},
         30},
        {Scale255Case(),
         {{clBlack, 0, 0, 40, 40},
          {cRed, -223, -223, 32, 32},
          {cGreen, 32, -223, 287, 32},
          {cBlue, -223, 32, 32, 287},
          {cWhite, 32, 32, 287, 287}},
         32},
    };
    for (const TExpectedRender& row : table) {
        SCOPED_TRACE(row.Case.Name);
        const TRecorded r = Record(row.Case);
        EXPECT_EQ(r.Canvas.Fills, row.Fills);
        EXPECT_EQ(r.Canvas.Brush.Color, row.Fills.back().Color);
        EXPECT_EQ(r.Pen.PenX, row.PenX);
        EXPECT_EQ(r.Pen.PenY, 32);
    }
}

// On a canvas that shows only its bounds, a glyph wholly outside them makes no fill at all,
// and the brush and pen end as if it had been drawn.
TEST(RenderText, SkipsGlyphsTheCanvasCannotShow) {
    const TRenderCase c = CanvasEdgesCase();
    TRecordingCanvas bounded(c.CanvasWidth, c.CanvasHeight);
    TPen pen;
    RenderText(bounded, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, pen);
    EXPECT_EQ(bounded.Fills.size(), 1u + 4u * 4u);  // the background and 'b', 'd', 'f', 'h'
    for (const TFill& fill : bounded.Fills) EXPECT_NE(fill.Color, cRed) << fill;  // index 1: the skipped ones
    EXPECT_EQ(bounded.Brush.Color, cRed);  // the last 'e' was skipped, its last pixel is red
    EXPECT_EQ(pen.PenX, 32);

    const TRenderCase line = LongLineCase();
    TRecordingCanvas lineCanvas(line.CanvasWidth, line.CanvasHeight);
    RenderText(lineCanvas, line.AreaWidth, line.AreaHeight, line.Font, line.Text, line.Scale, pen);
    // The pen starts at 32 and moves 6 per glyph: glyphs 0, 1 and 2 start left of x = 50.
    EXPECT_EQ(lineCanvas.Fills.size(), 1u + 3u * 6u);
    EXPECT_EQ(pen.PenX, 32 + 5000 * 6);
    EXPECT_EQ(lineCanvas.Brush.Color, line.Font.PaletteColor(5));  // the last 'x' ends in index 5

    // Past the edge the rest only moves the pen; a glyph there that fills nothing leaves the
    // brush at the last one that does, and one with a negative advance brings the pen back.
    TRenderCase back = LongLineCase();
    SetGlyph(back.Font, 'y', 0, -2, 1, {});
    SetGlyph(back.Font, 'z', 0, -2, -6, {"4"});
    const std::string text = back.Text + "y" + std::string(2502, 'z') + "y";
    TRecordingCanvas backCanvas(back.CanvasWidth, back.CanvasHeight);
    RenderText(backCanvas, back.AreaWidth, back.AreaHeight, back.Font, text, back.Scale, pen);
    EXPECT_EQ(pen.PenX, 32 + 5000 * 6 + 2 * 2 - 2502 * 12);
    EXPECT_EQ(backCanvas.Fills.size(), 1u + 3u * 6u + 3u);  // the 'z's at x = 46, 34 and 22
    EXPECT_EQ(backCanvas.Brush.Color, back.Font.PaletteColor(4));
}

// The pen passes 2^31 and 2^32 on the way; every coordinate wraps as a 32-bit integer.
TEST(RenderText, CoordinatesWrapAsSigned32BitIntegers) {
    const TRecorded r = Record(WrappingPenCase());
    const std::vector<TFill>& fills = r.Canvas.Fills;
    ASSERT_EQ(fills.size(), 1u + kWrapWideGlyphs + 1u);
    for (int i = 0; i < kWrapWideGlyphs; ++i) {
        const auto left = static_cast<std::int32_t>(32u + static_cast<std::uint32_t>(i) * 64770u);
        const auto right = static_cast<std::int32_t>(static_cast<std::uint32_t>(left) + 255u);
        ASSERT_EQ(fills[1 + i], (TFill{cRed, left, 32, right, 287})) << "glyph " << i;
    }
    EXPECT_EQ(fills.back(), (TFill{cGreen, 31, -223, 286, 32}));
    EXPECT_EQ(r.Pen.PenX, 31 + 127 * 255);
    EXPECT_EQ(r.Pen.PenY, 32);
}

}  // namespace
}  // namespace bmf::test
