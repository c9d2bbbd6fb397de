/*
 * Checks that EncodeFont turns a TBmfFont into the exact bytes of a BMF file and that DecodeFont
 * reads them back to the same font. FontBuilder supplies file bytes both as input and as the
 * expected output; a font is either decoded from such bytes or filled in by hand. TBmfFont has one
 * glyph slot per code, so the order and repeats of a source file's records are gone by the time
 * the writer sees them. Text passed to EncodeFont is written as the info text; without it the
 * font's own InfoText is used.
 */
#include "bmf/bmf_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// A file as the writer itself would make it: version 0x11, zero reserved bytes, P equal
// to ColorCount - 1, records in ascending order. It must survive decode and encode unchanged.
TEST(EncodeFont, CanonicalFileSurvivesDecodeAndEncodeByteForByte) {
    FontBuilder builder;
    // 65 is the ColorCount, so the 64 colours added below make P = 65 - 1 = 64.
    builder.Header(1, 2, 3, -7, 9, 65, 11).Info("abc\x80\xFF");
    for (int value = 0; value < 64; ++value) {  // every 6-bit intensity in every channel
        // 7 and 64 share no factor, so value * 7 % 64 also takes each of 0..63 once (10 gives 70 %
        // 64 = 6).
        builder.Color(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(63 - value),
                      static_cast<std::uint8_t>((value * 7) % 64));
    }
    // These records sit on the limits: codes 0 and 255, offsets -128 and 127, advances -128 and
    // 127, and pixel index 64, the last counted colour. '!' has a width but no height, so it
    // carries 5 * 0 = 0 pixels.
    builder.Glyph({0, 1, 1, 0, 0, 1, {64}})
        .Glyph({' ', 0, 0, 0, 0, 4, {}})
        .Glyph({'!', 5, 0, -1, 2, 0, {}})
        .Glyph('A', -128, 127, -128, {"12.", ".34", "5.6"})
        .Glyph({255, 2, 1, 0, 0, 127, {63, 1}});
    const auto bytes = builder.Bytes();

    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, bytes);
    ASSERT_TRUE(report.Clean());
    EXPECT_EQ(EncodeFont(font), bytes);
}

TEST(EncodeFont, WritesVersion0x11AndZeroReservedBytesWhateverWasRead) {
    for (std::uint8_t version : std::vector<std::uint8_t>{0x00, 0x10, 0x12, 0xFF}) {
        const auto bytes =
            FontBuilder().Version(version).Reserved(0xDE, 0xAD, 0xBE, 0xEF).Header(5, 6, 7, 8, 9, 1, 11).Bytes();
        const auto encoded = EncodeFont(Decoded(bytes), "");
        // Version and Reserved stay at the builder's defaults, so those must be 0x11 and zeros for
        // this comparison to hold.
        const auto expected = FontBuilder().Header(5, 6, 7, 8, 9, 1, 11).Bytes();
        // A std::uint8_t would be streamed as a character; int() prints its number.
        EXPECT_EQ(encoded, expected) << "version " << int(version);
    }
}

TEST(EncodeFont, RecordsOutOfOrderOrRepeatedComeOutAscendingOncePerCode) {
    const auto bytes = FontBuilder()
                           .ColorCount(3)
                           .Color(1, 1, 1)
                           .Color(2, 2, 2)
                           .Glyph('C', 0, 0, 3, {"2"})
                           .Glyph('A', 0, 0, 1, {"11", "11"})
                           .Glyph('B', 0, 0, 2, {"12"})
                           .Glyph('A', 1, 1, 5, {"2"})
                           .Bytes();
    // The later 'A' replaces the earlier one whole: 1 by 1 with advance 5, and nothing of the 2 by
    // 2 pixels remains.
    const auto expected = FontBuilder()
                              .ColorCount(3)
                              .Color(1, 1, 1)
                              .Color(2, 2, 2)
                              .Glyph('A', 1, 1, 5, {"2"})
                              .Glyph('B', 0, 0, 2, {"12"})
                              .Glyph('C', 0, 0, 3, {"2"})
                              .Bytes();
    EXPECT_EQ(EncodeFont(Decoded(bytes), ""), expected);
}

// Width, height and advance decide; offsets alone do not make a glyph worth a record.
TEST(EncodeFont, WritesOnlyGlyphsWithWidthHeightOrAdvance) {
    TBmfFont font;
    font.Glyphs['A'] = TBmfGlyph{0, 0, 3, -2, 0, {}};  // offsets only: not written
    font.Glyphs['B'] = TBmfGlyph{5, 0, 0, 0, 0, {}};
    font.Glyphs['C'] = TBmfGlyph{0, 4, 1, 0, 0, {}};
    // An advance of -1 is enough: what counts is nonzero, not positive.
    font.Glyphs['D'] = TBmfGlyph{0, 0, 0, 0, -1, {}};
    font.Glyphs[' '] = TBmfGlyph{0, 0, 0, 0, 4, {}};
    // Records follow the code, not the order of assignment: the space (32) was set last and comes
    // first.
    const auto expected = FontBuilder()
                              .Glyph({' ', 0, 0, 0, 0, 4, {}})
                              .Glyph({'B', 5, 0, 0, 0, 0, {}})
                              .Glyph({'C', 0, 4, 1, 0, 0, {}})
                              .Glyph({'D', 0, 0, 0, 0, -1, {}})
                              .Bytes();
    EXPECT_EQ(EncodeFont(font, ""), expected);
    EXPECT_FALSE(IsWrittenGlyph(font.Glyphs['A']));
    EXPECT_TRUE(IsWrittenGlyph(font.Glyphs['B']));
}

// The writer keeps Width * Height and its pixel block in step even if a caller left the
// buffer short, so the file stays readable.
TEST(EncodeFont, ShortPixelBufferIsPaddedWithIndexZero) {
    TBmfFont font;
    font.ColorCount = 2;
    // 2 * 2 calls for four pixels and one is given, so three zeros are appended. ColorCount 2
    // makes P = 1, which covers pixel index 1.
    font.Glyphs['A'] = TBmfGlyph{2, 2, 0, 0, 1, {1}};
    const auto expected = FontBuilder().ColorCount(2).Color(0, 0, 0).Glyph({'A', 2, 2, 0, 0, 1, {1, 0, 0, 0}}).Bytes();
    EXPECT_EQ(EncodeFont(font, ""), expected);
}

struct TInfoCase {
    const char* Name;
    std::string Text;
    std::string Written;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of dumping its fields.
    friend void PrintTo(const TInfoCase& row, std::ostream* os) { *os << row.Name; }
};

class InfoText : public ::testing::TestWithParam<TInfoCase> {};

TEST_P(InfoText, LengthByteAndBytesAgree) {
    const TInfoCase& row = GetParam();
    const auto encoded = EncodeFont(TBmfFont{}, row.Text);
    // Byte 17 holds the text length only because a default font writes no colours; each colour
    // would push it back by three bytes.
    ASSERT_GT(encoded.size(), 17u);
    EXPECT_EQ(encoded[17], row.Written.size());
    EXPECT_EQ(std::string(encoded.begin() + 18, encoded.begin() + 18 + static_cast<std::ptrdiff_t>(encoded[17])),
              row.Written);
    // The 20 bytes are 0..15, the palette count, the text length and two more after the text, so a
    // text cut to 255 makes a file of 275.
    EXPECT_EQ(encoded.size(), 20u + row.Written.size());
    TBmfFont font;
    DecodeFont(font, encoded);
    EXPECT_EQ(font.InfoText, row.Written);
}

std::string Counting(std::size_t length) {
    std::string text;
    // The repeating alphabet shows which end was cut: the first 255 of 300 characters start with
    // 'a', while the last 255 would start at index 45, and 45 % 26 = 19 is 't'.
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

// One length byte holds at most 255, so longer texts must be cut. AnyBytes gives its length
// explicitly because a string built from the bare literal would stop at the leading NUL.
INSTANTIATE_TEST_SUITE_P(EncodeFont, InfoText,
                         ::testing::Values(TInfoCase{"Empty", "", ""},
                                           TInfoCase{"AnyBytes", std::string("\0\x80\xFF", 3),
                                                     std::string("\0\x80\xFF", 3)},
                                           TInfoCase{"Exactly255", Counting(255), Counting(255)},
                                           TInfoCase{"Cut256To255", Counting(256), Counting(255)},
                                           TInfoCase{"Cut300To255", Counting(300), Counting(255)}),
                         test::TCaseName());

// ColorCount, Glyphs and Loaded feed the maximum that Expected states. Loaded has a default and
// comes last, so rows can leave it out.
struct TPaletteCountCase {
    const char* Name;
    std::uint8_t ColorCount;
    std::vector<TGlyphRecord> Glyphs;
    std::uint8_t Expected;
    unsigned Loaded = 0;  // the palette count the font was loaded with
    friend void PrintTo(const TPaletteCountCase& row, std::ostream* os) { *os << row.Name; }
};

class PaletteCount : public ::testing::TestWithParam<TPaletteCountCase> {};

TEST_P(PaletteCount, IsTheLargestOfTheLoadedCountColorCountLessOneAndTheIndicesInUse) {
    const TPaletteCountCase& row = GetParam();
    TBmfFont font;
    font.ColorCount = row.ColorCount;
    font.PaletteCount = row.Loaded;
    for (int index = 1; index < kPaletteSize; ++index) {
        // Red rises while blue falls, so a shifted triple or swapped channels would show. Entry 0
        // is left alone because the file's triples start at index 1.
        font.Palette[index] = {static_cast<std::uint8_t>(index), 0, static_cast<std::uint8_t>(255 - index)};
    }
    for (const TGlyphRecord& g : row.Glyphs) {
        font.Glyphs[g.Code] = TBmfGlyph{g.Width, g.Height, g.OffsetX, g.OffsetY, g.Advance, g.Pixels};
    }
    EXPECT_EQ(PaletteCountToWrite(font), row.Expected);

    // The count byte and the triples that follow it agree, and no glyph draws past them.
    const auto encoded = EncodeFont(font, "after");
    EXPECT_EQ(encoded[16], row.Expected);
    TBmfFont reloaded;
    const TDecodeReport report = DecodeFont(reloaded, encoded);
    EXPECT_TRUE(report.Clean());
    // The text lies behind the triples, so a count byte that disagreed with them would have it
    // read from the wrong offset.
    EXPECT_EQ(reloaded.InfoText, "after");
    for (int index = 1; index <= row.Expected; ++index) {
        // The file keeps six bits per channel and decoding fills the low two with ones: red 5 is
        // stored as 1 and returns as 7, blue 250 is stored as 62 and returns as 251.
        EXPECT_EQ(reloaded.Palette[index].Red, (index & ~3) | 3) << index;
        EXPECT_EQ(reloaded.Palette[index].Blue, ((255 - index) & ~3) | 3) << index;
    }
}

// Each input wins somewhere: 10 - 1 = 9 beats index 3, index 7 beats 2 - 1 = 1, and a loaded 255
// beats both 254 and index 200. A ColorCount of 0 must give 0 and not wrap round to 255.
INSTANTIATE_TEST_SUITE_P(
    EncodeFont, PaletteCount,
    ::testing::Values(TPaletteCountCase{"NoColours", 0, {}, 0}, TPaletteCountCase{"OneColour", 1, {}, 0},
                      TPaletteCountCase{"FiveColours", 5, {}, 4}, TPaletteCountCase{"AllColours", 255, {}, 254},
                      TPaletteCountCase{"HeaderCoversTheGlyphs", 10, {{'A', 2, 1, 0, 0, 1, {3, 1}}}, 9},
                      TPaletteCountCase{"GlyphUsesTheLastCountedIndex", 4, {{'A', 1, 1, 0, 0, 1, {3}}}, 3},
                      TPaletteCountCase{"HeaderUnderstatesTheGlyphs",
                                        2,
                                        {{'A', 1, 1, 0, 0, 1, {1}}, {'B', 2, 1, 0, 0, 1, {7, 0}}},
                                        7},
                      TPaletteCountCase{"NoHeaderColoursButGlyphUses255", 0, {{'A', 1, 1, 0, 0, 1, {255}}}, 255},
                      TPaletteCountCase{"LoadedWithAll255", 255, {{'A', 2, 1, 0, 0, 1, {200, 1}}}, 255, 255},
                      TPaletteCountCase{"LoadedWithMoreThanTheHeaderSays", 3, {}, 9, 9},
                      TPaletteCountCase{"LoadedWithFewerThanTheGlyphsUse", 0, {{'A', 1, 1, 0, 0, 1, {6}}}, 6, 2}),
    test::TCaseName());

// Load, save, load again: everything comes back except the offsets of glyphs that were
// not worth a record. Saving twice gives the same bytes.
TEST(EncodeFont, LoadSaveLoadKeepsTheFont) {
    const auto messy = FontBuilder()
                           .Version(0x42)
                           .Reserved(9, 9, 9, 9)
                           .Header(1, 2, 3, -4, 5, 4, 6)
                           .Color(1, 2, 3)
                           .Color(60, 61, 62)
                           .Color(0, 63, 0)
                           .Info("Caf\xE9")
                           .Glyph('z', 0, 1, 5, {"123", "321"})
                           .Glyph({'A', 0, 0, 5, 5, 0, {}})
                           .Glyph({' ', 0, 0, 0, 0, 3, {}})
                           .Glyph('z', 1, 0, 4, {"3"})
                           .Glyph({'|', 0, 9, 0, 0, 1, {}})
                           .Trailing({1, 2, 3})
                           .Bytes();
    TBmfFont first;
    const TDecodeReport firstReport = DecodeFont(first, messy);
    // Only IsFont is asked of the messy input; Clean() is required of the saved bytes, which the
    // writer made.
    ASSERT_TRUE(firstReport.IsFont);

    const auto saved = EncodeFont(first);
    TBmfFont second;
    const TDecodeReport secondReport = DecodeFont(second, saved);
    EXPECT_TRUE(secondReport.Clean());
    EXPECT_EQ(second.InfoText, "Caf\xE9");

    TBmfFont expected = first;
    // 'A' had offsets 5, 5 and nothing else, so it got no record and its slot is a default glyph
    // after the second load.
    expected.Glyphs['A'] = TBmfGlyph{};
    EXPECT_TRUE(test::SameFont(second, expected));
    EXPECT_EQ(EncodeFont(second), saved);
}

// A failed signature leaves the last font's header and palette, and no glyphs to write.
TEST(EncodeFont, AfterAFileThatIsNotAFontWritesNoGlyphs) {
    TBmfFont font = Decoded(FontBuilder().ColorCount(2).Color(4, 5, 6).Glyph('A', 0, 0, 1, {"1"}).Bytes());
    // The failed load goes into the font already loaded: its glyphs are emptied, while ColorCount
    // and palette entry 1 stay and are written below.
    DecodeFont(font, std::vector<std::uint8_t>{'A', 'B', 'C', 'D'});
    EXPECT_EQ(EncodeFont(font, "ABCD"), FontBuilder().ColorCount(2).Color(4, 5, 6).Info("ABCD").Bytes());
}

}  // namespace
}  // namespace bmf
