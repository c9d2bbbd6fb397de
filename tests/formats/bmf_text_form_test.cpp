/*
 * Checks the text form of a font in both directions: WriteTextForm turns records into text and
 * ReadTextForm turns text into records or an error with its place. TextToBmf and BmfToText join
 * these to EncodeRecords and DecodeRecords, so most conversions are judged by comparing whole
 * files byte for byte. One test pins the exact text and others cover the pixel alphabet, round
 * trips of extreme fonts and hand-written input. The rest feed faulty text and compare the full
 * message, including line and column.
 */
#include "bmf/bmf_text_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/bmf_records.h"
#include "bmf/pixel_art.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/interchange_samples.h"
#include "support/same_font.h"

namespace bmf {
namespace {

using test::FontBuilder;
using test::TGlyphRecord;

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros need a function that returns void. After a
// failed read it therefore carries on, and the caller's byte comparison runs as well.
std::vector<std::uint8_t> TextToBmf(const std::string& text) {
    const TTextFormRead read = ReadTextForm(text);
    EXPECT_TRUE(read.Ok()) << read.Message();
    return EncodeRecords(read.Records).Bytes;
}

std::string BmfToText(const std::vector<std::uint8_t>& bytes) { return WriteTextForm(DecodeRecords(bytes).Records); }

TEST(PixelAlphabet, EachIndexUpTo61HasOneCharacterAndBack) {
    std::string seen;
    // The counter is wider than a byte on purpose: a std::uint8_t would wrap from 255 to 0 and the
    // loop would never end.
    for (unsigned index = 0; index < 256; ++index) {
        const std::optional<char> c = PixelChar(static_cast<std::uint8_t>(index));
        ASSERT_EQ(c.has_value(), index < kPixelAlphabetSize) << index;
        if (!c) continue;
        // Comparing the optional with a number also fails when it is empty, so a character that
        // cannot be read back is caught without a separate check.
        EXPECT_EQ(PixelIndex(*c), index);
        seen += *c;
    }
    // Pins the order at the change from digits to letters: '.' is 0, '9' is 9, 'a' is 10 and 'b'
    // is 11. Index 0 is written '.', which is why '0' below must not be a pixel.
    EXPECT_EQ(seen.substr(0, 12), ".123456789ab");
    EXPECT_FALSE(PixelIndex('0').has_value());
    EXPECT_FALSE(PixelIndex(' ').has_value());
}

// The form pinned once, with every statement: a reader of docs/text-format.md relies on it.
TEST(WriteTextForm, WritesEveryRecordByName) {
    // The glyphs cover the different ways to write one. 'A' uses pixels up to 61, so 1, 10, 0
    // become "1a." and 36, 61, 9 become "AZ9". The quote character has a pixel of 200, beyond the
    // alphabet, so the whole glyph turns to hex, "c8 00", and its code is written as 0x27. The
    // space and 0x80 have no height and get no rows.
    const std::vector<std::uint8_t> bytes = FontBuilder()
                                                .Version(0x10)
                                                .Header(1, 2, 3, -4, 5, 3, 7)
                                                .Reserved(0, 0, 0, 9)
                                                .Color(0, 63, 64)
                                                .Color(1, 2, 3)
                                                .Info("Hi \"you\"\\\n\xE9")
                                                .Glyph(TGlyphRecord{'A', 3, 2, 0, -2, 3, {1, 10, 0, 36, 61, 9}})
                                                .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 4, {}})
                                                .Glyph(TGlyphRecord{'\'', 2, 1, -1, 1, 1, {200, 0}})
                                                .Glyph(TGlyphRecord{0x80, 2, 0, 0, 0, 0, {}})
                                                .Bytes();
    const std::string expected =
        "bmf-text 1\n"
        "# a note\n"
        "version 0x10\n"
        "header_byte5 1\n"
        "header_byte6 2\n"
        "header_byte7 3\n"
        "extra_advance -4\n"
        "header_byte9 5\n"
        "color_count 3\n"
        "header_byte11 7\n"
        "reserved 0 0 0 9\n"
        "color 1 0 63 64\n"
        "color 2 1 2 3\n"
        "info \"Hi \\\"you\\\"\\\\\\x0a\\xe9\"\n"
        "\n"
        "glyph 'A' width 3 height 2 offset 0 -2 advance 3\n"
        "1a.\n"
        "AZ9\n"
        "\n"
        "glyph ' ' width 0 height 0 offset 0 0 advance 4\n"
        "\n"
        "glyph 0x27 width 2 height 1 offset -1 1 advance 1 hex\n"
        "c8 00\n"
        "\n"
        "glyph 0x80 width 2 height 0 offset 0 0 advance 0\n";
    const std::vector<std::string> notes = {"a note"};
    EXPECT_EQ(WriteTextForm(DecodeRecords(bytes).Records, notes), expected);
    // Reading the same text back gives the original bytes although it contains a note: lines
    // starting with '#' add nothing to the records.
    EXPECT_EQ(TextToBmf(expected), bytes);
}

struct TRoundTripCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
};

// Keeps a failing case readable: the name is printed, not the font's bytes.
void PrintTo(const TRoundTripCase& row, std::ostream* out) { *out << row.Name; }

// A function instead of a constant table because the Full font is built by loops before the list
// is put together.
std::vector<TRoundTripCase> RoundTripCases() {
    FontBuilder full;
    // The length of 6 is given because the text starts with a zero byte, at which a string made
    // from the bare literal would end.
    full.Header(255, 255, 255, -128, 255, 255, 255).Reserved(255, 0, 255, 0).Info(std::string("\0\x7F\x80\xFF\"\\", 6));
    // 255 triples are the most the count can hold. They run from (1, 254, 63) to (255, 0, 63), so
    // neighbours differ and a swapped or shifted entry would show.
    for (int n = 1; n <= 255; ++n) full.Color(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n), 63);
    std::vector<std::uint8_t> every(256);
    for (int i = 0; i < 256; ++i) every[i] = static_cast<std::uint8_t>(i);
    // Codes run downwards so that sorting would be noticed. The offsets sweep the signed range in
    // opposite directions, 127 and -128 at code 255 and -128 and 127 at code 0, while the advance
    // takes the code's own bits, so 255 becomes -1. The index is signed because the loop ends
    // below 0.
    for (int code = 255; code >= 0; --code) {
        full.Glyph(TGlyphRecord{static_cast<std::uint8_t>(code), 16, 16, static_cast<std::int8_t>(code - 128),
                                static_cast<std::int8_t>(127 - code), static_cast<std::int8_t>(code), every});
    }
    return {
        {"Minimal", FontBuilder().Bytes()},
        {"VersionAndReserved", FontBuilder().Version(0).Reserved(1, 2, 3, 4).Bytes()},
        // P above ColorCount - 1, pixels beyond the palette, a code repeated out of order.
        {"PaletteCountAndOrder", FontBuilder()
                                     .ColorCount(1)
                                     .Color(1, 2, 3)
                                     .Color(4, 5, 6)
                                     .Glyph('b', 0, 0, 1, {"7"})
                                     .Glyph('a', 0, 0, 1, {"2"})
                                     .Glyph('b', 1, 1, 2, {"1.", ".9"})
                                     .Glyph(TGlyphRecord{'c', 0, 3, 0, 0, 0, {}})
                                     .Bytes()},
        // Every byte value in every field, every code, the full palette and alphabet and hex glyphs.
        {"Full", full.Bytes()},
    };
}

class TextFormRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(TextFormRoundTrip, BmfToTextToBmfIsByteIdentical) {
    const std::vector<std::uint8_t>& bytes = GetParam().Bytes;
    const std::string text = BmfToText(bytes);
    EXPECT_EQ(TextToBmf(text), bytes);
    // Reading and writing the text again changes nothing either.
    EXPECT_EQ(WriteTextForm(ReadTextForm(text).Records), text);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextFormRoundTrip, testing::ValuesIn(RoundTripCases()), test::TCaseName());

// What a hand may write (see HandWrittenTextForm): defaults for what is left out.
TEST(ReadTextForm, ReadsWhatAnEditorMayWrite) {
    // Only what differs from FontBuilder's defaults is set here, so these bytes also fix what the
    // reader must fill in for statements the text omits. The last glyph's pixel of 255 lies
    // outside the alphabet.
    const std::vector<std::uint8_t> expected = FontBuilder()
                                                   .ExtraAdvance(127)
                                                   .Color(63, 0, 0)
                                                   .Info("caf\xE9 \x80")
                                                   .Glyph('A', 0, 127, -1, {"1."})
                                                   .Glyph(TGlyphRecord{255, 1, 2, 0, 0, 1, {255, 10}})
                                                   .Bytes();
    EXPECT_EQ(TextToBmf(test::HandWrittenTextForm()), expected);
}

struct TErrorCase {
    const char* Name;
    std::string Text;
    const char* Message;  // line:column: reason
};

void PrintTo(const TErrorCase& row, std::ostream* out) { *out << row.Name; }

const std::string kStart = "bmf-text 1\n";

// Columns count from 1 and point at the offending word: in "header_byte5 256" the value starts at
// column 14. Where something is missing, the column is one past the end, as in 2:15 for the 14
// characters of "reserved 0 0 0". InfoTooLong points at the escape that would be byte 256: 6
// characters before the text plus 255 letters put it at column 262. Blank lines are skipped
// between statements, but inside a glyph one counts as a row of 0 pixels.
const TErrorCase kErrorCases[] = {
    {"Empty", "", "1:1: not a BMF text form: the first line must be 'bmf-text 1'"},
    {"NotTheForm", "\n# hello\nSTARTFONT 2.1\n", "3:1: not a BMF text form: the first line must be 'bmf-text 1'"},
    {"LaterVersion", "bmf-text 2\n", "1:10: this reads text form version 1, not '2'"},
    {"UnknownStatement", kStart + "  colour 1 2 3 4\n", "2:3: unknown statement 'colour'"},
    {"OutOfRange", kStart + "header_byte5 256\n", "2:14: header_byte5 must be a number from 0 to 255, not '256'"},
    {"SignedOutOfRange", kStart + "extra_advance 128\n",
     "2:15: extra_advance must be a number from -128 to 127, not '128'"},
    {"NotANumber", kStart + "version 1x\n", "2:9: the version must be a number from 0 to 255, not '1x'"},
    {"Missing", kStart + "reserved 0 0 0\n", "2:15: expected four reserved bytes"},
    {"Twice", kStart + "version 1\n\nversion 2\n", "4:1: version is given twice (first on line 2)"},
    {"TrailingWord", kStart + "header_byte9 1 2\n", "2:16: unexpected '2' at the end of the statement"},
    {"ColorsOutOfOrder", kStart + "color 1 0 0 0\ncolor 3 0 0 0\n",
     "3:7: colors come in order: expected color 2, not 3"},
    {"InfoUnquoted", kStart + "info hello\n", "2:6: expected the info text in double quotes"},
    {"InfoUnclosed", kStart + "info \"hello\n", "2:12: the info text has no closing '\"'"},
    {"InfoBadEscape", kStart + "info \"a\\n\"\n", "2:8: unknown escape: write \\\", \\\\ or \\xNN"},
    {"InfoOutsideCodePage", kStart + "info \"\xC4\x80\"\n", "2:7: write this byte of the info text as \\xc4"},
    {"InfoTooLong", kStart + "info \"" + std::string(255, 'i') + "\\x41\"\n",
     "2:262: the info text is longer than 255 bytes"},
    {"GlyphKeyword", kStart + "glyph 'A' width 1 heigth 1\n", "2:19: expected 'height', not 'heigth'"},
    {"GlyphCode", kStart + "glyph 'AB' width 1\n", "2:7: a code in quotes is one printable ASCII character, as 'A'"},
    {"GlyphFlag", kStart + "glyph 1 width 1 height 1 offset 0 0 advance 1 wide\n",
     "2:47: expected 'hex' or the end of the statement"},
    {"RowTooShort", kStart + "glyph 1 width 3 height 2 offset 0 0 advance 1\n...\n..\n",
     "4:3: this row has 2 pixels; the glyph is 3 wide"},
    {"RowTooLong", kStart + "glyph 1 width 3 height 1 offset 0 0 advance 1\n....\n",
     "3:4: this row has 4 pixels; the glyph is 3 wide"},
    {"NotAPixel", kStart + "glyph 1 width 3 height 1 offset 0 0 advance 1\n.0.\n",
     "3:2: '0' is not a pixel: use . for 0, 1-9, a-z for 10-35, A-Z for 36-61, or write the glyph with 'hex'"},
    {"BlankRow", kStart + "glyph 1 width 1 height 2 offset 0 0 advance 1\n1\n\n",
     "4:1: this row has 0 pixels; the glyph is 1 wide"},
    {"EndsInsideGlyph", kStart + "glyph 'A' width 1 height 3 offset 0 0 advance 1\n1\n",
     "4:1: the text ends inside glyph 'A', after 1 of its 3 rows"},
    {"HexPixel", kStart + "glyph 1 width 2 height 1 offset 0 0 advance 1 hex\n0a 1\n",
     "3:4: a pixel of a hex glyph is two hex digits, not '1'"},
    {"HexRowTooLong", kStart + "glyph 1 width 1 height 1 offset 0 0 advance 1 hex\n0a 0b\n",
     "3:4: this row has 2 pixels; the glyph is 1 wide"},
};

class ReadTextFormError : public testing::TestWithParam<TErrorCase> {};

TEST_P(ReadTextFormError, NamesLineColumnAndReason) {
    const TTextFormRead read = ReadTextForm(GetParam().Text);
    // Stops here if the text was accepted, since there is then no error message to compare.
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Message(), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadTextFormError, testing::ValuesIn(kErrorCases), test::TCaseName());

TEST(ReadTextForm, RefusesMoreRecordsThanTheCountHolds) {
    std::string text = kStart;
    for (int n = 0; n < 65536; ++n) text += "glyph 0 width 0 height 0 offset 0 0 advance 1\n";
    const TTextFormRead read = ReadTextForm(text);
    EXPECT_EQ(read.Message(), "65537:1: more than 65535 glyph records");
}

}  // namespace
}  // namespace bmf
