// The console-font and Unifont readers on files made here: which glyph each code takes with
// and without a Unicode table, and the warnings for what is left out or given twice.
#include <gtest/gtest.h>

#include <string>

#include "bmf/hex_font.h"
#include "bmf/psf_font.h"

namespace bmf {
namespace {

std::vector<std::uint8_t> Psf1(int glyphs, std::string table = {}) {
    std::vector<std::uint8_t> psf = {0x36, 0x04,
                                     static_cast<std::uint8_t>((glyphs == 512 ? 1 : 0) | (table.empty() ? 0 : 2)), 2};
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        psf.push_back(static_cast<std::uint8_t>(glyph));  // row 0: the glyph's number in bits
        psf.push_back(static_cast<std::uint8_t>(glyph >> 8));
    }
    psf.insert(psf.end(), table.begin(), table.end());
    return psf;
}

// A PSF1 table entry: the 16-bit characters, then the end.
std::string Entry(std::initializer_list<char16_t> characters) {
    std::string entry;
    for (const char16_t ch : characters) entry += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    return entry + "\xFF\xFF";
}

TEST(PsfRead, WithoutATableGlyphNIsCodeN) {
    const TFontRead read = ReadPsf(Psf1(512));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Glyphs[200].Pixel(0, 0), 1);  // 200 = 0b11001000
    EXPECT_EQ(read.Font.Glyphs[200].Pixel(1, 0), 1);
    EXPECT_EQ(read.Font.Glyphs[200].Pixel(2, 0), 0);
    EXPECT_EQ(read.Warnings,
              std::vector<std::string>{
                  "glyphs 256 to 511 are left out: without a Unicode table glyph N is code N, for the first 256"});
}

TEST(PsfRead, ATableGivesEachCodeItsCharactersGlyph) {
    // Glyph 0: 'A' and 'a'; glyph 1: 'A' again; glyph 2: only a Cyrillic letter; the rest none.
    std::string table = Entry({u'A', u'a'}) + Entry({u'A'}) + Entry({u'\u0416'}) + Entry({u'\u20AC'});
    for (int glyph = 4; glyph < 256; ++glyph) table += Entry({});
    const TFontRead read = ReadPsf(Psf1(256, table));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Glyphs['A'].Pixel(7, 0), 0);  // glyph 0, not glyph 1
    EXPECT_EQ(read.Font.Glyphs['a'].Width, 8);
    EXPECT_EQ(read.Font.Glyphs[0x80].Pixel(6, 0), 1);  // glyph 3 for U+20AC
    EXPECT_FALSE(IsWrittenGlyph(read.Font.Glyphs['B']));
    EXPECT_EQ(read.Warnings,
              (std::vector<std::string>{"253 glyphs are left out: the code page has no character of theirs",
                                        "1 character has a second glyph in the table; the first is kept"}));
}

TEST(HexRead, LinesGoThroughTheCodePage) {
    const std::string rows16(64, '0');
    const TFontRead read = ReadHex("0041:" + std::string(32, 'F') + "\r\n\n20AC:" + rows16 + "\n4E00:" + rows16 +
                                   "\n0041:" + std::string(96, '8') + "\n");
    ASSERT_TRUE(read.Ok()) << read.Message();
    const TBmfGlyph& a = read.Font.Glyphs['A'];
    EXPECT_EQ(a.Width, 24);  // the later line
    EXPECT_EQ(a.Height, 16);
    EXPECT_EQ(a.OffsetY, -14);
    EXPECT_EQ(a.Advance, 24);
    EXPECT_EQ(a.Pixel(0, 0), 1);
    EXPECT_EQ(a.Pixel(1, 0), 0);
    EXPECT_EQ(read.Font.Glyphs[0x80].Width, 16);
    EXPECT_EQ(read.Warnings,
              (std::vector<std::string>{"1 glyph is left out: the code page has no character for it",
                                        "1 code point comes again on a later line; the last glyph is kept"}));
}

}  // namespace
}  // namespace bmf
