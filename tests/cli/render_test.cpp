// render: the PNG holds exactly the pixels RenderText draws onto a raster canvas, placed
// so that the whole drawing shows (or, with --window, where the window puts it).
#include <gtest/gtest.h>

#include "bmf/cli/commands.h"
#include "bmf/cli/indexed_canvas.h"
#include "bmf/cli/measure_canvas.h"
#include "bmf/glyph_boxes.h"
#include "fixtures.h"
#include "pictures.h"
#include "support/case_name.h"
#include "support/pixel_difference.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Glyph 'N' sits far up and left of the pen, so the window's placement at a small scale
// clips it at the picture's edge; 'B' advances by -1 + ExtraAdvance = 0, so the next glyph
// paints over it, black where its index is 0.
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
        .Glyph('B', 0, -2, -1, {"22", "22"})
        .Bytes();
}

struct TRenderCase {
    const char* Name;
    std::vector<std::string> Options;
    std::string Text;  // what the tool should draw, as font bytes
    std::uint8_t Scale;
    int Width;  // the picture's expected size
    int Height;
    int WindowX;  // the window's pixel at the picture's top left
    int WindowY;
};

void PrintTo(const TRenderCase& c, std::ostream* out) { *out << c.Name; }

class Render : public testing::TestWithParam<TRenderCase> {};

// In process and as the executable: the same indexed PNG, whose pixels are the window's
// drawing moved by (WindowX, WindowY).
TEST_P(Render, PngEqualsTheWindowsDrawingMoved) {
    const TRenderCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", RenderFont());
    std::vector<std::string> arguments = {"render", "font.bmf", "-o", "out.png"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    const TToolRun run = dir.Run(arguments);
    ASSERT_EQ(run, (TToolRun{0, "", ""}));
    const std::vector<std::uint8_t> png = dir.Read("out.png");
    EXPECT_EQ(PngColorType(png), 3);
    arguments[3] = "executable.png";
    ASSERT_EQ(dir.RunExecutable(arguments), (TToolRun{0, "", ""}));
    EXPECT_EQ(dir.Read("executable.png"), png);

    const TPicture picture = ReadPng(dir / "out.png");
    ASSERT_EQ(picture.Width, c.Width);
    ASSERT_EQ(picture.Height, c.Height);
    const TPicture window =
        WindowPicture(Decoded(RenderFont()), c.Text, c.Scale, c.WindowX + c.Width, c.WindowY + c.Height);
    EXPECT_EQ(PixelDifference(
                  c.Width, c.Height, [&](int x, int y) { return picture.At(x, y); },
                  [&](int x, int y) { return window.At(c.WindowX + x, c.WindowY + y); }),
              "");
}

// The sizes worked out by hand. The pen starts at 32 and moves (Advance + ExtraAdvance) *
// scale; by default the picture is the union of all squares plus 8 pixels on every side.
INSTANTIATE_TEST_SUITE_P(
    Cli, Render,
    testing::Values(
        // Two 'A's at 32..35 and 37..40, rows 30..31: 8 x 2, at (8, 8).
        TRenderCase{"InfoTextUpToItsZeroByte", {}, "AA", 1, 24, 18, 24, 22},
        // 'A' at 32..41, rows 26..31; the pen moves to 47; 0xE9 at 44..49, rows 32..37: 18 x 12.
        TRenderCase{"TextThroughTheCodePage",
                    {"--text", "A\u00e9", "--scale", "3", "--margin", "2"},
                    "A\xe9",
                    3,
                    22,
                    16,
                    30,
                    24},
        TRenderCase{"LaterGlyphsPaintOverEarlierOnes", {"--text", "BA", "--margin", "1"}, "BA", 1, 5, 4, 31, 29},
        // --size keeps the placement and cuts what does not fit at the right and bottom.
        TRenderCase{"SizeCutsRightAndBottom", {"--size", "6x9", "--margin", "1"}, "AA", 1, 6, 9, 31, 29},
        TRenderCase{"EmptyTextIsABlackSquare", {"--text", ""}, "", 1, 16, 16, 0, 0},
        TRenderCase{"ScaleZeroIsABlackSquare", {"--scale", "0", "--margin", "1"}, "AA", 0, 2, 2, 0, 0},
        // --window: the pen at (32, 32), the picture reaching the rightmost and lowest square plus 32.
        TRenderCase{"WindowInfoText", {"--window"}, "AA", 1, 72, 64, 0, 0},
        TRenderCase{"WindowTextThroughTheCodePage",
                    {"--window", "--text", "A\u00e9", "--scale", "3"},
                    "A\xe9",
                    3,
                    82,
                    70,
                    0,
                    0},
        TRenderCase{"WindowSizeClipsNegativeOffsets",
                    {"--window", "--text", "NA", "--scale", "2", "--size", "40x36"},
                    "NA",
                    2,
                    40,
                    36,
                    0,
                    0},
        TRenderCase{"WindowScaleZeroDrawsOnlyBlack", {"--window", "--scale", "0"}, "AA", 0, 64, 64, 0, 0},
        TRenderCase{"WindowEmptyText", {"--window", "--text", ""}, "", 1, 64, 64, 0, 0}),
    TCaseName());

// A font converted from a baseline format: its glyphs stand above the pen line, and some
// reach left of the pen or below it. 'T' is 12 pixels tall.
std::vector<std::uint8_t> TallFont() {
    return FontBuilder()
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(0, 0, 63)
        .Info("LTg")
        .Glyph('L', -3, -1, 3, {"1..", "1..", "122"})
        .Glyph('T', 0, -12, 3, {"33", "3.", "3.", "3.", "3.", "3.", "3.", "3.", "3.", "3.", "3.", "31"})
        .Glyph('g', 0, 1, 3, {"22", ".2", ".2", "2."})
        .Bytes();
}

// At scale 8 the window's pen line is 32 pixels down, and 'T' reaches 96 above it: the
// window cuts it. The preview shows every glyph whole, where the union of their boxes,
// (8, -64) to (96, 72) in the window, lands at the margin.
TEST(RenderTallFont, PreviewHoldsEveryGlyphWhole) {
    TToolDir dir;
    dir.Write("tall.bmf", TallFont());
    ASSERT_EQ(dir.RunExecutable({"render", "tall.bmf", "-o", "tall.png", "--scale", "8"}), (TToolRun{0, "", ""}));
    const TPicture preview = ReadPng(dir / "tall.png");
    EXPECT_EQ(preview.Width, 88 + 16);
    EXPECT_EQ(preview.Height, 136 + 16);
    const TBmfFont font = Decoded(TallFont());
    // Each box at its window position moved by (0, 72).
    const std::pair<char, std::pair<int, int>> expected[] = {{'L', {8, 96}}, {'T', {56, 8}}, {'g', {80, 112}}};
    for (const auto& [code, at] : expected) {
        EXPECT_EQ(FindPicture(preview, GlyphPicture(font, code, 8)), (std::vector<std::pair<int, int>>{at})) << code;
    }

    ASSERT_EQ(dir.Run({"render", "tall.bmf", "-o", "window.png", "--scale", "8", "--window"}), (TToolRun{0, "", ""}));
    EXPECT_EQ(FindPicture(ReadPng(dir / "window.png"), GlyphPicture(font, 'T', 8)),
              (std::vector<std::pair<int, int>>{}));
}

// Passes every fill on and names no shown area, so that the renderer draws every glyph.
class TEveryGlyphCanvas final : public TCanvas {
public:
    explicit TEveryGlyphCanvas(TCanvas& target) : Target_(target) {}
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        Target_.Brush = Brush;
        Target_.FillRect(left, top, right, bottom);
    }

private:
    TCanvas& Target_;
};

// The preview as it would be with every glyph drawn: the union of the glyph boxes at the
// margin from the top left, or the window's place.
TIndexedPicture EveryGlyphPreview(const TRenderOptions& options, const TBmfFont& font, const std::string& text) {
    const std::optional<TGlyphBox> drawn = DrawnBox(font, text, options.Scale);
    TIndexedCanvas canvas(options.Size->Width, options.Size->Height);
    TEveryGlyphCanvas everyGlyph(canvas);
    TPen pen;
    if (options.Window) {
        RenderText(everyGlyph, options.Size->Width, options.Size->Height, font, text, options.Scale, pen);
    } else {
        const TGlyphBox box = drawn.value_or(TGlyphBox{options.Margin, options.Margin, 0, 0});
        TMovedCanvas moved(everyGlyph, options.Margin - box.Left, options.Margin - box.Top);
        RenderText(moved, 0, 0, font, text, options.Scale, pen);
    }
    return canvas.Picture();
}

struct TSkipCase {
    const char* Name;
    std::string Text;
    std::uint8_t Scale;
    TImageSize Size;
    bool Window;
};

void PrintTo(const TSkipCase& row, std::ostream* out) { *out << row.Name; }

// 'W' is 40 x 40 with advance 30, 'L' steps back by 50 and stands above the pen, 'Z' is
// one pixel that moves the pen by 254 x 255 at scale 255, so that 66,312 of them wrap it.
TBmfFont SkipFont() {
    TBmfFont font = Decoded(FontBuilder().ExtraAdvance(0).Color(63, 0, 0).Color(0, 63, 0).Color(0, 0, 63).Bytes());
    const auto square = [&](std::uint8_t code, std::int8_t offsetY, std::int8_t advance, std::uint8_t side) {
        TBmfGlyph& glyph = font.Glyphs[code];
        glyph = {side, side, 0, offsetY, advance, {}};
        glyph.Pixels.resize(glyph.PixelCount());
        for (std::size_t i = 0; i < glyph.Pixels.size(); ++i) glyph.Pixels[i] = static_cast<std::uint8_t>(1 + i % 3);
    };
    square('W', 0, 30, 40);
    square('L', -40, -50, 40);
    square('Z', 0, 127, 1);
    font.Glyphs['z'] = {0, 0, 0, 0, 127, {}};
    return font;
}

const TSkipCase kSkipCases[] = {
    {"LongTextFitted", std::string(2000, 'W'), 1, {200, 200}, false},
    {"LongTextWindow", std::string(2000, 'W'), 1, {200, 200}, true},
    {"LongTextFittedAtScale3", "L" + std::string(500, 'W'), 3, {300, 200}, false},
    {"BackwardsFitted", std::string(800, 'L') + "WWW", 2, {120, 300}, false},
    {"BackwardsWindow", "WWW" + std::string(800, 'L'), 2, {120, 300}, true},
    {"WrappingPenFitted", std::string(66400, 'z') + "ZZ" + std::string(66400, 'Z'), 255, {600, 400}, false},
};

class PreviewSkipping : public testing::TestWithParam<TSkipCase> {};

// The renderer leaves out the glyphs that land outside the picture; the picture is the
// one every glyph drawn gives, byte for byte, its palette included.
TEST_P(PreviewSkipping, DrawsWhatDrawingEveryGlyphDraws) {
    const TSkipCase& c = GetParam();
    TRenderOptions options;
    options.Scale = c.Scale;
    options.Size = c.Size;
    options.Window = c.Window;
    const TBmfFont font = SkipFont();
    const TOutcome<TIndexedCanvas> drawn = DrawPreview(options, font, c.Text);
    ASSERT_TRUE(drawn.Ok()) << drawn.Problem;
    const std::optional<TIndexedCanvas>& preview = drawn.Value;
    const TIndexedPicture expected = EveryGlyphPreview(options, font, c.Text);
    EXPECT_EQ(preview->Picture().Palette, expected.Palette);
    EXPECT_TRUE(preview->Picture().Pixels == expected.Pixels);
    EXPECT_GT(expected.Palette.size(), 1u);  // the case draws something
}

INSTANTIATE_TEST_SUITE_P(Cli, PreviewSkipping, testing::ValuesIn(kSkipCases), TCaseName());

}  // namespace
}  // namespace bmf::test
