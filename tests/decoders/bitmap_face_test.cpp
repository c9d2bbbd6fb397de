// The bitmap-font import against FreeType itself, on the fonts Debian ships: for each code
// the face has, the glyph is FreeType's bitmap with its left, top and advance, read through
// the row the file's name says (gzip unpacked by us, where FreeType unpacks it itself).
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "bmf/code_page.h"
#include "bmf/decoder_services.h"
#include "support/gzip_bytes.h"
#include "support/temp_dir.h"

namespace bmf::test {
namespace {

// Imports a font file with ReadFontFile, opens the installed file with FreeType and compares the
// two code by code: which codes have a glyph, then box, offsets, advance and each pixel. The table
// of system fonts drives the parameterised test, and its rows choose the strike, how a code
// becomes a FreeType lookup and whether the import sees an unpacked copy. FreeType reads the
// installed path either way, so it stays the fixed reference. The last test pairs codes by hand
// for a font in another charset. A font that isn't installed skips its test instead of failing it.
struct TSystemFont {
    const char* Name;
    const char* Path;
    const char* Package;
    int Size;          // the strike to ask for, 0 for none
    bool ByCharacter;  // the face maps Unicode, so each code goes by its code-page character
    bool Unpack;       // read an unpacked copy, not the .gz
    int LeastGlyphs;
};

// gtest finds this by argument-dependent lookup and names the row in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const TSystemFont& font, std::ostream* out) { *out << font.Name; }

class BitmapFaceMatchesFreeType : public ::testing::TestWithParam<TSystemFont> {};

TEST_P(BitmapFaceMatchesFreeType, GlyphForGlyph) {
    const TSystemFont& font = GetParam();
    if (!std::filesystem::exists(font.Path))
        GTEST_SKIP() << font.Path << " is missing: install Debian's " << font.Package;
    TTempDir dir;
    std::string path = font.Path;
    if (font.Unpack) {
        // The stem drops ".gz" and keeps ".pcf", so FormatOfFile judges the copy by the inner
        // name.
        path = dir.File(std::filesystem::path(path).stem().string());
        dir.Write(std::filesystem::path(path).filename().string(), Gunzipped(font.Path));
    }
    TFormatOptions options;
    if (font.Size > 0) options.Set("size", std::to_string(font.Size));
    const TFontFormat* format = FormatOfFile(path);
    ASSERT_NE(format, nullptr);
    const TFontRead read = ReadFontFile(*format, path, options, TDecoderServices());
    ASSERT_TRUE(read.Ok()) << read.Message();

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, font.Path, 0, &face), 0);
    int strike = 0;
    // y_ppem is in 1/64 pixel, so it is rounded to whole pixels: 1024 + 32 >> 6 is 16. If no
    // strike matches, the index ends at num_fixed_sizes, which FT_Select_Size refuses. With Size 0
    // the first strike is taken.
    while (font.Size > 0 && strike < face->num_fixed_sizes &&
           (face->available_sizes[strike].y_ppem + 32) >> 6 != font.Size) {
        ++strike;
    }
    ASSERT_EQ(FT_Select_Size(face, strike), 0);
    // The charmap decides what FT_Get_Char_Index looks up below, so it is set first. A face
    // without a Unicode map falls back to its first one, and so does a row that goes by raw code.
    if (!font.ByCharacter || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) FT_Set_Charmap(face, face->charmaps[0]);
    int glyphs = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = read.Font.Glyphs[code];
        const FT_ULong ch = font.ByCharacter ? DecodeCodePageByte(static_cast<std::uint8_t>(code)) : code;
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        // Index 0 is FreeType's missing glyph. The check works both ways: an invented glyph fails
        // as much as a lost one.
        ASSERT_EQ(IsWrittenGlyph(glyph), index != 0) << "code " << code;
        if (index == 0) continue;
        ++glyphs;
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), 0);
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Width and height stop the test when they differ, since the pixel loop walks FreeType's
        // box and reads the same places in ours.
        ASSERT_EQ(glyph.Width, static_cast<int>(bitmap.width)) << "code " << code;
        ASSERT_EQ(glyph.Height, static_cast<int>(bitmap.rows)) << "code " << code;
        EXPECT_EQ(glyph.OffsetX, slot->bitmap_left) << "code " << code;
        // bitmap_top counts up from the baseline and OffsetY counts down, hence the sign: a top of
        // 12 is an OffsetY of -12.
        EXPECT_EQ(glyph.OffsetY, -slot->bitmap_top) << "code " << code;
        EXPECT_EQ(glyph.Advance, slot->advance.x >> 6) << "code " << code;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // One bit a pixel, highest bit first, rows pitch bytes apart. With pitch 2, pixel
                // (10, 3) is in byte 3 * 2 + 1 = 7, shifted right by 5.
                const int bit = (bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(glyph.Pixel(static_cast<int>(x), static_cast<int>(y)), bit)
                    << "code " << code << " at " << x << "," << y;
            }
        }
    }
    // Without a least count, a charmap that finds nothing would agree with an empty import and
    // pass.
    EXPECT_GE(glyphs, font.LeastGlyphs);
    // The face goes before the library, which would otherwise destroy it and leave a dead handle.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The first two rows are one font read packed and unpacked. The names become test name suffixes,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SystemFonts, BitmapFaceMatchesFreeType,
    ::testing::Values(TSystemFont{"TerminusPcfGz", "/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz",
                                  "xfonts-terminus", 0, true, false, 191},
                      TSystemFont{"TerminusPcf", "/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz",
                                  "xfonts-terminus", 0, true, true, 191},
                      TSystemFont{"Helvetica75dpi", "/usr/share/fonts/X11/75dpi/helvR12-ISO8859-1.pcf.gz",
                                  "xfonts-75dpi", 0, true, false, 191},
                      TSystemFont{"TerminusOtb16", "/usr/share/fonts/opentype/terminus/terminus-normal.otb",
                                  "fonts-terminus-otb", 16, true, false, 191},
                      TSystemFont{"WineSansSerif", "/usr/share/wine/fonts/sserife.fon", "fonts-wine", 0, false, false,
                                  200}),
    [](const ::testing::TestParamInfo<TSystemFont>& row) { return std::string(row.param.Name); });

// A PCF of another charset goes through its table: the code page's € (0x80) is CP1251's
// 0x88, 'A' stays 0x41, and é, which CP1251 lacks, has no glyph.
TEST(BitmapFace, OtherCharsetsGoThroughTheirTable) {
    const char* path = "/usr/share/fonts/X11/misc/ter-u16n_cp1251.pcf.gz";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing: install Debian's xfonts-terminus";
    const TFontRead read = ReadFontFile(*FormatOfFile(path), path, {}, TDecoderServices());
    ASSERT_TRUE(read.Ok()) << read.Message();
    // The characters left out are gathered into a single warning, not one each.
    ASSERT_EQ(read.Warnings.size(), 1u);
    EXPECT_NE(read.Warnings[0].find("glyphs are left out: the code page has no character for them"), std::string::npos);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, path, 0, &face), 0);
    // FT_Load_Char below takes the font's own codes, so the face's first charmap is selected
    // instead of a Unicode one.
    ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
    // Each pair is our code, then the file's. 0x84 is the low double quote in both charsets, a
    // code above ASCII that must not move.
    for (const auto& [code, file] : {std::pair{0x80, 0x88}, std::pair{0x41, 0x41}, std::pair{0x84, 0x84}}) {
        ASSERT_EQ(FT_Load_Char(face, file, FT_LOAD_DEFAULT), 0);
        const TBmfGlyph& glyph = read.Font.Glyphs[code];
        ASSERT_EQ(glyph.Width, static_cast<int>(face->glyph->bitmap.width)) << code;
        for (unsigned y = 0; y < face->glyph->bitmap.rows; ++y) {
            for (unsigned x = 0; x < face->glyph->bitmap.width; ++x) {
                const int bit = (face->glyph->bitmap.buffer[y * face->glyph->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(glyph.Pixel(static_cast<int>(x), static_cast<int>(y)), bit) << code;
            }
        }
    }
    EXPECT_FALSE(IsWrittenGlyph(read.Font.Glyphs[0xE9]));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
}  // namespace bmf::test
