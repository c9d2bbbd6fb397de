/*
 * Tests ReadBdf, which parses BDF text into a font plus warnings, or stops with an error that
 * names a line. Most inputs are built by Glyph, which makes one STARTCHAR block, and Bdf, which
 * wraps such blocks in a header; texts that must deviate from that shape are written out in full.
 * The tests cover how a glyph finds its byte, how DWIDTH is split into advance and extra advance,
 * what is read with a warning, and what fails. Expected line numbers are counted in the built
 * text, so a line added to either helper shifts them.
 */
#include "bmf/bdf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/bmf_writer.h"
#include "support/case_name.h"
#include "support/glyph_art.h"
#include "support/interchange_samples.h"

namespace bmf {
namespace {

// The pixels of a glyph drawn as text art.
std::vector<std::uint8_t> Art(const std::vector<std::string>& rows) { return test::ParseGlyphArt(rows).Pixels; }

// A whole BDF file around the given glyph blocks, as a tool would write it.
std::string Bdf(const std::string& properties, const std::string& glyphs) {
    return "STARTFONT 2.1\nFONT -Misc-Test-Medium-R-Normal--8-80-75-75-C-60-ISO10646-1\nSIZE 8 75 75\n"
           "FONTBOUNDINGBOX 6 8 0 -2\nSTARTPROPERTIES 1\n" +
           properties + "ENDPROPERTIES\nCHARS 1\n" + glyphs + "ENDFONT\n";
}

std::string Glyph(const std::string& name, long encoding, const std::string& box, const std::string& rows,
                  const std::string& dwidth = "6 0") {
    // Both rows and properties must bring their own line ends, since the next keyword follows them
    // directly. An empty rows string gives a BITMAP without rows.
    return "STARTCHAR " + name + "\nENCODING " + std::to_string(encoding) + "\nSWIDTH 750 0\nDWIDTH " + dwidth +
           "\nBBX " + box + "\nBITMAP\n" + rows + "ENDCHAR\n";
}

// What other tools write (see ToolWrittenBdf), with LF and with CR LF line ends.
TEST(ReadBdf, ReadsBdfAsToolsWriteIt) {
    const std::string text = test::ToolWrittenBdf();
    std::string crlf;
    // Only the line feeds change, so both texts must give the same font and the same warnings; a
    // carriage return left on a line would show up in the strings or numbers.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    for (const std::string& input : {text, crlf}) {
        const TBdfRead read = ReadBdf(input);
        ASSERT_TRUE(read.Ok()) << read.Message();
        EXPECT_EQ(read.Font.InfoText, "Public domain, \"Fixed\" \xA9");
        EXPECT_EQ(read.Warnings, std::vector<std::string>{"left out 2 glyphs that have no byte in the code page"});
        const TBmfGlyph& b = read.Font.Glyphs['B'];
        // BMF measures the y offset from the base line down to the glyph's top, BDF from the base
        // line up to the box's bottom, so the reader has to combine BBX's offset with its height.
        EXPECT_EQ((std::vector<int>{b.Width, b.Height, b.OffsetX, b.OffsetY, b.Advance}),
                  (std::vector<int>{3, 2, 1, -1, 6}));
        EXPECT_EQ(b.Pixels, Art({"11.", "1.1"}));
        EXPECT_EQ(read.Font.Glyphs['A'].Pixels, Art({"1111111111"}));
        EXPECT_EQ(read.Font.Glyphs['A'].OffsetY, -5);
        EXPECT_EQ(read.Font.Glyphs[0x80].Pixels, Art({".1"}));
        // The text states no colours, so the font gets a white ink at index 1, and one palette
        // entry is what a save would write.
        EXPECT_EQ(read.Font.ColorCount, 2);
        EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{255, 255, 255}));
        EXPECT_EQ(PaletteCountToWrite(read.Font), 1);
    }
}

struct TPlacementCase {
    const char* Name;
    std::string Properties;  // may be empty: no CHARSET_REGISTRY, the XLFD name decides
    long Encoding;
    int Code;  // -1: left out
};

// GoogleTest finds this overload by the row's type and prints the name in failure messages instead
// of the bytes of the struct.
void PrintTo(const TPlacementCase& row, std::ostream* out) { *out << row.Name; }

// As Unicode, 0x20AC goes to byte 0x80, because that byte is the euro sign in the code page;
// U+0080 therefore has no byte, while U+008D keeps its own. Under another registry the number is
// the byte itself, so 0x80 stays 0x80 and 256 is too high.
const TPlacementCase kPlacementCases[] = {
    {"UnicodeEuro", "CHARSET_REGISTRY \"ISO10646\"\n", 0x20AC, 0x80},
    {"UnicodeC1", "CHARSET_REGISTRY \"iso10646\"\n", 0x8D, 0x8D},
    {"UnicodeWithoutByte", "CHARSET_REGISTRY \"ISO10646\"\n", 0x80, -1},
    {"XlfdRegistry", "", 0x20AC, 0x80},
    {"Latin1ByEncoding", "CHARSET_REGISTRY \"ISO8859\"\n", 0x80, 0x80},
    {"OtherRegistryTooHigh", "CHARSET_REGISTRY \"KOI8\"\n", 256, -1},
    {"Unencoded", "", -1, -1},
};

class ReadBdfPlacement : public testing::TestWithParam<TPlacementCase> {};

TEST_P(ReadBdfPlacement, PlacesByRegistry) {
    const TPlacementCase& c = GetParam();
    const TBdfRead read = ReadBdf(Bdf(c.Properties, Glyph("g", c.Encoding, "1 1 0 0", "80\n")));
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Looks through all codes instead of only the expected one, so a glyph put in the wrong place
    // is found too. With one glyph in the text, -1 means it was left out, which must also give
    // exactly one warning.
    int placed = -1;
    for (int code = 0; code < kCodeCount; ++code) {
        if (!read.Font.Glyphs[code].IsEmpty()) placed = code;
    }
    EXPECT_EQ(placed, c.Code);
    EXPECT_EQ(read.Warnings.size(), c.Code < 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Registries, ReadBdfPlacement, testing::ValuesIn(kPlacementCases), test::TCaseName());

// A hand-written file may skip the STARTPROPERTIES block and give DWIDTH once for the font. The
// glyph has no DWIDTH of its own, so it takes the 3 from the header.
TEST(ReadBdf, PropertiesWithoutStartPropertiesAndAFontWideDwidth) {
    const std::string text =
        "STARTFONT 2.1\nFONT hand-made\nFONT_ASCENT 1\nFONT_DESCENT 0\nCOPYRIGHT \"mine\"\nDWIDTH 3 0\nCHARS 1\n"
        "STARTCHAR one\nENCODING 49\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const TBdfRead read = ReadBdf(text);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.InfoText, "mine");
    EXPECT_EQ(read.Font.Glyphs['1'].Advance, 3);
}

// The properties count wherever they stand, also after the glyphs they place and widen.
TEST(ReadBdf, PropertiesAfterTheGlyphs) {
    // As Unicode 0x80 would have no byte, and 130 does not fit an advance until the extra 5 is
    // taken off. Placing and fitting can thus be settled only once the whole text has been read.
    const std::string text = "STARTFONT 2.1\nCHARS 1\n" + Glyph("e", 0x80, "1 1 0 0", "80\n", "130 0") +
                             "CHARSET_REGISTRY \"ISO8859\"\nBMF_EXTRA_ADVANCE 5\nENDFONT\n";
    const TBdfRead read = ReadBdf(text);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Glyphs[0x80].Advance, 125);
    EXPECT_EQ(read.Font.Glyphs[0x80].Pixels, Art({"1"}));
}

// A glyph placed twice or a palette entry set twice is read as before, the last one given
// counting, but said.
TEST(ReadBdf, WarnsOfWhatIsGivenTwice) {
    // Of the three ENCODING lines the last, 67, places the glyph at 'C' and leaves 'A' empty. Each
    // repeat is reported against the first line, 11, and not against the one just before it.
    const std::string glyph =
        "STARTCHAR twice\nENCODING 65\nENCODING 66\nSWIDTH 750 0\nENCODING 67\nDWIDTH 6 0\n"
        "BBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
    // 2 and 02 name the same palette index, so repeats must be found by number and not by the
    // spelling of the property.
    const std::string text = Bdf("BMF_PALETTE_2 \"00FF00\"\nBMF_PALETTE_02 \"0000FF\"\n", glyph);
    const TBdfRead read = ReadBdf(text);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Warnings, (std::vector<std::string>{
                                 "palette index 2 is given again on line 7 (first on line 6); the last one is used",
                                 "glyph 'twice' has ENCODING again on line 12 (first on line 11); the last one is "
                                 "used",
                                 "glyph 'twice' has ENCODING again on line 14 (first on line 11); the last one is "
                                 "used"}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{0, 0, 255}));
    EXPECT_FALSE(read.Font.Glyphs['C'].IsEmpty());
    EXPECT_TRUE(read.Font.Glyphs['A'].IsEmpty());
}

TEST(ReadBdf, InkColourFromTheOptionEvenOverTheProperties) {
    // The option replaces palette entry 1 only. With colours in the text, entry 2 and the colour
    // count still come from the properties.
    const TBdfReadOptions red{TPaletteEntry{255, 0, 0}, false};
    const std::string plain = Bdf("", Glyph("A", 65, "1 1 0 0", "80\n"));
    EXPECT_EQ(ReadBdf(plain, red).Font.Palette[1], (TPaletteEntry{255, 0, 0}));
    const std::string ours = Bdf("BMF_PALETTE_1 \"0000FF\"\nBMF_PALETTE_2 \"00FF00\"\nBMF_COLOR_COUNT 3\n",
                                 Glyph("A", 65, "1 1 0 0", "80\n"));
    EXPECT_EQ(ReadBdf(ours).Font.Palette[1], (TPaletteEntry{0, 0, 255}));
    const TBdfRead colored = ReadBdf(ours, red);
    EXPECT_EQ(colored.Font.Palette[1], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(colored.Font.Palette[2], (TPaletteEntry{0, 255, 0}));
    EXPECT_EQ(colored.Font.ColorCount, 3);
}

// DWIDTH holds Advance + ExtraAdvance; with BMF_EXTRA_ADVANCE the advance is the rest.
TEST(ReadBdf, SplitsDwidthByTheExtraAdvanceProperty) {
    // 130 - 5 = 125 fits a signed byte. Without the property nothing is taken off, and the same
    // glyph fails.
    const std::string glyph = Glyph("A", 65, "1 1 0 0", "80\n", "130 0");
    EXPECT_EQ(ReadBdf(Bdf("BMF_EXTRA_ADVANCE 5\n", glyph)).Font.Glyphs['A'].Advance, 125);
    EXPECT_EQ(ReadBdf(Bdf("BMF_EXTRA_ADVANCE 5\n", glyph)).Font.ExtraAdvance, 5);
    EXPECT_FALSE(ReadBdf(Bdf("", glyph)).Ok());  // 130 does not fit without it
}

// A box or advance beyond what a BMF record can hold: sizes are one unsigned byte, offsets and
// advance one signed byte. Problem is the part of the message after the glyph's name.
struct TFitCase {
    const char* Name;
    std::string Box;
    std::string Dwidth;
    const char* Problem;
};

void PrintTo(const TFitCase& row, std::ostream* out) { *out << row.Name; }

// In the Low case the bottom lies 129 below the base line and the box is 1 high, so the top is at
// 129 - 1 = 128 below, one more than fits. The limit is on the converted offset, not on the number
// in BBX.
const TFitCase kFitCases[] = {
    {"Wide", "256 1 0 0", "6 0", "width 256 is outside 0..255"},
    {"High", "1 300 0 0", "6 0", "height 300 is outside 0..255"},
    {"Left", "1 1 -129 0", "6 0", "x offset -129 is outside -128..127"},
    {"Low", "1 1 0 -129", "6 0", "the top's offset 128 below the base line is outside -128..127"},
    {"FarAdvance", "1 1 0 0", "-129 0", "advance -129 is outside -128..127"},
};

class ReadBdfFit : public testing::TestWithParam<TFitCase> {};

TEST_P(ReadBdfFit, NamesTheGlyphOrDropsItWhenForced) {
    const TFitCase& c = GetParam();
    // Takes the height from the second number of Box, as a wrong row count would be an error of
    // its own. The rows are always "80", too short for a width of 256, yet the width is what gets
    // reported.
    const std::size_t rows = std::min<std::size_t>(300, std::stoul(c.Box.substr(c.Box.find(' ') + 1)));
    std::string bitmap;
    for (std::size_t row = 0; row < rows; ++row) bitmap += "80\n";
    // The glyph that does not fit comes after one that does, on line 16.
    const std::string text = Bdf("", Glyph("ok", 'a', "1 1 0 0", "80\n") + Glyph("big", 'b', c.Box, bitmap, c.Dwidth));

    // Without force the glyph that does not fit ends the read. GlyphDoesNotFit sets this error
    // apart from broken syntax, since it is the kind that the force option turns into a warning.
    const TBdfRead failed = ReadBdf(text);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Message(), std::string("16: glyph 'big' does not fit BMF: ") + c.Problem);
    EXPECT_TRUE(failed.Error->GlyphDoesNotFit);

    // The second option is the force flag; the ink colour is left unset. Only the bad glyph is
    // dropped, and the one before it stays.
    const TBdfRead forced = ReadBdf(text, {std::nullopt, true});
    ASSERT_TRUE(forced.Ok()) << forced.Message();
    EXPECT_EQ(forced.Warnings, std::vector<std::string>{std::string("dropped glyph 'big' does not fit BMF: ") +
                                                        c.Problem + " (line 16)"});
    EXPECT_FALSE(forced.Font.Glyphs['a'].IsEmpty());
    EXPECT_TRUE(forced.Font.Glyphs['b'].IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Glyphs, ReadBdfFit, testing::ValuesIn(kFitCases), test::TCaseName());

TEST(ReadBdf, OneWarningForAllGlyphsLeftOut) {
    // Between two glyphs with the same code the earlier one stays, so "A.alt" is left out, unlike
    // a repeated ENCODING within one glyph, where the last counts. The CJK code and -1 make the
    // two without a byte.
    const std::string text =
        Bdf("", Glyph("A", 65, "1 1 0 0", "80\n") + Glyph("A.alt", 65, "1 1 0 0", "80\n") +
                    Glyph("han", 0x4E2D, "1 1 0 0", "80\n") + Glyph("none", -1, "1 1 0 0", "80\n"));
    const TBdfRead read = ReadBdf(text);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Warnings, std::vector<std::string>{"left out 3 glyphs: 2 with no byte in the code page, 1 with the "
                                                      "code of an earlier glyph"});
}

TEST(ReadBdf, AGlyphLeftOutNeedsNotFit) {
    // 300 rows are too many for BMF, but this code has no byte in the code page. The size must not
    // be judged before the glyph has a place, or a large Unicode font would fail over glyphs it
    // does not need.
    std::string bitmap;
    for (int row = 0; row < 300; ++row) bitmap += "80\n";
    const TBdfRead read = ReadBdf(Bdf("", Glyph("huge", 0x4E2D, "1 300 0 0", bitmap)));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Warnings, std::vector<std::string>{"left out 1 glyph that has no byte in the code page"});
}

struct TBadBdfCase {
    const char* Name;
    std::string Text;
    const char* Message;
};

void PrintTo(const TBadBdfCase& row, std::ostream* out) { *out << row.Name; }

// The number in front is the line at fault where one line is wrong, the last line where the text
// stops short, and the STARTCHAR line where a glyph as a whole lacks something. RowCount and NoBox
// carry a DWIDTH, so that they have only the fault they are named for.
const TBadBdfCase kBadBdfCases[] = {
    {"NotBdf", "bmf-text 1\n", "1: not a BDF font: it does not start with STARTFONT"},
    {"Empty", "", "1: not a BDF font: it does not start with STARTFONT"},
    {"NoEnd", "STARTFONT 2.1\nCHARS 0\n", "2: the file ends before ENDFONT"},
    {"EndsInGlyph", "STARTFONT 2.1\nSTARTCHAR x\nBBX 1 1 0 0\nBITMAP\n80\n",
     "5: the file ends inside glyph 'x' (line 2)"},
    {"NestedGlyph", "STARTFONT 2.1\nSTARTCHAR x\nSTARTCHAR y\n",
     "3: STARTCHAR inside glyph 'x' (line 2), before its ENDCHAR"},
    {"BadBox", "STARTFONT 2.1\nSTARTCHAR x\nBBX 1 1 zero 0\n", "3: BBX needs 4 whole numbers, not 'zero'"},
    {"ShortBox", "STARTFONT 2.1\nSTARTCHAR x\nBBX 1 1\n", "3: BBX needs 4 whole numbers, not nothing"},
    {"BadRow", "STARTFONT 2.1\nSTARTCHAR x\nBBX 1 1 0 0\nBITMAP\n8G\n",
     "5: glyph 'x': a BITMAP row is hex digits, not '8G'"},
    {"RowCount", "STARTFONT 2.1\nSTARTCHAR x\nDWIDTH 1 0\nBBX 1 2 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n",
     "2: glyph 'x' is 2 high in its BBX, but has 1 BITMAP row"},
    {"NoBox", "STARTFONT 2.1\nSTARTCHAR x\nDWIDTH 1 0\nENDCHAR\nENDFONT\n", "2: glyph 'x' has no BBX"},
    {"NoDwidth", "STARTFONT 2.1\nSTARTCHAR x\nBBX 0 0 0 0\nENDCHAR\nENDFONT\n", "2: glyph 'x' has no DWIDTH"},
    {"BadPalette", "STARTFONT 2.1\nBMF_PALETTE_1 \"12345\"\nENDFONT\n",
     "2: BMF_PALETTE_1 must be BMF_PALETTE_1 to BMF_PALETTE_255 with a colour \"RRGGBB\", not '12345'"},
    {"BadHeaderProperty", "STARTFONT 2.1\nSTARTPROPERTIES 1\nBMF_EXTRA_ADVANCE 200\nENDPROPERTIES\nENDFONT\n",
     "3: BMF_EXTRA_ADVANCE must be a number from -128 to 127, not '200'"},
};

class ReadBdfError : public testing::TestWithParam<TBadBdfCase> {};

// Compares the whole message, line number included. GlyphDoesNotFit must stay false here, because
// dropping a glyph would not mend any of these texts.
TEST_P(ReadBdfError, SaysWhereAndWhy) {
    const TBdfRead read = ReadBdf(GetParam().Text);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Message(), GetParam().Message);
    EXPECT_FALSE(read.Error->GlyphDoesNotFit);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadBdfError, testing::ValuesIn(kBadBdfCases), test::TCaseName());

}  // namespace
}  // namespace bmf
