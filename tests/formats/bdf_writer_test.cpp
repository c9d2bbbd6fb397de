/*
 * Tests WriteBdf, which writes a decoded font as BDF text, with warnings for what BDF cannot hold.
 * One test compares a whole file byte for byte, two tables cover the family name taken from the
 * file's stem and the warning about lost colours, and the round trips send the text through
 * ReadBdf. What BDF has no place for, such as the palette and the header bytes, travels in BMF_
 * properties, and the round trips depend on the reader knowing the same names.
 */
#include "bmf/bdf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/bdf_reader.h"
#include "bmf/bmf_reader.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/same_font.h"

namespace bmf {
namespace {

using test::Decoded;
using test::FontBuilder;
using test::TGlyphRecord;

// Every rule of the mapping once: glyphs a save writes (the all-zero 0x81 is not), the
// code page's Unicode values (0x80 the euro sign, 0x90 a C1 control), BBX and DWIDTH from
// BMF's offsets and advances, rows of whole bytes, the font-wide figures from the boxes.
TEST(WriteBdf, MapsEveryGlyphAndTheFontWideFigures) {
    std::string info;
    const TBmfFont font = Decoded(FontBuilder()
                                      .Header(5, 6, 7, 1, 9, 3, 11)
                                      .Color(63, 0, 0)
                                      .Color(0, 63, 0)
                                      .Info("Tiny \"font\"")
                                      .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 2, {}})
                                      .Glyph('A', 0, -3, 3, {"12", "21", "1."})
                                      .Glyph(0x80, -1, 0, 8, {"1.......1"})
                                      .Glyph(TGlyphRecord{0x81, 0, 0, 5, 5, 0, {}})
                                      .Glyph(TGlyphRecord{0x90, 0, 2, 0, -2, 1, {}})
                                      .Bytes(),
                                  &info);
    // Box heights decide the sizes: 'A' reaches 3 up and the euro sign 1 down, so the pixel size
    // is 4. SWIDTH is DWIDTH * 1000 / 4, as 3 gives 750, and AVERAGE_WIDTH is the mean DWIDTH in
    // tenths: (3 + 4 + 9 + 2) / 4 = 4.5 becomes 45. BBX turns the y offset over: the euro sign's 0
    // with height 1 becomes -1.
    const TBdfWrite bdf = WriteBdf(font, "tiny-font");
    const std::string expected =
        "STARTFONT 2.1\n"
        "COMMENT Tiny \"font\"\n"
        "FONT -BMF-tiny font-Medium-R-Normal--4-40-72-72-P-45-ISO10646-1\n"
        "SIZE 4 72 72\n"
        "FONTBOUNDINGBOX 9 4 -1 -1\n"
        "STARTPROPERTIES 26\n"
        "FOUNDRY \"BMF\"\n"
        "FAMILY_NAME \"tiny font\"\n"
        "WEIGHT_NAME \"Medium\"\n"
        "SLANT \"R\"\n"
        "SETWIDTH_NAME \"Normal\"\n"
        "ADD_STYLE_NAME \"\"\n"
        "PIXEL_SIZE 4\n"
        "POINT_SIZE 40\n"
        "RESOLUTION_X 72\n"
        "RESOLUTION_Y 72\n"
        "SPACING \"P\"\n"
        "AVERAGE_WIDTH 45\n"
        "CHARSET_REGISTRY \"ISO10646\"\n"
        "CHARSET_ENCODING \"1\"\n"
        "FONT_ASCENT 3\n"
        "FONT_DESCENT 1\n"
        "COPYRIGHT \"Tiny \"\"font\"\"\"\n"
        "BMF_HEADER_BYTE5 5\n"
        "BMF_HEADER_BYTE6 6\n"
        "BMF_HEADER_BYTE7 7\n"
        "BMF_EXTRA_ADVANCE 1\n"
        "BMF_HEADER_BYTE9 9\n"
        "BMF_COLOR_COUNT 3\n"
        "BMF_HEADER_BYTE11 11\n"
        "BMF_PALETTE_1 \"FF0303\"\n"
        "BMF_PALETTE_2 \"03FF03\"\n"
        "ENDPROPERTIES\n"
        "CHARS 4\n"
        "STARTCHAR uni0020\nENCODING 32\nSWIDTH 750 0\nDWIDTH 3 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
        "STARTCHAR uni0041\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 4 0\nBBX 2 3 0 0\nBITMAP\nC0\nC0\n80\nENDCHAR\n"
        "STARTCHAR uni20AC\nENCODING 8364\nSWIDTH 2250 0\nDWIDTH 9 0\nBBX 9 1 -1 -1\nBITMAP\n8080\nENDCHAR\n"
        "STARTCHAR uni0090\nENCODING 144\nSWIDTH 500 0\nDWIDTH 2 0\nBBX 0 2 0 0\nBITMAP\n00\n00\nENDCHAR\n"
        "ENDFONT\n";
    // A difference in any figure or line fails here, including the property count of 26, which
    // must be raised together with the list. Nine columns need two bytes a row (8080), and rows of
    // no width are still written as 00.
    EXPECT_EQ(bdf.Text, expected);
    EXPECT_EQ(bdf.Warnings, std::vector<std::string>{"BDF has no colours: the glyphs' 2 ink colours all become ink "
                                                     "(the palette is kept in BMF_PALETTE_ properties)"});
}

// Stem is the file name handed to WriteBdf, Family what must be left of it in both FAMILY_NAME and
// the XLFD name.
struct TFamilyCase {
    const char* Name;
    std::string Stem;
    std::string Family;
};

void PrintTo(const TFamilyCase& row, std::ostream* out) { *out << row.Name; }

// Hyphens separate the fields of an XLFD name, so they become spaces, and this happens before
// trimming: "-x-" ends as "x". Trimming also follows the cut: 59 letters, a space and 'b' are cut
// to 60 characters, and the space left at the end goes. The literal with \x01 is split because the
// 'f' after it would count as another hex digit.
const TFamilyCase kFamilyCases[] = {
    {"AsItIs", "Sample 8x16", "Sample 8x16"},
    {"HyphensAsSpaces", "my-font-bold", "my font bold"},
    {"ReservedCharactersLeftOut", "a?b*c,d\"e", "abcde"},
    {"OnlyAscii",
     "caf\xC3\xA9 \x01"
     "font",
     "caf font"},
    {"SpacesTrimmed", "  -x-  ", "x"},
    {"NothingLeft", "?*-", "BMF"},
    {"Empty", "", "BMF"},
    {"CutToSixty", std::string(70, 'a'), std::string(60, 'a')},
    {"NoSpaceAtTheCut", std::string(59, 'a') + "-b", std::string(59, 'a')},
};

class WriteBdfFamily : public testing::TestWithParam<TFamilyCase> {};

// The family comes from the file's name; a 255-byte info text goes only into COMMENT and
// COPYRIGHT, and the XLFD name stays within 255 characters.
TEST_P(WriteBdfFamily, ComesFromTheFileName) {
    TBmfFont font = Decoded(FontBuilder().Glyph('A', 0, -3, 3, {"1"}).Bytes());
    // 255 bytes is the most the one length byte of a BMF info text can state. The hyphens would
    // add fields to the XLFD name if the text got into it.
    font.InfoText = std::string(200, 'i') + std::string(55, '-');
    const std::string text = WriteBdf(font, GetParam().Stem).Text;
    const std::string family = "FAMILY_NAME \"" + GetParam().Family + "\"\n";
    EXPECT_NE(text.find("\n" + family), std::string::npos) << text.substr(0, 600);
    // The line break before and the blank after FONT keep the search off FONTBOUNDINGBOX. The + 5
    // then skips "FONT " itself.
    const std::size_t fontLine = text.find("\nFONT ") + 1;
    const std::string xlfd = text.substr(fontLine + 5, text.find('\n', fontLine) - fontLine - 5);
    EXPECT_EQ(xlfd.substr(0, 5 + GetParam().Family.size() + 1), "-BMF-" + GetParam().Family + "-");
    EXPECT_LE(xlfd.size(), 255u);
    std::size_t infoLines = 0;
    // Finds each copy of the info text and goes back to the start of its line. The text has no
    // quotes to be doubled, so it stands in the file unchanged and a plain search finds it.
    for (std::size_t at = text.find(font.InfoText); at != std::string::npos; at = text.find(font.InfoText, at + 1)) {
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        EXPECT_TRUE(text.compare(lineStart, 8, "COMMENT ") == 0 || text.compare(lineStart, 10, "COPYRIGHT ") == 0)
            << text.substr(lineStart, 20);
        ++infoLines;
    }
    EXPECT_EQ(infoLines, 2u);
}

INSTANTIATE_TEST_SUITE_P(Stems, WriteBdfFamily, testing::ValuesIn(kFamilyCases), test::TCaseName());

struct TInkCase {
    const char* Name;
    std::vector<std::uint8_t> Font;
    bool Warns;
};

void PrintTo(const TInkCase& row, std::ostream* out) { *out << row.Name; }

// Colours are compared, not indices: two palette entries of the same red lose nothing in a one-bit
// format. In the last row no glyph has two colours by itself, so the count has to run over the
// whole font.
const TInkCase kInkCases[] = {
    {"OneIndex", FontBuilder().Color(63, 0, 0).Glyph('A', 0, 0, 1, {"1.1"}).Bytes(), false},
    {"TwoIndicesOneColour", FontBuilder().Color(63, 0, 0).Color(63, 0, 0).Glyph('A', 0, 0, 1, {"12"}).Bytes(), false},
    {"TwoColours",
     FontBuilder().Color(63, 0, 0).Color(0, 0, 63).Glyph('A', 0, 0, 1, {"1"}).Glyph('B', 0, 0, 1, {"2"}).Bytes(), true},
};

class WriteBdfInk : public testing::TestWithParam<TInkCase> {};

TEST_P(WriteBdfInk, WarnsOnlyWhenColoursAreLost) {
    EXPECT_EQ(WriteBdf(Decoded(GetParam().Font), "font").Warnings.size(), GetParam().Warns ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, WriteBdfInk, testing::ValuesIn(kInkCases), test::TCaseName());

// Geometry and shape of every glyph, the palette and header bytes, and the info text.
TEST(BdfRoundTrip, KeepsGeometryShapePaletteAndHeader) {
    FontBuilder builder;
    // The extra advance is 3, so the DWIDTH of 'A' is 127 + 3 = 130, beyond a signed byte, and it
    // comes back only because the reader takes the 3 off again.
    builder.Header(0xA5, 0, 0xFF, 3, 1, 4, 0x80).Color(10, 20, 30).Color(63, 62, 61).Color(0, 0, 1);
    // Holds a byte above ASCII, a tab, quotes and a control character, which must all come back as
    // the same bytes.
    builder.Info("\x80 info\tand \"quotes\"\x01");
    builder.Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 4, {}})
        .Glyph(TGlyphRecord{'e', 0, 0, 7, -9, 2, {}})        // an empty box with offsets
        .Glyph(TGlyphRecord{'w', 5, 0, 1, 1, 6, {}})         // columns without rows
        .Glyph(TGlyphRecord{'h', 0, 3, 0, -3, 1, {}})        // rows without columns
        .Glyph('A', -128, -128, 127, {"1.2", "3.3", "123"})  // extremes, and advance + extra beyond 127
        .Glyph('W', 2, 5, -128, {"1........1.", ".1......1.3", "..111111..."})
        .Glyph(0x81, 0, 0, 1, {"1"})
        .Glyph(0x80, 0, -1, 1, {"1"})
        .Glyph(255, 0, 0, 1, {"1.", ".1"});
    std::string info;
    const TBmfFont font = Decoded(builder.Bytes(), &info);

    const TBdfRead read = ReadBdf(WriteBdf(font, "font").Text);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_TRUE(read.Warnings.empty());
    EXPECT_EQ(read.Font.InfoText, info);
    TBmfFont expected = font;
    // BDF has one bit a pixel, so each index above 0 comes back as 1: the row "1.2" is expected as
    // "1.1".
    for (TBmfGlyph& glyph : expected.Glyphs) {
        for (std::uint8_t& pixel : glyph.Pixels) pixel = pixel != 0 ? 1 : 0;
    }
    EXPECT_TRUE(test::SameFont(read.Font, expected));
}

TEST(BdfRoundTrip, InfoWithoutControlsNeedsNoBytesProperty) {
    TBmfFont font;
    font.InfoText = "caf\xE9 \x80";
    const TBdfWrite bdf = WriteBdf(font, "font");
    EXPECT_EQ(bdf.Text.find(kBdfInfoProperty), std::string::npos);
    EXPECT_NE(bdf.Text.find("COPYRIGHT \"caf\xC3\xA9 \xE2\x82\xAC\"\n"), std::string::npos);
    EXPECT_EQ(ReadBdf(bdf.Text).Font.InfoText, "caf\xE9 \x80");
}

}  // namespace
}  // namespace bmf
