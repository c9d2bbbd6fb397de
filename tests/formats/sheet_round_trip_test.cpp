// A sheet export read back with its layout is the font it came from: boxes with their
// clear pixels, advances and offsets beyond what the ink shows, wide glyphs, the header,
// the palette whole, the info text. And the layouts and sheets that are refused.
#include <gtest/gtest.h>

#include "bmf/font_format.h"
#include "bmf/png_codec.h"
#include "bmf/sheet_layout.h"
#include "bmf/sheet_writer.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"

namespace bmf::test {
namespace {

std::vector<std::string> Rows(int width, int height, char fill) {
    return std::vector<std::string>(static_cast<std::size_t>(height),
                                    std::string(static_cast<std::size_t>(width), fill));
}

struct TRoundTripCase {
    const char* Name;
    std::vector<std::uint8_t> Font;
    bool DistinctColours = true;  // whether a sheet turned to RGBA still tells every entry apart
};

void PrintTo(const TRoundTripCase& row, std::ostream* out) { *out << row.Name; }

const TRoundTripCase kRoundTrips[] = {
    {"SmallWithSpaces", FontBuilder()
                            .ColorCount(3)
                            .Color(63, 0, 0)
                            .Color(0, 0, 63)
                            .Glyph(' ', 0, 0, 3, {})
                            .Glyph('A', 0, -3, 4, {"121", "1.1", "111"})
                            .Glyph('g', 1, -2, 3, {".2", "2.", ".2", "2."})
                            .Bytes()},
    // Clear rows and columns inside boxes, a box of clear pixels only, an advance that is
    // not the ink's, an advance without a box, negative advances and ExtraAdvance.
    {"BoxesTheInkDoesNotShow", FontBuilder()
                                   .Header(1, 2, 3, -3, 9, 4, 11)
                                   .Color(10, 20, 30)
                                   .Color(40, 50, 60)
                                   .Color(63, 63, 63)
                                   .Info("Caf\xE9 \"q\" \\ \x01")
                                   .Glyph(0, 0, 0, 5, {})
                                   .Glyph('a', -2, -4, 9, {"....", ".12.", "....", "...."})
                                   .Glyph('b', 3, 1, -2, {"...", "..."})
                                   .Glyph('c', 0, -1, 0, {"3"})
                                   .Glyph(0xFF, -128, 127, -128, {"1"})
                                   .Bytes()},
    // Wider than 127 and as large as a glyph may be: no advance or offset comes from them.
    {"WideGlyphs", FontBuilder()
                       .ColorCount(2)
                       .Color(63, 63, 63)
                       .Glyph('W', -20, -3, 127, Rows(130, 3, '1'))
                       .Glyph('M', -128, -128, 100, Rows(255, 255, '1'))
                       .Glyph('i', 0, -1, 2, {"1"})
                       .Bytes()},
    // Every first choice of key is a colour of the font, and two entries share a colour:
    // the key is another, and the indexed sheet keeps the two apart.
    {"KeyColoursTaken",
     FontBuilder()
         .ColorCount(8)
         .Color(63, 0, 63)
         .Color(0, 63, 0)
         .Color(0, 63, 63)
         .Color(63, 63, 0)
         .Color(63, 0, 0)
         .Color(0, 0, 63)
         .Color(0, 63, 0)
         .Glyph('x', 0, -2, 8, {"1234", "567."})
         .Bytes(),
     false},
    // A palette larger than the glyphs use, all of it kept.
    {"UnusedPaletteEntries", FontBuilder()
                                 .ColorCount(6)
                                 .Color(1, 2, 3)
                                 .Color(4, 5, 6)
                                 .Color(7, 8, 9)
                                 .Color(10, 11, 12)
                                 .Color(13, 14, 15)
                                 .Glyph('o', 0, -1, 2, {"1"})
                                 .Bytes()},
};

// The sheet as a paint program may save it: RGBA, every pixel its colour.
TImage AsRgba(const TImage& indexed) {
    TImage rgba;
    rgba.Width = indexed.Width;
    rgba.Height = indexed.Height;
    for (const std::uint8_t index : indexed.Pixels) {
        const TRgba& c = indexed.Palette[index];
        rgba.Pixels.insert(rgba.Pixels.end(), {c.Red, c.Green, c.Blue, c.Alpha});
    }
    return rgba;
}

// Through the files as convert writes them: the PNG decoded, the layout as JSON text, and
// the font a save of the import gives.
TBmfFont ReadBack(const TImage& sheet, const std::string& json) {
    const TOutcome<TSheetLayout> layout = ReadSheetLayout(json);
    EXPECT_TRUE(layout.Ok()) << layout.Problem;
    if (!layout.Ok()) return {};
    TSheetOptions options;
    options.Mode = TSheetMode::Layout;
    options.Layout = *layout.Value;
    TFontRead read = ReadSheet(sheet, options);
    EXPECT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Warnings, std::vector<std::string>{});
    const TSourceResult source = SourceForWrite(std::move(read));
    EXPECT_TRUE(source.Source) << source.Problem;
    return source.Source ? source.Source->Font : TBmfFont{};
}

class SheetRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(SheetRoundTrip, GivesTheSameFont) {
    const TBmfFont font = Decoded(GetParam().Font);
    const TOutcome<TSheetExport> exported = ExportSheet(font);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    const TPngEncode png = EncodePng(exported.Value->Image);
    ASSERT_TRUE(png.Ok()) << png.Problem;
    const TPngDecode sheet = DecodePng(png.Bytes);
    ASSERT_TRUE(sheet.Image) << sheet.Error;
    const std::string json = WriteSheetLayout(exported.Value->Layout);

    const TBmfFont back = ReadBack(*sheet.Image, json);
    EXPECT_EQ(FontDifference(font, back), "");
    EXPECT_TRUE(font == back);
    if (GetParam().DistinctColours) {
        EXPECT_EQ(FontDifference(font, ReadBack(AsRgba(*sheet.Image), json)), "");
    }

    // The key is no colour of the font's palette.
    const TRgba& key = exported.Value->Image.Palette[0];
    for (unsigned n = 1; n <= PaletteEntryCount(font); ++n) {
        EXPECT_FALSE((font.Palette[n] == TPaletteEntry{key.Red, key.Green, key.Blue})) << "entry " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRoundTrip, testing::ValuesIn(kRoundTrips), TCaseName());

// The cells have the gutter between them, in the key colour.
TEST(SheetExport, PutsTheGutterBetweenTheCells) {
    const TBmfFont font = Decoded(FontBuilder()
                                      .ColorCount(2)
                                      .Color(63, 63, 63)
                                      .Glyph('A', 0, -2, 3, {"11", "11"})
                                      .Glyph('B', 0, -2, 3, {"11", "11"})
                                      .Bytes());
    const TOutcome<TSheetExport> exported = ExportSheet(font, 2, 3);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    const TImage& image = exported.Value->Image;
    EXPECT_EQ(image.Width, 16 * 2 + 15 * 2);
    EXPECT_EQ(image.Height, 2);
    EXPECT_EQ(image.Pixels[0], 1);
    EXPECT_EQ(image.Pixels[1], 1);
    EXPECT_EQ(image.Pixels[2], 0);
    EXPECT_EQ(image.Pixels[3], 0);
    EXPECT_EQ(image.Pixels[4], 1);
    EXPECT_EQ(exported.Value->Layout.Glyphs[1].X, 4);
    EXPECT_EQ(exported.Value->OptionsText(), "--cell 2x2 --gutter 2,3 --pen-x 0 --baseline 2 --first 65 --key FF00FF");
}

struct TLayoutErrorCase {
    const char* Name;
    std::string Json;  // replaces the layout's text; or, when it starts with '+', is put in place of its glyphs
    std::string Message;
};

void PrintTo(const TLayoutErrorCase& row, std::ostream* out) { *out << row.Name; }

const TLayoutErrorCase kLayoutErrors[] = {
    {"NotJson", "{\"format\": ", "not JSON: the layout ends early at byte 12"},
    {"NotALayout", "{\"format\": \"something else\"}",
     "not a sheet layout (its \"format\" is not \"bmf_zarn sheet layout\")"},
    {"TooDeep", std::string(20, '['), "not JSON: the layout nests deeper than 8 at byte 10"},
    {"AdvanceOutOfRange",
     "+{\"code\": 65, \"x\": 0, \"y\": 0, \"width\": 1, \"height\": 1, \"offsetX\": 0, \"offsetY\": 0, \"advance\": "
     "131}",
     "glyphs[0].advance is 131, outside -128..127"},
    {"CodeTwice",
     "+{\"code\": 65, \"x\": 0, \"y\": 0, \"width\": 0, \"height\": 0, \"offsetX\": 0, \"offsetY\": 0, \"advance\": 1},"
     "{\"code\": 65, \"x\": 0, \"y\": 0, \"width\": 0, \"height\": 0, \"offsetX\": 0, \"offsetY\": 0, \"advance\": 1}",
     "glyphs[1].code 65 is given twice"},
    {"MissingMember", "+{\"code\": 65, \"x\": 0, \"y\": 0, \"width\": 1, \"height\": 1}",
     "glyphs[0].offsetX is missing"},
};

class SheetLayoutError : public testing::TestWithParam<TLayoutErrorCase> {};

TEST_P(SheetLayoutError, SaysWhy) {
    TSheetLayout layout;
    layout.Key = kSheetKey;
    std::string json = WriteSheetLayout(layout);
    const std::string& given = GetParam().Json;
    if (given[0] == '+') {
        json.replace(json.find("\"glyphs\": []"), 12, "\"glyphs\": [" + given.substr(1) + "]");
    } else {
        json = given;
    }
    const TOutcome<TSheetLayout> read = ReadSheetLayout(json);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.Problem, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetLayoutError, testing::ValuesIn(kLayoutErrors), TCaseName());

// A sheet that no longer fits its layout: a box past its edge, a colour painted in that the
// palette lacks.
TEST(SheetRead, ASheetThatDoesNotFitItsLayoutIsRefused) {
    TSheetOptions options;
    options.Mode = TSheetMode::Layout;
    options.Layout.Key = kSheetKey;
    options.Layout.Palette = {{255, 255, 255}};
    options.Layout.Glyphs = {{65, 1, 0, 2, 1, 0, -1, 3}};
    TImage sheet;
    sheet.Width = 2;
    sheet.Height = 1;
    sheet.Pixels = {255, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(ReadSheet(sheet, options).Message(), "the layout's glyph 65: its box 1,0 2x1 lies outside the 2x1 sheet");
    options.Layout.Glyphs = {{65, 0, 0, 2, 1, 0, -1, 3}};
    sheet.Pixels = {255, 0, 255, 255, 1, 2, 3, 255};
    EXPECT_EQ(
        ReadSheet(sheet, options).Message(),
        "the layout's glyph 65: the pixel at 1,0 has the colour 010203, which the layout's palette does not hold");
}

// What was painted beside every box is left out, and said.
TEST(SheetRead, InkOutsideTheLayoutsBoxesIsCountedInAWarning) {
    TSheetOptions options;
    options.Mode = TSheetMode::Layout;
    options.Layout.Key = kSheetKey;
    options.Layout.Palette = {{255, 255, 255}};
    options.Layout.Glyphs = {{65, 0, 0, 1, 1, 0, -1, 2}};
    TImage sheet;
    sheet.Kind = TImageKind::Indexed;
    sheet.Width = 3;
    sheet.Height = 2;
    sheet.Palette = {{255, 0, 255, 255}, {255, 255, 255, 255}};
    sheet.Pixels = {1, 0, 1, 0, 1, 0};
    const TFontRead read = ReadSheet(sheet, options);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, std::vector<std::uint8_t>{1});
    EXPECT_EQ(read.Warnings,
              std::vector<std::string>{"2 pixels lie outside the layout's glyph boxes and are left out"});
}

}  // namespace
}  // namespace bmf::test
