// convert to .ttf and .otb: what it prints, the refusal of a font without ink, and the
// options that change the bytes.
#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/font_builder.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Converts a sample font to .ttf and .otb and checks the printed summary, the warnings and the
// exit codes, not the tables inside the fonts. Success and ignored options both end with 0, a font
// that cannot be drawn with 1, and a bad option value with 2. Every test works in its own folder,
// so what is found there comes from its own runs.
TEST(ConvertOpenType, PrintsTheCrispSizesAndWritesTheSameBytesTwice) {
    TToolDir dir;
    dir.Write("font.bmf", ReadFileBytes(BMF_SAMPLE_FONT));
    const TToolRun run = dir.Run({"convert", "font.bmf", "font.ttf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "draws crisp at 9 px, 18 px, 27 px, ...\n");
    EXPECT_EQ(run.Err, "");
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "again.ttf"}).ExitCode, 0);
    // The two outputs have different names, so equal bytes also show that the output's name does
    // not get into the font.
    EXPECT_EQ(dir.Read("font.ttf"), dir.Read("again.ttf"));
    const TToolRun sized = dir.Run({"convert", "font.bmf", "big.ttf", "--pixel-size", "12", "--colr", "never"});
    ASSERT_EQ(sized.ExitCode, 0) << sized.Err;
    // --pixel-size replaces the 9 of the first run, and the sizes listed are its multiples: 12,
    // 24, 36.
    EXPECT_EQ(sized.Out, "draws crisp at 12 px, 24 px, 36 px, ...\n");
    EXPECT_LT(dir.Read("big.ttf").size(), dir.Read("font.ttf").size()) << "no colour layers";
    const TToolRun bitmap = dir.Run({"convert", "font.bmf", "font.otb", "--family", "Sample Pixels"});
    ASSERT_EQ(bitmap.ExitCode, 0) << bitmap.Err;
    EXPECT_EQ(bitmap.Out, "one bitmap strike at 9 px\n");
}

TEST(ConvertOpenType, AFontWithoutInkIsRefusedAndNothingIsWritten) {
    TToolDir dir;
    // The glyph has a 2x2 box, but all its pixels are index 0. The font is therefore not empty of
    // glyphs, only of ink.
    dir.Write("blank.bmf", FontBuilder().Color(63, 63, 63).Glyph('a', 0, -2, 3, {"..", ".."}).Bytes());
    for (const char* out : {"blank.ttf", "blank.otb"}) {
        const TToolRun run = dir.Run({"convert", "blank.bmf", out});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "bmf-tool: blank.bmf: has no pixels to draw; an outline font needs at least one\n");
        // Checked after each output format: only the input may remain, with neither an output nor
        // a temporary file beside it.
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"blank.bmf"});
    }
}

// Each option given that the output does not take is named once, with the outputs that do.
TEST(ConvertOpenType, OptionsOfOtherOutputsAreIgnoredWithAWarning) {
    TToolDir dir;
    dir.Write("font.bmf", ReadFileBytes(BMF_SAMPLE_FONT));
    const TToolRun bitmap = dir.Run({"convert", "font.bmf", "font.otb", "--colr", "never", "--bitmap-strike"});
    EXPECT_EQ(bitmap.ExitCode, 0);
    EXPECT_EQ(bitmap.Err,
              "bmf-tool: convert: warning: --colr and --bitmap-strike apply to .ttf output and .woff2 output only; "
              "ignored\n");
    // The .otb output takes --family but not --colr, so this message lists one more kind of output
    // than the one above.
    const TToolRun text = dir.Run({"convert", "font.bmf", "font.txt", "--pixel-size", "12", "--family", "F"});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_EQ(text.Err,
              "bmf-tool: convert: warning: --pixel-size and --family apply to .ttf output, .woff2 output and .otb "
              "output only; "
              "ignored\n");
}

TEST(ConvertOpenType, BadOptionValuesAreUsageErrors) {
    // No font.bmf is written here. Getting the option's message and exit code 2, not a missing
    // file and 1, shows that option values are checked before the input is opened.
    TToolDir dir;
    const struct {
        std::vector<std::string> Arguments;
        std::string Reason;
    } cases[] = {
        {{"--pixel-size", "0"}, "--pixel-size takes a whole number 1..2048, not '0'"},
        {{"--colr", "sometimes"}, "--colr takes auto, always or never, not 'sometimes'"},
        {{"--otf-baseline", "x"}, "--otf-baseline takes a whole number of rows below the pen line, not 'x'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"convert", "font.bmf", "font.ttf"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const TToolRun run = dir.Run(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "bmf-tool: convert: " + c.Reason + "; see 'bmf-tool convert --help'\n");
    }
}

}  // namespace
}  // namespace bmf::test
