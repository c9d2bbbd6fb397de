// render: the PNG holds exactly the raster canvas's pixels for the same RenderText.
#include <gtest/gtest.h>

#include <QImage>

#include "bmf/bmf_reader.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "fixtures.h"
#include "support/case_name.h"
#include "support/pixel_difference.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Glyph 'N' sits far up and left of the pen, so a small scale clips it at the picture's edge.
std::vector<std::uint8_t> RenderFont() {
    return FontBuilder()
        .ExtraAdvance(1)
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(10, 20, 30)
        .Info(std::string("AA") + '\0' + "\xe9")
        .Glyph('A', 0, -2, 4, {"123", "3.1"})
        .Glyph(0xE9, -1, 0, 2, {"22", "2."})
        .Glyph('N', -17, -17, 1, {"12", "3."})
        .Bytes();
}

struct TRenderCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Text;  // what the tool should draw, as font bytes
    std::uint8_t Scale;
    int Width;         // the picture's expected size
    int Height;
};

void PrintTo(const TRenderCase& c, std::ostream* out) { *out << c.Name; }

class Render : public testing::TestWithParam<TRenderCase> {};

TEST_P(Render, PngEqualsTheRasterCanvas) {
    const TRenderCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", RenderFont());
    std::vector<std::string> arguments = {"render", "font.bmf", "-o", "out.png"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const TToolRun run = dir.Run(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    // An 8-bit PNG, RGB (colour type 2) or indexed (3): IHDR's bit depth and colour type.
    const std::vector<std::uint8_t> png = dir.Read("out.png");
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 8);
    EXPECT_TRUE(png[25] == 2 || png[25] == 3) << int{png[25]};

    const QImage image(QString::fromStdString((dir / "out.png").string()));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), c.Width);
    ASSERT_EQ(image.height(), c.Height);

    TBmfFont font;
    const std::vector<std::uint8_t> bytes = RenderFont();
    DecodeFont(font, bytes);
    TRasterCanvas canvas(c.Width, c.Height);
    TPen pen;
    RenderText(canvas, c.Width, c.Height, font, c.Text, c.Scale, pen);
    EXPECT_EQ(PixelDifference(
                  c.Width, c.Height, [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; },
                  [&](int x, int y) { return canvas.Pixel(x, y); }),
              "");
}

// The default sizes, worked out by hand: the pen starts at 32 and moves (Advance +
// ExtraAdvance) * scale; the picture reaches the rightmost and lowest square plus 32.
INSTANTIATE_TEST_SUITE_P(
    Cli, Render,
    testing::Values(
        // Two 'A's: the second ends at 32 + 5 + 3 = 40; all rows lie above the pen line.
        TRenderCase{"InfoTextUpToItsZeroByte", {}, "AA", 1, 72, 64},
        // 'A' ends at 32 + 3 * 3 = 41; the pen moves to 47; 0xE9 ends at 47 + 1 * 3 = 50, 32 + 2 * 3 = 38 low.
        TRenderCase{"TextThroughTheCodePage", {"--text", "A\u00e9", "--scale", "3"}, "A\xe9", 3, 82, 70},
        TRenderCase{"GivenSizeClipsNegativeOffsets", {"--text", "NA", "--scale", "2", "--size", "40x36"}, "NA", 2, 40,
                    36},
        TRenderCase{"ScaleZeroDrawsOnlyBlack", {"--scale", "0"}, "AA", 0, 64, 64},
        TRenderCase{"EmptyTextDrawsOnlyBlack", {"--text", ""}, "", 1, 64, 64}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
