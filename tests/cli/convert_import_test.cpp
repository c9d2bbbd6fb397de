// convert's imports: a sheet written and read back with the options it printed, a .fnt
// written and read back, an outline font, the options that do not apply, and failed
// imports that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "bmf/bmf_writer.h"
#include "bmf/png_codec.h"
#include "bmf/sheet_writer.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/file_bytes.h"
#include "support/font_builder.h"
#include "support/sheet_art.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Runs convert in temporary folders and compares exit codes, printed text and written files with
// exact expectations. The round trips export a font to a sheet or a .fnt, read that back into
// back.bmf, and compare bytes, ink or colours, whichever that route is expected to keep. Bad
// inputs sit in a table that one parameterised body runs, each time over an old out.bmf that must
// survive. Printed options are split at whitespace and appended to the next command line, so an
// option value with a space in it would arrive as two arguments.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The glyph's pixels that are not 0, each with its place relative to the pen.
std::vector<std::array<int, 3>> InkPixels(const TBmfGlyph& glyph) {
    std::vector<std::array<int, 3>> ink;
    for (int y = 0; y < glyph.Height; ++y) {
        for (int x = 0; x < glyph.Width; ++x) {
            // Pixels are stored row by row: with Width 4, the pixel at x 1, y 2 is at 2 * 4 + 1 =
            // 9. The cast makes the product a size_t before it is used as an index.
            const std::uint8_t index = glyph.Pixels[static_cast<std::size_t>(y) * glyph.Width + x];
            // Adding the offsets makes the list independent of the glyph's box. A box at OffsetX
            // -2 with ink in column 3 and a box at OffsetX 1 with ink in column 0 both give x = 1.
            // The scan goes top to bottom, left to right, so equal ink gives equal lists without
            // sorting.
            if (index != 0) ink.push_back({glyph.OffsetX + x, glyph.OffsetY + y, index});
        }
    }
    return ink;
}

// A sheet and its layout read back with the option convert printed give the very file, in
// the folder OUT names, for a font of wide glyphs too.
TEST(ConvertImport, SheetReadsBackWithThePrintedOptionsToTheSameFile) {
    // The W is 130 pixels wide and its second row has no ink. Since the test compares whole files,
    // that blank row has to come back too, not just the visible pixels.
    const std::vector<std::uint8_t> wide = FontBuilder()
                                               .ColorCount(2)
                                               .Color(63, 0, 63)
                                               .Glyph(' ', 0, 0, 4, {})
                                               .Glyph('W', -2, -3, 127, {std::string(130, '1'), std::string(130, '.')})
                                               .Bytes();
    for (const std::vector<std::uint8_t>& font : {ReadFileBytes(BMF_SAMPLE_FONT), wide}) {
        // A new folder for each font, so the second pass cannot find a sheet or back.bmf left by
        // the first.
        TToolDir dir;
        dir.Write("font.bmf", font);
        std::filesystem::create_directory(dir / "out");
        const TToolRun sheet = dir.Run({"convert", "font.bmf", "out/sheet.png"});
        // An ASSERT, because the next command line is built from this output. The printed path
        // keeps the "out/" part, so it works as it stands when the second run starts from the same
        // folder.
        ASSERT_EQ(sheet, (TToolRun{0, "--layout out/sheet.json\n", ""}));
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / "sheet.json"));
        std::vector<std::string> arguments = {"convert", "out/sheet.png", "back.bmf"};
        // Gives: convert out/sheet.png back.bmf --layout out/sheet.json.
        for (const std::string& word : Words(sheet.Out)) arguments.push_back(word);
        const TToolRun back = dir.Run(arguments);
        ASSERT_EQ(back, (TToolRun{0, "", ""}));
        EXPECT_EQ(dir.Read("back.bmf"), font);
    }
}

// Without the layout, the grid options read the ink back: the same pixels that are not 0.
TEST(ConvertImport, SheetReadsBackWithTheGridOptions) {
    TToolDir dir;
    dir.Write("font.bmf", ReadFileBytes(BMF_SAMPLE_FONT));
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "sheet.png"}).ExitCode, 0);
    // The command prints only the --layout form, so the grid options are taken from the library's
    // export of the same font. They fit sheet.png as long as ExportSheet's defaults and the
    // command lay out the sheet alike.
    const TOutcome<TSheetExport> exported = ExportSheet(Decoded(dir.Read("font.bmf")));
    ASSERT_TRUE(exported.Ok());
    std::vector<std::string> arguments = {"convert", "sheet.png", "back.bmf"};
    for (const std::string& word : Words(exported.Value->OptionsText())) arguments.push_back(word);
    const TToolRun back = dir.Run(arguments);
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    const TBmfFont original = Decoded(dir.Read("font.bmf"));
    const TBmfFont read = Decoded(dir.Read("back.bmf"));
    for (int code = 0; code < kCodeCount; ++code) {
        // Ink is compared instead of file bytes, because a grid cell does not say where the
        // original box ended. The palette index is part of each entry, so colours must keep their
        // numbers. A code without ink must have none on either side.
        EXPECT_EQ(InkPixels(read.Glyphs[code]), InkPixels(original.Glyphs[code])) << "code " << code;
    }
    // sheet.json is there because the first convert wrote it beside sheet.png. The clash of
    // options is a usage error, hence exit code 2 and not the 1 of a failed import.
    const TToolRun both = dir.Run({"convert", "sheet.png", "back.bmf", "--layout", "sheet.json", "--cell", "5x9"});
    EXPECT_EQ(both.ExitCode, 2);
    // Position 0 means the message starts with this text; what follows it is left open.
    EXPECT_EQ(both.Err.find("bmf-tool: convert: --cell does not go with --layout, which gives each glyph's box"), 0u)
        << both.Err;
}

// The fonts are compared after decoding, not as bytes: the extra advance moves into each glyph and
// a colour may get another palette index on the way through .fnt.
TEST(ConvertImport, FntReadsBackToTheSameFont) {
    TToolDir dir;
    dir.Write("font.bmf", ReadFileBytes(BMF_SAMPLE_FONT));
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "font.fnt"}).ExitCode, 0);
    const TToolRun back = dir.Run({"convert", "font.fnt", "back.bmf"});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    EXPECT_EQ(back.Err, "");
    std::string infoText, readText;
    const TBmfFont original = Decoded(dir.Read("font.bmf"), &infoText);
    const TBmfFont read = Decoded(dir.Read("back.bmf"), &readText);
    EXPECT_EQ(readText, infoText);
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& a = original.Glyphs[code];
        const TBmfGlyph& b = read.Glyphs[code];
        if (!IsWrittenGlyph(a)) continue;
        // The original's font-wide extra is expected inside each glyph's own advance: Advance 5
        // with ExtraAdvance 1 must read back as Advance 6.
        EXPECT_EQ(b.Advance, a.Advance + original.ExtraAdvance) << "code " << code;
        EXPECT_EQ(b.OffsetX, a.OffsetX) << "code " << code;
        EXPECT_EQ(b.OffsetY, a.OffsetY) << "code " << code;
        // Must stop the test on a mismatch, since the loop below indexes both pixel arrays up to
        // the size of the first.
        ASSERT_EQ(b.Pixels.size(), a.Pixels.size()) << "code " << code;
        for (std::size_t n = 0; n < a.Pixels.size(); ++n) {
            // Each index is looked up in its own font's palette, so a reordered palette passes and
            // a changed colour does not.
            EXPECT_EQ(read.PaletteColor(b.Pixels[n]), original.PaletteColor(a.Pixels[n])) << "code " << code;
        }
    }
}

// Codes 65-66 are 'A' and 'B', both ends included; 'C', the next code, must stay empty to show
// that the range is obeyed.
TEST(ConvertImport, OutlineFontWithColourAndLevels) {
    TToolDir dir;
    const TToolRun run = dir.Run({"convert", BMF_TEST_OUTLINE_FONT, "dv.bmf", "--size", "14", "--levels", "4",
                                  "--color", "FF0000", "--codes", "65-66"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const TBmfFont font = Decoded(dir.Read("dv.bmf"));
    EXPECT_FALSE(font.Glyphs['A'].IsEmpty());
    EXPECT_FALSE(font.Glyphs['B'].IsEmpty());
    EXPECT_TRUE(font.Glyphs['C'].IsEmpty());
    // With four colours, index 3 is the last one and holds the requested red. The zero green and
    // blue of FF0000 are expected back as 3, not 0.
    EXPECT_EQ(font.Palette[3], (TPaletteEntry{255, 3, 3}));
    EXPECT_EQ(font.ColorCount, 4);
}

TEST(ConvertImport, OptionsThatDoNotApplyAreIgnoredWithAWarning) {
    TToolDir dir;
    dir.Write("font.bmf", ReadFileBytes(BMF_SAMPLE_FONT));
    const TToolRun run =
        dir.Run({"convert", "font.bmf", "font.txt", "--cell", "8x8", "--size", "3", "--color", "FFFFFF"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // All ignored options share one warning, in the order they were given, and the exit code stays
    // 0.
    EXPECT_EQ(run.Err, "bmf-tool: convert: warning: --cell, --size, --color do not apply to this input; ignored\n");
    // --gutter is the sheet writer's as well as the sheet reader's: one warning where neither is.
    EXPECT_EQ(dir.Run({"convert", "font.bmf", "sheet.png", "--gutter", "2,0"}).Err, "");
    EXPECT_EQ(dir.Run({"convert", "font.bmf", "font.txt", "--gutter", "2,0"}).Err,
              "bmf-tool: convert: warning: --gutter does not apply to this input; ignored\n");
}

// An input without an end (a device here) is refused one byte past the limit, which the
// message gives in MiB with what was read.
TEST(ConvertImport, AnEndlessInputIsRefusedAtTheLimit) {
    TToolDir dir;
    // The link's .png name leads to the sheet reader while its content never ends. --cell is
    // passed because a sheet needs a grid or a layout before it is read at all.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.png");
    const TToolRun run = dir.Run({"convert", "zero.png", "out.bmf", "--cell", "2x2"});
    EXPECT_EQ(run, (TToolRun{1, "",
                             "bmf-tool: zero.png: too large to import (more than 256 MiB read so far, at most 256 "
                             "MiB)\n"}));
}

std::vector<std::uint8_t> Png(const TImage& image) { return EncodePng(image).Bytes; }

// One import that must fail: the files to create first, the command line, and the complete error
// text including its newline.
struct TFailedImport {
    const char* Name;
    // An entry with no bytes creates an empty file, while no entry at all leaves the input
    // missing. The two give different messages.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Files;
    std::vector<std::string> Arguments;  // after "convert"; OUT is out.bmf
    std::string Err;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const TFailedImport& row, std::ostream* out) { *out << row.Name; }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> CutPng() {
    const std::vector<std::uint8_t> png = Png(RgbaArt({".#", "#."}));
    // A PNG ends with a 12-byte IEND chunk, so cutting 16 bytes also takes the last 4 of the chunk
    // before it. The min keeps the end iterator from passing the beginning if the picture were
    // shorter than that.
    return {png.begin(), png.end() - std::min<std::ptrdiff_t>(16, static_cast<std::ptrdiff_t>(png.size()))};
}

// Each row's options are complete and valid, so the run gets past the usage checks and fails on
// the input itself, with exit code 1.
const TFailedImport kFailedImports[] = {
    {"CutSheet",
     {{"s.png", CutPng()}},
     {"s.png", "out.bmf", "--cell", "1x1"},
     "bmf-tool: s.png: the PNG is cut short\n"},
    {"SheetWithHalfAlpha",
     {{"s.png", Png(RgbaArt({".h"}))}},
     {"s.png", "out.bmf", "--detect"},
     "bmf-tool: s.png: the pixel at 1,0 has alpha 128, neither transparent nor opaque; --alpha-threshold N makes "
     "alpha N and more opaque\n"},
    {"NotAnOutlineFont",
     {{"f.ttf", Bytes(std::string(300, 'x'))}},
     {"f.ttf", "out.bmf", "--size", "9"},
     "bmf-tool: f.ttf: not a font FreeType knows\n"},
    {"FntXml",
     {{"f.fnt", Bytes("<?xml version=\"1.0\"?>\n")}},
     {"f.fnt", "out.bmf"},
     "bmf-tool: f.fnt: this is an XML .fnt; only the text variant is read (BMFont writes it with the file format "
     "\"Text\")\n"},
    {"FntWithoutItsPage",
     {{"f.fnt", Bytes("common base=2\npage id=0 file=\"f_0.png\"\nchar id=65 width=1 height=1\n")}},
     {"f.fnt", "out.bmf"},
     "bmf-tool: f.fnt: page 0 ('f_0.png'): cannot open: no such file or directory\n"},
    {"FntBadLine",
     {{"f.fnt", Bytes("common base=2\nchar id=A\n")}},
     {"f.fnt", "out.bmf"},
     "bmf-tool: f.fnt:2: id='A' is not a whole number\n"},
    {"EmptyOutlineFont", {{"f.ttf", {}}}, {"f.ttf", "out.bmf", "--size", "9"}, "bmf-tool: f.ttf: the file is empty\n"},
    {"EmptySheet", {{"s.png", {}}}, {"s.png", "out.bmf", "--cell", "2x2"}, "bmf-tool: s.png: the file is empty\n"},
    {"MissingInput",
     {},
     {"gone.png", "out.bmf", "--cell", "2x2"},
     "bmf-tool: gone.png: cannot open: no such file or directory\n"},
};

class ConvertImportFailure : public testing::TestWithParam<TFailedImport> {};

TEST_P(ConvertImportFailure, SaysWhyAndKeepsTheOldOutput) {
    TToolDir dir;
    for (const auto& [name, bytes] : GetParam().Files) dir.Write(name, bytes);
    // Three recognisable bytes stand in for an earlier result; truncating or partly writing the
    // output would change them.
    dir.Write("out.bmf", {1, 2, 3});
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    const TToolRun run = dir.Run(arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, GetParam().Err);
    EXPECT_EQ(dir.Read("out.bmf"), (std::vector<std::uint8_t>{1, 2, 3}));
    std::vector<std::string> names = dir.Names();
    // The inputs plus out.bmf and nothing else, so a leftover temporary file fails the test. For
    // the missing input that is 0 + 1 = 1.
    EXPECT_EQ(names.size(), GetParam().Files.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Imports, ConvertImportFailure, testing::ValuesIn(kFailedImports), TCaseName());

}  // namespace
}  // namespace bmf::test
