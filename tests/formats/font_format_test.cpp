// The table of formats: rows found by extension, reads that fail with the file's place,
// options that reach their row, and a writer that makes two files.
#include "bmf/font_format.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bmf/bmf_writer.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

using test::FontBuilder;

TEST(FontFormats, EachExtensionNamesOneRowInAnyCase) {
    std::set<std::string_view> seen;
    for (const TFontFormat& format : FontFormats()) {
        EXPECT_FALSE(format.Extensions.empty()) << format.Name;
        EXPECT_TRUE(format.CanRead() || format.CanWrite()) << format.Name;
        for (const std::string_view extension : format.Extensions) {
            // insert reports false for an extension seen before, in this row or an earlier one; a
            // repeat would leave the lookup two candidates.
            EXPECT_TRUE(seen.insert(extension).second) << extension;
            // This compares addresses, so FontFormats() and FormatOfFile must refer to the same
            // stored rows, not to copies.
            EXPECT_EQ(FormatOfFile("font." + std::string(extension)), &format);
        }
    }
    ASSERT_NE(FormatOfFile("dir/Font.BDF"), nullptr);
    EXPECT_EQ(FormatOfFile("dir/Font.BDF")->Name, "BDF");
    // A dot in a folder name starts no extension, and only the part after the last dot of the file
    // name counts, so the .zip name below finds no row.
    EXPECT_EQ(FormatOfFile("dir.bmf/font"), nullptr);
    EXPECT_EQ(FormatOfFile("font"), nullptr);
    EXPECT_EQ(FormatOfFile("font.png.zip"), nullptr);
}

// A row that names an option nobody declared would take a value the command line never
// offers; one declared twice would be offered twice; an option that excludes one nobody
// declared would never refuse.
TEST(FontFormats, EveryOptionARowTakesIsDeclaredOnce) {
    std::set<std::string_view> declared;
    for (const TFormatOption& option : FormatOptions()) EXPECT_TRUE(declared.insert(option.Name).second) << option.Name;
    for (const TFontFormat& format : FontFormats()) {
        for (const auto* names : {&format.Reading.Options, &format.Writing.Options}) {
            for (const std::string_view name : *names) EXPECT_TRUE(declared.count(name)) << format.Name << ": " << name;
        }
        // A row has a scope for its writing options exactly when it has such options; either one
        // alone fails.
        EXPECT_EQ(format.Writing.Options.empty(), format.Writing.OptionsScope.empty()) << format.Name;
    }
    // This pass runs once the set is complete, because an option may exclude one declared further
    // down.
    for (const TFormatOption& option : FormatOptions()) {
        if (!option.Excludes.empty()) {
            EXPECT_TRUE(declared.count(option.Excludes)) << option.Name;
        }
    }
}

TEST(FontFormats, OptionsKeepTheLastValueGiven) {
    TFormatOptions options;
    // The two colours differ, so keeping the first would show. "force" is set without a value and
    // must still count as given.
    options.Set("color", "FF0000");
    options.Set("force");
    options.Set("color", "00FF00");
    EXPECT_TRUE(options.Has("force"));
    EXPECT_FALSE(options.Has("opaque"));
    EXPECT_EQ(options.Value("color"), "00FF00");
    EXPECT_EQ(options.Value("opaque"), std::nullopt);
}

// The extension of File picks the format. Place counts lines and columns from 1, with column 0
// where only the line is known.
struct TReadCase {
    const char* Name;
    const char* File;
    std::string Bytes;
    std::string Reason;
    TFilePlace Place;
};

void PrintTo(const TReadCase& row, std::ostream* out) { *out << row.Name; }

const TReadCase kReadFailures[] = {
    {"TextAtLineAndColumn",
     "bad.txt",
     "bmf-text 1\nglyph 'A' width 1 height 1 offset 0 0 advance 1\n%\n",
     "'%' is not a pixel: use . for 0, 1-9, a-z for 10-35, A-Z for 36-61, or write the glyph with 'hex'",
     {3, 1}},
    {"BdfAtLine", "cut.bdf", "STARTFONT 2.1\nCHARS 0\n", "the file ends before ENDFONT", {2, 0}},
    {"BdfGlyphTooLargeSaysForce",
     "big.bdf",
     "STARTFONT 2.1\nCHARS 1\nSTARTCHAR w\nENCODING 65\nDWIDTH 2 0\nBBX 300 0 0 0\nBITMAP\nENDCHAR\nENDFONT\n",
     "glyph 'w' does not fit BMF: width 300 is outside 0..255 (--force drops such glyphs)",
     {3, 0}},
    {"NotAFont", "text.bmf", "ABCD", "not a BMF font", {}},
};

class FontFormatRead : public testing::TestWithParam<TReadCase> {};

TEST_P(FontFormatRead, FailsWithTheReasonAndItsPlace) {
    test::TTempDir dir;
    const TReadCase& row = GetParam();
    dir.Write(row.File, std::vector<std::uint8_t>(row.Bytes.begin(), row.Bytes.end()));
    // The lookup is dereferenced here, so each File in the table needs a known extension. No
    // options are passed, which the big.bdf case relies on: with "force" the glyph would be
    // dropped instead of refused.
    const TFontRead read = ReadFontFile(*FormatOfFile(row.File), (dir / row.File).string(), {}, TReadServices());
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error->Reason, row.Reason);
    EXPECT_EQ(read.Error->Place.Line, row.Place.Line);
    EXPECT_EQ(read.Error->Place.Column, row.Place.Column);
}

INSTANTIATE_TEST_SUITE_P(Rows, FontFormatRead, testing::ValuesIn(kReadFailures), test::TCaseName());

TEST(FontFormats, AFileThatCannotBeReadSaysSoAsALoadDoes) {
    // The extension has to be a known one so that the failure comes from opening the path. Nothing
    // was parsed, so there is no line to report.
    const TFontRead read = ReadFontFile(*FormatOfFile("x.txt"), "/no/such/file.txt", {}, TReadServices());
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error->Reason, "cannot open: no such file or directory");
    EXPECT_EQ(read.Error->PlaceText(), "");
}

// --color reaches the BDF reader through the options every row sees.
TEST(FontFormats, TheBdfRowTakesItsColorOption) {
    test::TTempDir dir;
    // BDF bitmap rows are hex with the leftmost pixel in the top bit: 80 is binary 1000 0000,
    // which sets the only pixel of this 1 by 1 glyph.
    const std::string bdf =
        "STARTFONT 2.1\nCHARS 1\nSTARTCHAR A\nENCODING 65\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    dir.Write("a.bdf", std::vector<std::uint8_t>(bdf.begin(), bdf.end()));
    TFormatOptions options;
    // 0xFC is 63 * 4 and 0x04 is 1 * 4, so this colour fits six bits per channel without loss.
    options.Set("color", "#FC0400");
    const TFontRead read = ReadFontFile(*FormatOfFile("a.bdf"), (dir / "a.bdf").string(), options, TReadServices());
    ASSERT_TRUE(read.Ok());
    // A set BDF pixel becomes index 1, and the option fills palette entry 1, so the two checks
    // belong together.
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{0xFC, 0x04, 0x00}));
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, std::vector<std::uint8_t>{1});
}

// The text form's records come back exactly; what a load of them drops is told apart, for
// writers of the font alone.
TEST(FontFormats, TheTextFormKeepsItsRecordsAndSaysWhatTheFontLoses) {
    test::TTempDir dir;
    // Both records are for 'A' and differ in advance, 1 and 2, which tells which of them the font
    // kept.
    const std::string text =
        "bmf-text 1\ncolor 1 63 0 0\nglyph 'A' width 1 height 1 offset 0 0 advance 1\n1\n"
        "glyph 'A' width 1 height 1 offset 0 0 advance 2\n1\n";
    dir.Write("two.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    TFontRead read = ReadFontFile(*FormatOfFile("two.txt"), (dir / "two.txt").string(), {}, TReadServices());
    ASSERT_TRUE(read.Ok());
    ASSERT_TRUE(read.Records.has_value());
    // Records holds both, but the font has one slot per code, so the later record wins with
    // advance 2. The loss is named by code (65 is 'A') and kept out of Warnings, since the text
    // form itself lost nothing.
    EXPECT_EQ(read.Records->Records.size(), 2u);
    EXPECT_TRUE(read.Warnings.empty());
    EXPECT_EQ(read.FontLosses, std::vector<std::string>{"codes repeated: 65"});
    EXPECT_EQ(read.Font.Glyphs['A'].Advance, 2);
}

// The AngelCode writer makes the page and then the .fnt that names it.
TEST(FontFormats, AWriterOfTwoFilesNamesThePageAfterTheOutput) {
    test::TTempDir dir;
    dir.Write("f.bmf", FontBuilder().Color(63, 0, 0).Glyph('A', 0, -1, 2, {"1"}).Bytes());
    TFontRead read = ReadFontFile(*FormatOfFile("f.bmf"), (dir / "f.bmf").string(), {}, TReadServices());
    ASSERT_TRUE(read.Ok());
    // The read is moved into the source, so it must not be used after this line.
    const TSourceResult source = SourceForWrite(std::move(read));
    ASSERT_TRUE(source.Source.has_value());
    // The output name supplies the stem for the page: Game.fnt gives Game_0.png.
    const TFontWrite write = FormatOfFile("out.fnt")->Writing.Write({*source.Source, "Game.fnt", {}});
    ASSERT_TRUE(write.Ok());
    ASSERT_EQ(write.Files.size(), 2u);
    EXPECT_EQ(write.Files[0].Name, "Game_0.png");
    ASSERT_GT(write.Files[0].Bytes.size(), 8u);
    // A PNG file opens with an 8-byte signature whose second byte is 'P'.
    EXPECT_EQ(write.Files[0].Bytes[1], 'P');
    EXPECT_EQ(write.Files[1].Name, "");
    const std::string fnt(write.Files[1].Bytes.begin(), write.Files[1].Bytes.end());
    // The page line must repeat the name given to the first file, or a loader of the .fnt would
    // look for a different image.
    EXPECT_NE(fnt.find("page id=0 file=\"Game_0.png\""), std::string::npos);
}

}  // namespace
}  // namespace bmf
