// Files that cannot be read, are not fonts or cannot be written: exit 1, one line
// "bmf-tool: COMMAND: FILE: reason" on standard error, and every file in the folder as it was.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Err;
};

void PrintTo(const TFailureCase& c, std::ostream* out) { *out << c.Name; }

class FileFailure : public testing::TestWithParam<TFailureCase> {};

// The whole table runs in process and as the executable, which must agree.
TEST_P(FileFailure, ExitsOneWithTheFileAndTheReasonAndWritesNothing) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    dir.Write("text.bmf", NotAFont());
    std::filesystem::create_directory(dir / "folder");
    const auto before = dir.Snapshot();
    const TToolRun run = dir.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, GetParam().Err + "\n");
    EXPECT_EQ(dir.Snapshot(), before);
    EXPECT_EQ(dir.RunExecutable(GetParam().Arguments), run);
}

// A missing file reads the same in every command. Root may write anywhere, so the
// unwritable targets are ones no user can write: a path through a missing folder or
// through a file, and a folder in place of the file.
INSTANTIATE_TEST_SUITE_P(
    Cli, FileFailure,
    testing::Values(
        TFailureCase{
            "InfoMissingFile", {"info", "none.bmf"}, "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"InfoFolder", {"info", "--json", "folder"}, "bmf-tool: folder: cannot read: is a directory"},
        TFailureCase{"InfoNotAFont", {"info", "text.bmf"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"RenderMissingFile",
                     {"render", "none.bmf", "-o", "a.png"},
                     "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"RenderNotAFont", {"render", "text.bmf", "-o", "a.png"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"RenderIntoMissingFolder",
                     {"render", "font.bmf", "-o", "none/a.png"},
                     "bmf-tool: none/a.png: the folder does not exist"},
        TFailureCase{"RenderBatchIntoAFile",
                     {"render", "font.bmf", "text.bmf", "-o", "font.bmf/x"},
                     "bmf-tool: font.bmf/x: cannot create the folder: not a directory"},
        // 120 glyphs advancing 3 font pixels each, at scale 255: 119 * 765 + 2 * 255 + 16 wide.
        TFailureCase{"DrawingTooLarge",
                     {"render", "font.bmf", "-o", "a.png", "--scale", "255", "--text", std::string(120, 'A')},
                     "bmf-tool: font.bmf: the drawing needs 91561x526 pixels, more than a picture may have "
                     "(32767x32767, 134217728 pixels); give a smaller --scale or a --size"},
        TFailureCase{"ChartMissingFile",
                     {"chart", "none.bmf", "-o", "a.png"},
                     "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"ChartNotAFont", {"chart", "text.bmf", "-o", "a.png"}, "bmf-tool: text.bmf: not a BMF font"},
        // 256 cells in a row, each 2 * 100 pixels wide and 4 more on either side.
        TFailureCase{"ChartTooLarge",
                     {"chart", "font.bmf", "-o", "a.png", "--scale", "100", "--all", "--columns", "256"},
                     "bmf-tool: font.bmf: the chart needs 53248x220 pixels, more than a picture may have "
                     "(32767x32767, 134217728 pixels); give a smaller --scale"},
        TFailureCase{"SetInfoMissingFile",
                     {"set-info", "none.bmf", "x"},
                     "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"SetInfoNotAFont", {"set-info", "text.bmf", "x"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"SetInfoNotAFontWithOutput",
                     {"set-info", "text.bmf", "x", "-o", "new.bmf"},
                     "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"SetInfoIntoMissingFolder",
                     {"set-info", "font.bmf", "x", "-o", "none/new.bmf"},
                     "bmf-tool: none/new.bmf: the folder does not exist"},
        TFailureCase{"SetInfoOverAFolder",
                     {"set-info", "font.bmf", "x", "-o", "folder"},
                     "bmf-tool: folder: cannot replace the file: is a directory"}),
    TCaseName());

struct TOtherFormatCase {
    const char* Name;
    const char* File;
    std::string Bytes;
    const char* Reason;  // after "not a BMF font"
};

void PrintTo(const TOtherFormatCase& c, std::ostream* out) { *out << c.Name; }

class OtherFormat : public testing::TestWithParam<TOtherFormatCase> {};

// A font of another kind given where a BMF font is read: the commands that read fonts name
// the conversion, told by the file's first bytes, not its name.
TEST_P(OtherFormat, PointsToConvert) {
    const TOtherFormatCase& row = GetParam();
    TToolDir dir;
    std::filesystem::create_directory(dir / "in");
    dir.Write(row.File, std::vector<std::uint8_t>(row.Bytes.begin(), row.Bytes.end()));
    const std::string reason = std::string(row.File) + ": not a BMF font" + row.Reason;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", row.File},
                                                      {"render", row.File, "-o", "out.png"},
                                                      {"chart", row.File, "-o", "out.png"}}) {
        const TToolRun run = dir.Run(arguments);
        EXPECT_EQ(run.ExitCode, 1) << arguments[0];
        EXPECT_EQ(run.Err, "bmf-tool: " + reason + "\n") << arguments[0];
    }
    EXPECT_EQ(dir.Run({"check", row.File}), (TToolRun{1, reason + "\n", ""}));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

const std::string kPngStart = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";

INSTANTIATE_TEST_SUITE_P(
    Cli, OtherFormat,
    testing::Values(
        TOtherFormatCase{"Bdf", "in/term.bdf", "STARTFONT 2.1\nFONT x\n",
                         "; convert it first: bmf-tool convert in/term.bdf term.bmf"},
        TOtherFormatCase{"TextForm", "form.txt", "# made by hand\n\n  bmf-text 1\ninfo \"x\"\n",
                         "; convert it first: bmf-tool convert form.txt form.bmf"},
        TOtherFormatCase{"Png", "sheet.png", kPngStart, "; convert it first: bmf-tool convert sheet.png sheet.bmf"},
        TOtherFormatCase{"TrueType", "face.ttf", std::string("\0\x01\0\0\0\x0A", 6),
                         "; convert it first: bmf-tool convert face.ttf face.bmf"},
        TOtherFormatCase{"OpenType", "face.otf", "OTTO\0\x0A",
                         "; convert it first: bmf-tool convert face.otf face.bmf"},
        TOtherFormatCase{"AngelCode", "game.fnt", "info face=\"x\" size=8\ncommon lineHeight=8\n",
                         "; convert it first: bmf-tool convert game.fnt game.bmf"},
        TOtherFormatCase{"Pcf", "x.pcf",
                         "\x01"
                         "fcp\x0A\0\0\0",
                         "; convert it first: bmf-tool convert x.pcf x.bmf"},
        TOtherFormatCase{"Psf1", "con.psf", "\x36\x04\x02\x10", "; convert it first: bmf-tool convert con.psf con.bmf"},
        TOtherFormatCase{"GzipNamedForItsContent", "con.psf.gz", "\x1F\x8B\x08\0",
                         "; convert it first: bmf-tool convert con.psf.gz con.bmf"},
        TOtherFormatCase{"UnifontHex", "u.hex", "0041:" + std::string(32, '0') + "\n",
                         "; convert it first: bmf-tool convert u.hex u.bmf"},
        TOtherFormatCase{"BdfUnderAnotherName", "term", "\xEF\xBB\xBFSTARTFONT 2.1\n",
                         "; convert it first: bmf-tool convert term term.bmf"},
        TOtherFormatCase{"NameForTheShell", "my font's.bdf", "STARTFONT 2.1\n",
                         "; convert it first: bmf-tool convert 'my font'\\''s.bdf' 'my font'\\''s.bmf'"},
        // Convert would read the file as BMF, and write over it.
        TOtherFormatCase{"BdfNamedBmf", "term.bmf", "STARTFONT 2.1\n", ""},
        TOtherFormatCase{"TextThatIsNoFont", "notes.txt", "info about bmf-text 1\n", ""},
        TOtherFormatCase{"PngNamedOnly", "fake.png", "not a picture", ""}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
