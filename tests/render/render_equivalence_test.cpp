// The raster canvas must show exactly what the renderer's calls mean, whatever the
// window or the command line later do with its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "raster_art.h"
#include "recording_canvas.h"
#include "render_cases.h"
#include "support/case_name.h"
#include "support/pixel_difference.h"

namespace bmf::test {
namespace {

// The rectangle rule spelled out pixel by pixel, with no clipping arithmetic to get wrong.
void ReferenceFill(std::vector<std::uint32_t>& image, int width, int height, const TFill& fill) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x >= fill.Left && x < fill.Right && y >= fill.Top && y < fill.Bottom) {
                image[static_cast<std::size_t>(y) * width + x] = RasterPixel(fill.Color);
            }
        }
    }
}

class RenderEquivalence : public testing::TestWithParam<TRenderCase> {};

TEST_P(RenderEquivalence, MatchesRecordedFillsReplayedOnAReferenceFill) {
    const TRenderCase& c = GetParam();
    const int width = c.CanvasWidth;
    const int height = c.CanvasHeight;

    TRasterCanvas raster(width, height);
    FillStale(raster);
    TPen rasterPen;
    RenderText(raster, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, rasterPen);

    TRecordingCanvas recording;
    TPen recordingPen;
    RenderText(recording, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, recordingPen);
    std::vector<std::uint32_t> reference(static_cast<std::size_t>(width) * height, kStalePixel);
    for (const TFill& fill : recording.Fills) ReferenceFill(reference, width, height, fill);

    EXPECT_EQ(PixelDifference(
                  width, height, [&](int x, int y) { return raster.Pixel(x, y); },
                  [&](int x, int y) { return reference[static_cast<std::size_t>(y) * width + x]; }),
              "");
    EXPECT_EQ(raster.Brush.Color, recording.Brush.Color);
    EXPECT_EQ(rasterPen.PenX, recordingPen.PenX);
}

INSTANTIATE_TEST_SUITE_P(AllCases, RenderEquivalence, testing::ValuesIn(AllRenderCases()), TCaseName());

}  // namespace
}  // namespace bmf::test
