// Help, version and usage errors: exit 2, one line on standard error, nothing written.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TUsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Err;
};

void PrintTo(const TUsageCase& c, std::ostream* out) { *out << c.Name; }

class UsageError : public testing::TestWithParam<TUsageCase> {};

TEST_P(UsageError, ExitsTwoWithOneLineAndWritesNothing) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    const auto before = dir.Snapshot();
    const TToolRun run = dir.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, GetParam().Err + "\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(dir.Snapshot(), before);
}

const std::string kRenderUsage = "usage: bmf-tool render FONT -o OUT.png [--text TEXT] [--scale N] [--size WxH]";
const std::string kConvertUsage = "; usage: bmf-tool convert IN OUT [--force] [--color RRGGBB] [--opaque]";
const std::string kSizeRule = "--size takes WxH, each side from 1 to 32767 and at most 134217728 pixels in all, not ";

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageError,
    testing::Values(
        TUsageCase{"NoCommand", {}, "bmf-tool: no command given; see 'bmf-tool --help'"},
        TUsageCase{"UnknownCommand", {"draw", "font.bmf"}, "bmf-tool: unknown command 'draw'; see 'bmf-tool --help'"},
        TUsageCase{"UnknownToolOption", {"--colour"}, "bmf-tool: Unknown option 'colour'."},
        TUsageCase{"UnknownCommandOption", {"info", "--xml", "font.bmf"}, "bmf-tool: Unknown option 'xml'."},
        TUsageCase{"OptionWithoutValue", {"render", "font.bmf", "-o"}, "bmf-tool: Missing value after '-o'."},
        TUsageCase{"InfoWithoutFont", {"info"},
                   "bmf-tool: info: missing argument; usage: bmf-tool info FONT [--json]"},
        TUsageCase{"InfoWithTwoFonts", {"info", "font.bmf", "font.bmf"},
                   "bmf-tool: info: too many arguments; usage: bmf-tool info FONT [--json]"},
        TUsageCase{"RenderWithoutOutput", {"render", "font.bmf"}, "bmf-tool: render: missing -o OUT.png; " + kRenderUsage},
        TUsageCase{"ScaleAbove255", {"render", "font.bmf", "-o", "a.png", "--scale", "256"},
                   "bmf-tool: --scale takes a whole number from 0 to 255, not '256'"},
        TUsageCase{"ScaleNegative", {"render", "font.bmf", "-o", "a.png", "--scale", "-1"},
                   "bmf-tool: --scale takes a whole number from 0 to 255, not '-1'"},
        TUsageCase{"ScaleNotANumber", {"render", "font.bmf", "-o", "a.png", "--scale", "2x"},
                   "bmf-tool: --scale takes a whole number from 0 to 255, not '2x'"},
        TUsageCase{"SizeZeroSide", {"render", "font.bmf", "-o", "a.png", "--size", "0x10"}, "bmf-tool: " + kSizeRule + "'0x10'"},
        TUsageCase{"SizeSideTooLong", {"render", "font.bmf", "-o", "a.png", "--size", "32768x1"},
                   "bmf-tool: " + kSizeRule + "'32768x1'"},
        TUsageCase{"SizeTooManyPixels", {"render", "font.bmf", "-o", "a.png", "--size", "20000x20000"},
                   "bmf-tool: " + kSizeRule + "'20000x20000'"},
        TUsageCase{"SizeMalformed", {"render", "font.bmf", "-o", "a.png", "--size", "64x-1"},
                   "bmf-tool: " + kSizeRule + "'64x-1'"},
        // 120 glyphs advancing 3 font pixels each, at scale 255: 32 + 119 * 765 + 2 * 255 + 32 wide.
        TUsageCase{"DefaultSizeTooLarge", {"render", "font.bmf", "-o", "a.png", "--scale", "255", "--text", std::string(120, 'A')},
                   "bmf-tool: the drawing needs 91609x64 pixels, more than a picture may have (32767x32767, "
                   "134217728 pixels); give a smaller --scale or a --size"},
        TUsageCase{"RenderTextWithoutByte", {"render", "font.bmf", "-o", "a.png", "--text", "A\u263A"},
                   "bmf-tool: the text's character U+263A at byte 1 has no byte in the font's code page (Windows-1252)"},
        TUsageCase{"SetInfoWithoutText", {"set-info", "font.bmf"},
                   "bmf-tool: set-info: missing argument; usage: bmf-tool set-info FONT TEXT [-o OUT] [--force]"},
        TUsageCase{"SetInfoTextWithoutByte", {"set-info", "font.bmf", "\u0141\u00f3d\u017a"},
                   "bmf-tool: the text's character U+0141 at byte 0 has no byte in the font's code page (Windows-1252)"},
        TUsageCase{"CheckWithoutFiles", {"check"}, "bmf-tool: check: missing argument; usage: bmf-tool check FONT..."},
        TUsageCase{"ConvertWithoutOut", {"convert", "font.bmf"}, "bmf-tool: convert: missing argument" + kConvertUsage},
        TUsageCase{"ConvertUnknownExtension", {"convert", "font.bmf", "font.png"},
                   "bmf-tool: convert: cannot tell the format of 'font.png' from its extension: .bmf, .txt, .bdf or "
                   ".fnt" + kConvertUsage},
        TUsageCase{"ConvertNoExtension", {"convert", "dir.bmf/font", "a.txt"},
                   "bmf-tool: convert: cannot tell the format of 'dir.bmf/font' from its extension: .bmf, .txt, .bdf "
                   "or .fnt" + kConvertUsage},
        TUsageCase{"ConvertFntIn", {"convert", "font.fnt", "a.bmf"},
                   "bmf-tool: convert: .fnt is written only; IN must be .bmf, .txt or .bdf" + kConvertUsage},
        TUsageCase{"ConvertBadColor", {"convert", "a.bdf", "a.bmf", "--color", "red"},
                   "bmf-tool: --color takes RRGGBB, six hex digits, not 'red'"}),
    TCaseName());

struct THelpCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::vector<std::string> OutContains;
};

void PrintTo(const THelpCase& c, std::ostream* out) { *out << c.Name; }

class Help : public testing::TestWithParam<THelpCase> {};

TEST_P(Help, PrintsOnStandardOutputAndExitsZero) {
    TToolDir dir;
    const TToolRun run = dir.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    for (const std::string& part : GetParam().OutContains) EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Help,
    testing::Values(
        THelpCase{"Version", {"--version"}, {std::string("bmf-tool ") + BMF_VERSION + "\n"}},
        THelpCase{"Tool", {"--help"},
                  {"Usage: bmf-tool COMMAND", "  info FONT [--json]\n", "  render FONT -o OUT.png", "  set-info FONT TEXT",
                   "  check FONT...\n"}},
        THelpCase{"Info", {"info", "--help"}, {"Usage: bmf-tool info FONT [--json]\n", "--json"}},
        THelpCase{"Render", {"render", "-h"}, {"Usage: bmf-tool render FONT -o OUT.png", "--scale <N>", "--size <WxH>"}},
        THelpCase{"SetInfo", {"set-info", "--help"}, {"Usage: bmf-tool set-info FONT TEXT [-o OUT] [--force]\n", "--force"}},
        THelpCase{"Check", {"check", "--help"}, {"Usage: bmf-tool check FONT...\n"}}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
