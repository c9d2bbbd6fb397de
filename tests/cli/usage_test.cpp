// Help, version and usage errors: exit 2, one line on standard error in the shape
// "bmf-tool: [COMMAND: ]reason; see 'bmf-tool [COMMAND ]--help'", and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TUsageCase {
    const char* Name;
    // The words after the program's name; TToolDir puts the name in front for both ways of
    // running.
    std::vector<std::string> Arguments;
    // The complete message without its line break, which the test appends before comparing.
    std::string Err;
};

// GoogleTest finds this by its name and argument types, and shows the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TUsageCase& c, std::ostream* out) { *out << c.Name; }

// One line "bmf-tool: [COMMAND: ]reason; see 'bmf-tool [COMMAND ]--help'", the reason
// starting in lower case and without a full stop.
bool HasUsageShape(const std::string& err) {
    const std::string prefix = "bmf-tool: ";
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    // Exactly one line break is allowed, and the comparison at the end puts it last. An argument
    // quoted in the message therefore has to have its own line breaks escaped, as the .fnt name
    // that is printed with \x0a shows.
    if (err.rfind(prefix, 0) != 0 || std::count(err.begin(), err.end(), '\n') != 1) return false;
    std::string command;
    std::size_t reason = prefix.size();
    const std::size_t colon = err.find(": ", reason);
    // Text before the first ": " counts as a command only if it is all lower-case letters and
    // hyphens, that is, if the first other character is that colon itself. In "bmf-tool: info:
    // missing FONT" the search starts at 10 and finds the colon at 14, so the command is "info"
    // and the reason starts at 16. With a space before the colon, the whole rest is taken as the
    // reason and the hint must be the general one.
    if (colon != std::string::npos && err.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", reason) == colon) {
        command = err.substr(reason, colon - reason);
        reason = colon + 2;
    }
    // The hint is built from the command found at the front, so a message that starts with "info:
    // " but points to another command's help fails. Without a command this gives "; see 'bmf-tool
    // --help'" and the line break.
    const std::string see = "; see 'bmf-tool " + (command.empty() ? "" : command + " ") + "--help'\n";
    // The cast is needed because isupper is undefined for negative char values, which bytes above
    // 127 can be. Only a capital is refused, so a reason may also start with a quote or an option
    // such as --size. The size is compared before the subtractions below, which would wrap around
    // on a message shorter than the hint; being strictly longer also guarantees a character in
    // front of the hint to test for a full stop.
    return !std::isupper(static_cast<unsigned char>(err[reason])) && err.size() > see.size() &&
           err.compare(err.size() - see.size(), see.size(), see) == 0 && err[err.size() - see.size() - 1] != '.';
}

// Holds no state: each case makes its own folder in the test body, so one case cannot see
// another's files.
class UsageError : public testing::TestWithParam<TUsageCase> {};

// The whole table runs in process and as the executable, which must agree.
TEST_P(UsageError, ExitsTwoWithOneLineAndWritesNothing) {
    TToolDir dir;
    // Readable fonts lie where many of the cases point, so a command that overlooked the usage
    // error could go on and write its output, which the snapshot would show. Other cases name
    // files that are not made here, such as sheet.png or a.bdf; they still expect the usage error,
    // so the arguments have to be judged before a missing input is reported.
    dir.Write("font.bmf", SmallFont());
    dir.Write("a.bmf", SmallFont());
    std::filesystem::create_directory(dir / "sub");
    // A second a.bmf in another folder lets TwoFontsOfOneName give two existing fonts whose
    // pictures would both be out/a.png.
    dir.Write("sub/a.bmf", SmallFont());
    // Taken after the last fixture file is written, or the fixtures themselves would count as
    // changes.
    const auto before = dir.Snapshot();
    const TToolRun run = dir.Run(GetParam().Arguments);
    // Compares the exit code, standard output and standard error together, so help text or a
    // partial result on standard output fails the case as well.
    EXPECT_EQ(run, (TToolRun{2, "", GetParam().Err + "\n"}));
    // Checked before the executable starts, so a difference here comes from the run in process.
    EXPECT_EQ(dir.Snapshot(), before);
    // Compared with the first run and not with the table, so it shows whether the two ways agree
    // even when both differ from the expected text. The arguments pass through a real argv here,
    // including those with UTF-8 characters, a quote or a line break.
    EXPECT_EQ(dir.RunExecutable(GetParam().Arguments), run);
    // The message should already equal the table's text, so this mainly holds the table to the
    // common shape: a new row with a capital, a full stop or the wrong hint fails even if the tool
    // prints exactly that.
    EXPECT_TRUE(HasUsageShape(run.Err)) << run.Err;
}

// Ends just before the quoted value, which each row adds. The sides and the product are separate
// limits: 20000x20000 has both sides in range but makes 400000000 pixels, which is too many. 0x10
// is read as width 0 and height 10, not as a hexadecimal number, and so fails on its first side.
const std::string kSizeRule = "--size takes WxH, each side from 1 to 32767 and at most 134217728 pixels in all, not ";
// The ends of the messages, from the semicolon on. A row must use the one for the command it runs,
// because HasUsageShape compares the hint with the command at the front.
const std::string kSeeRender = "; see 'bmf-tool render --help'";
const std::string kSeeChart = "; see 'bmf-tool chart --help'";
const std::string kSeeConvert = "; see 'bmf-tool convert --help'";

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageError,
    testing::Values(
        TUsageCase{"NoCommand", {}, "bmf-tool: no command given; see 'bmf-tool --help'"},
        TUsageCase{"UnknownCommand", {"draw", "font.bmf"}, "bmf-tool: unknown command 'draw'; see 'bmf-tool --help'"},
        TUsageCase{"CommandMistyped",
                   {"inof", "font.bmf"},
                   "bmf-tool: unknown command 'inof' (did you mean 'info'?); see 'bmf-tool --help'"},
        TUsageCase{"CommandInCapitals",
                   {"CHART", "font.bmf"},
                   "bmf-tool: unknown command 'CHART' (did you mean 'chart'?); see 'bmf-tool --help'"},
        TUsageCase{"CommandCutShort",
                   {"conv", "font.bmf", "a.txt"},
                   "bmf-tool: unknown command 'conv' (did you mean 'convert'?); see 'bmf-tool --help'"},
        TUsageCase{"ToolOptionMistyped",
                   {"--verison"},
                   "bmf-tool: unknown option '--verison' (did you mean '--version'?); see 'bmf-tool --help'"},
        TUsageCase{"UnknownToolOption", {"--colour"}, "bmf-tool: unknown option '--colour'; see 'bmf-tool --help'"},
        TUsageCase{"UnknownCommandOption",
                   {"info", "--jsn", "font.bmf"},
                   "bmf-tool: info: unknown option '--jsn' (did you mean '--json'?); see 'bmf-tool info --help'"},
        TUsageCase{"CommandOptionOfTheCommandOnly",
                   {"render", "font.bmf", "-o", "a.png", "--colums", "4"},
                   "bmf-tool: render: unknown option '--colums'; see 'bmf-tool render --help'"},
        TUsageCase{"ConvertOptionMistyped",
                   {"convert", "a.bdf", "a.bmf", "--colour", "FF0000"},
                   "bmf-tool: convert: unknown option '--colour' (did you mean '--color'?)" + kSeeConvert},
        TUsageCase{"UnknownShortOption",
                   {"check", "-x", "font.bmf"},
                   "bmf-tool: check: unknown option '-x'; see 'bmf-tool check --help'"},
        TUsageCase{"OptionWithoutValue",
                   {"render", "font.bmf", "-o"},
                   "bmf-tool: render: missing value after '-o'" + kSeeRender},
        TUsageCase{"FlagWithValue",
                   {"info", "--json=yes", "font.bmf"},
                   "bmf-tool: info: '--json' takes no value; see 'bmf-tool info --help'"},
        TUsageCase{"InfoWithoutFont", {"info"}, "bmf-tool: info: missing FONT; see 'bmf-tool info --help'"},
        TUsageCase{"InfoGlyphsWithJson",
                   {"info", "--json", "--glyphs", "font.bmf"},
                   "bmf-tool: info: --glyphs adds to the text output; the JSON has each glyph's pixels already; "
                   "see 'bmf-tool info --help'"},
        TUsageCase{"StandardInputTwice",
                   {"info", "-", "-"},
                   "bmf-tool: info: - (standard input) may be given once; see 'bmf-tool info --help'"},
        TUsageCase{"JobsZero",
                   {"check", "-j", "0", "font.bmf"},
                   "bmf-tool: check: --jobs takes a whole number from 1 to 1024, not '0'; see 'bmf-tool check --help'"},
        TUsageCase{"RenderWithoutOutput", {"render", "font.bmf"}, "bmf-tool: render: missing -o OUT.png" + kSeeRender},
        TUsageCase{"RenderToJpeg",
                   {"render", "font.bmf", "-o", "x.jpg"},
                   "bmf-tool: render: -o x.jpg: the only format written is PNG; give a name ending in .png, or - "
                   "for standard output" +
                       kSeeRender},
        TUsageCase{"SeveralFontsToStandardOutput",
                   {"render", "font.bmf", "a.bmf", "-o", "-"},
                   "bmf-tool: render: -o - writes one picture; give a folder for several fonts" + kSeeRender},
        TUsageCase{"StandardInputIntoAFolder",
                   {"chart", "font.bmf", "-", "-o", "charts"},
                   "bmf-tool: chart: standard input has no file name to name its picture after; give it alone with "
                   "-o OUT.png" +
                       kSeeChart},
        TUsageCase{"TwoFontsOfOneName",
                   {"render", "a.bmf", "sub/a.bmf", "-o", "out"},
                   "bmf-tool: render: a.bmf and sub/a.bmf would both be written to out/a.png" + kSeeRender},
        TUsageCase{"ScaleAbove255",
                   {"render", "font.bmf", "-o", "a.png", "--scale", "256"},
                   "bmf-tool: render: --scale takes a whole number from 0 to 255, not '256'" + kSeeRender},
        TUsageCase{"ScaleNegative",
                   {"render", "font.bmf", "-o", "a.png", "--scale", "-1"},
                   "bmf-tool: render: --scale takes a whole number from 0 to 255, not '-1'" + kSeeRender},
        TUsageCase{"ScaleNotANumber",
                   {"render", "font.bmf", "-o", "a.png", "--scale", "+2"},
                   "bmf-tool: render: --scale takes a whole number from 0 to 255, not '+2'" + kSeeRender},
        TUsageCase{"MarginZero",
                   {"render", "font.bmf", "-o", "a.png", "--margin", "0"},
                   "bmf-tool: render: --margin takes a whole number from 1 to 4096, not '0'" + kSeeRender},
        TUsageCase{"MarginWithWindow",
                   {"render", "font.bmf", "-o", "a.png", "--margin", "3", "--window"},
                   "bmf-tool: render: --margin places the drawing; --window keeps the window's place" + kSeeRender},
        TUsageCase{"SizeZeroSide",
                   {"render", "font.bmf", "-o", "a.png", "--size", "0x10"},
                   "bmf-tool: render: " + kSizeRule + "'0x10'" + kSeeRender},
        TUsageCase{"SizeTooManyPixels",
                   {"render", "font.bmf", "-o", "a.png", "--size", "20000x20000"},
                   "bmf-tool: render: " + kSizeRule + "'20000x20000'" + kSeeRender},
        TUsageCase{"SizeMalformed",
                   {"render", "font.bmf", "-o", "a.png", "--size", "64x-1"},
                   "bmf-tool: render: " + kSizeRule + "'64x-1'" + kSeeRender},
        TUsageCase{"RenderTextWithoutByte",
                   {"render", "font.bmf", "-o", "a.png", "--text", "A\u263A"},
                   "bmf-tool: render: the text's character U+263A at byte 1 has no byte in the font's code page "
                   "(Windows-1252)" +
                       kSeeRender},
        TUsageCase{"ChartWithoutOutput", {"chart", "font.bmf"}, "bmf-tool: chart: missing -o OUT.png" + kSeeChart},
        TUsageCase{"ChartScaleZero",
                   {"chart", "font.bmf", "-o", "c.png", "--scale", "0"},
                   "bmf-tool: chart: --scale takes a whole number from 1 to 255, not '0'" + kSeeChart},
        TUsageCase{"ChartNoColumns",
                   {"chart", "font.bmf", "-o", "c.png", "--columns", "0"},
                   "bmf-tool: chart: --columns takes a whole number from 1 to 256, not '0'" + kSeeChart},
        TUsageCase{"SetInfoWithoutText",
                   {"set-info", "font.bmf"},
                   "bmf-tool: set-info: missing TEXT; see 'bmf-tool set-info --help'"},
        TUsageCase{"SetInfoWithTwoTexts",
                   {"set-info", "font.bmf", "x", "y"},
                   "bmf-tool: set-info: too many arguments: 'y'; see 'bmf-tool set-info --help'"},
        TUsageCase{"SetInfoTextWithoutByte",
                   {"set-info", "font.bmf", "\u0141\u00f3d\u017a"},
                   "bmf-tool: set-info: the text's character U+0141 at byte 0 has no byte in the font's code page "
                   "(Windows-1252); see 'bmf-tool set-info --help'"},
        TUsageCase{"CheckWithoutFiles", {"check"}, "bmf-tool: check: missing FONT; see 'bmf-tool check --help'"},
        TUsageCase{"ConvertWithoutOut", {"convert", "font.bmf"}, "bmf-tool: convert: missing OUT" + kSeeConvert},
        TUsageCase{"ConvertUnknownExtension",
                   {"convert", "font.bmf", "font.jpg"},
                   "bmf-tool: convert: cannot tell the format of 'font.jpg' from its extension: .bmf, .txt, .bdf, "
                   ".fnt, .png, .ttf, .otf, .ttc, .woff2, .otb, .pcf, .fon, .psf, .psfu or .hex" +
                       kSeeConvert},
        TUsageCase{"ConvertNoExtension",
                   {"convert", "dir.bmf/font", "a.txt"},
                   "bmf-tool: convert: cannot tell the format of 'dir.bmf/font' from its extension: .bmf, .txt, "
                   ".bdf, .fnt, .png, .ttf, .otf, .ttc, .woff2, .otb, .pcf, .fon, .psf, .psfu or .hex" +
                       kSeeConvert},
        TUsageCase{"ConvertOutlineOut",
                   {"convert", "font.bmf", "a.otf"},
                   "bmf-tool: convert: outline fonts are written as .ttf only (TrueType outlines), not as 'a.otf'" +
                       kSeeConvert},
        TUsageCase{"ConvertSheetWithoutMode",
                   {"convert", "sheet.png", "a.bmf"},
                   "bmf-tool: convert: a .png input needs --cell WxH, --detect or --layout SHEET.json" + kSeeConvert},
        TUsageCase{"ConvertSheetBothModes",
                   {"convert", "sheet.png", "a.bmf", "--cell", "8x8", "--detect"},
                   "bmf-tool: convert: --cell and --detect are two ways to read a sheet; give one" + kSeeConvert},
        TUsageCase{"ConvertDetectWithGutter",
                   {"convert", "sheet.png", "a.bmf", "--detect", "--gutter", "1,1"},
                   "bmf-tool: convert: --gutter is for grid mode (--cell), not --detect" + kSeeConvert},
        TUsageCase{"ConvertBadCell",
                   {"convert", "sheet.png", "a.bmf", "--cell", "8"},
                   "bmf-tool: convert: --cell takes WxH, each 1..16384 and at most 134217728 pixels in all, not '8'" +
                       kSeeConvert},
        TUsageCase{"ConvertBadCodes",
                   {"convert", "sheet.png", "a.bmf", "--cell", "8x8", "--codes", "65-300"},
                   "bmf-tool: convert: --codes: '65-300' is not a code 0..255 or a range of them (32-126, "
                   "0xA0-0xFF)" +
                       kSeeConvert},
        TUsageCase{
            "ConvertFirstAndCodes",
            {"convert", "sheet.png", "a.bmf", "--cell", "8x8", "--first", "1", "--codes", "2"},
            "bmf-tool: convert: --first and --codes both say which codes the cells take; give one" + kSeeConvert},
        TUsageCase{"ConvertAlphaThresholdZero",
                   {"convert", "a.fnt", "a.bmf", "--alpha-threshold", "0"},
                   "bmf-tool: convert: --alpha-threshold takes a whole number 1..255, not '0'" + kSeeConvert},
        TUsageCase{"ConvertLevelsTooMany",
                   {"convert", "a.otf", "a.bmf", "--size", "12", "--levels", "17"},
                   "bmf-tool: convert: --levels takes a whole number 2..16, not '17'" + kSeeConvert},
        TUsageCase{"ConvertBadHinting",
                   {"convert", "a.ttc", "a.bmf", "--size", "12", "--hinting", "full"},
                   "bmf-tool: convert: --hinting takes native, auto or none, not 'full'" + kSeeConvert},
        TUsageCase{"ConvertFntNameWithQuote",
                   {"convert", "font.bmf", "q\"uo.fnt"},
                   "bmf-tool: convert: a .fnt cannot name the page 'q\"uo_0.png': a double quote or a control "
                   "character cannot be quoted in it" +
                       kSeeConvert},
        TUsageCase{"ConvertFntNameWithLineBreak",
                   {"convert", "font.bmf", "two\nlines.fnt"},
                   "bmf-tool: convert: a .fnt cannot name the page 'two\\x0alines_0.png': a double quote or a "
                   "control character cannot be quoted in it" +
                       kSeeConvert},
        TUsageCase{"ConvertBadColor",
                   {"convert", "a.bdf", "a.bmf", "--color", "red"},
                   "bmf-tool: convert: --color takes RRGGBB, six hex digits, not 'red'" + kSeeConvert}),
    TCaseName());

struct THelpCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // Pieces that must each occur somewhere in the output; their order and the text between them
    // are left open, so help can be reworded around them.
    std::vector<std::string> OutContains;
};

void PrintTo(const THelpCase& c, std::ostream* out) { *out << c.Name; }

// Separate from UsageError because the expectations are the opposite: exit 0, text on standard
// output and nothing on standard error.
class Help : public testing::TestWithParam<THelpCase> {};

TEST_P(Help, PrintsOnStandardOutputAndExitsZero) {
    // The folder stays empty, since no row needs a font. "info --help" names no FONT, which
    // without --help would be a usage error with exit 2, so the request for help has to win over
    // the check for missing arguments.
    TToolDir dir;
    const TToolRun run = dir.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    // A failure prints the missing piece, since one row can list several.
    for (const std::string& part : GetParam().OutContains) EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

// Built from BMF_VERSION, so a new version number needs no change here. The first literal is made
// a std::string so that + joins text. The line break at the end means that nothing may follow the
// number on its line.
const std::string kVersion = std::string("bmf-tool ") + BMF_VERSION + "\n";

// Version and help are asked for both alone and after a command, in long and short form (-v, -h),
// and "info --version" must print the same line as "--version". Most usage pieces stop early and
// so allow more on the line, but the one for set-info includes the line break and fixes the line
// to its end: another option shown there needs a change in this row. The row for the tool itself
// keeps the two leading spaces, which tie each piece to the list of commands and not to a mention
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Cli, Help,
    testing::Values(
        THelpCase{"Version", {"--version"}, {kVersion}}, THelpCase{"InfoVersion", {"info", "--version"}, {kVersion}},
        THelpCase{"ChartVersion", {"chart", "-v"}, {kVersion}},
        THelpCase{"Tool",
                  {"--help"},
                  {"Usage: bmf-tool COMMAND", "  info FONT...", "  render FONT... -o OUT.png",
                   "  chart FONT... -o OUT.png", "  set-info FONT TEXT", "  check FONT..."}},
        THelpCase{"Info", {"info", "--help"}, {"Usage: bmf-tool info FONT...", "--json", "--glyphs", "--jobs <N>"}},
        THelpCase{"Render",
                  {"render", "-h"},
                  {"Usage: bmf-tool render FONT... -o OUT.png", "--scale <N>", "--margin <N>", "--size <WxH>",
                   "--window", "(default 8)"}},
        THelpCase{"Chart", {"chart", "--help"}, {"Usage: bmf-tool chart FONT... -o OUT.png", "--columns <C>", "--all"}},
        THelpCase{
            "SetInfo", {"set-info", "--help"}, {"Usage: bmf-tool set-info FONT TEXT [-o OUT] [--force]\n", "--force"}},
        THelpCase{"Check", {"check", "--help"}, {"Usage: bmf-tool check FONT..."}}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
