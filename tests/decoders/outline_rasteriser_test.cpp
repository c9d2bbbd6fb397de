// The outline import against FreeType itself: for a TrueType font from a Debian package at
// a few sizes, each glyph is the bitmap FreeType renders with the same flags, placed as the
// import promises; and the faces, sizes and files it refuses.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

#include "bmf/bdf_writer.h"
#include "bmf/code_page.h"
#include "bmf/outline_rasteriser.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"

namespace bmf::test {
namespace {

// Renders characters with FreeType directly and holds the glyphs from ReadOutlineFont to them: the
// same box, placement and advance, with coverage reduced to palette levels. The reference face and
// the import get the same bytes and pixel size but are set up separately, so a size changed for
// one must be changed for the other. The remaining tests cover the palette and texts an import
// produces, the effect of hinting, faces made of bitmaps, and the messages of refused input. The
// helper here reports a missing font as a failure and still returns, with an empty vector.
std::vector<std::uint8_t> OutlineFontBytes() {
    std::ifstream file(BMF_TEST_OUTLINE_FONT, std::ios::binary);
    EXPECT_TRUE(file) << BMF_TEST_OUTLINE_FONT << " is missing: install Debian's fonts-dejavu-core";
    return {std::istreambuf_iterator<char>(file), {}};
}

// What FreeType itself renders for a character: width, height, left, top, advance, and
// each pixel's coverage 0..255.
struct TReference {
    // Metrics are in whole pixels, Left from the pen and Top up from the baseline. Coverage is row
    // by row without padding, so its size is Width times Height.
    int Width = 0, Height = 0, Left = 0, Top = 0, Advance = 0;
    std::vector<int> Coverage;
};

// The caller sets the pixel size on the face first. The result is a copy because FreeType reuses
// the glyph slot at the next load.
TReference Render(FT_Face face, char32_t ch, bool mono) {
    EXPECT_EQ(FT_Load_Char(face, ch, FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL)), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // The advance is rounded from 1/64 pixel: 480, or 7.5 pixels, becomes 512 >> 6 = 8.
    TReference reference{static_cast<int>(bitmap.width),
                         static_cast<int>(bitmap.rows),
                         face->glyph->bitmap_left,
                         face->glyph->bitmap_top,
                         static_cast<int>((face->glyph->advance.x + 32) >> 6),
                         {}};
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // A monochrome bit is stretched to 0 or 255, so the caller's level formula serves both
            // modes.
            reference.Coverage.push_back(mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x]);
        }
    }
    return reference;
}

TEST(OutlineImport, GlyphsAreFreeTypesBitmaps) {
    const std::vector<std::uint8_t> bytes = OutlineFontBytes();
    ASSERT_FALSE(bytes.empty());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    for (const int size : {9, 13, 24}) {
        // Two levels are compared with FreeType's monochrome rendering, more levels with its grey
        // one.
        for (const int levels : {2, 4, 16}) {
            TOutlineOptions options;
            options.Size = size;
            options.Levels = levels;
            options.Codes = std::vector<std::uint8_t>{};
            for (int code = 32; code < 256; ++code) options.Codes->push_back(static_cast<std::uint8_t>(code));
            const TFontRead read = ReadOutlineFont(bytes, options);
            ASSERT_TRUE(read.Ok()) << read.Message();
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            for (int code = 32; code < 256; ++code) {
                const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
                // Characters the face lacks are passed over; otherwise FreeType would render its
                // missing-glyph shape as the reference.
                if (FT_Get_Char_Index(face, ch) == 0) continue;
                const TReference want = Render(face, ch, levels == 2);
                const TBmfGlyph& glyph = read.Font.Glyphs[code];
                SCOPED_TRACE("size " + std::to_string(size) + ", levels " + std::to_string(levels) + ", code " +
                             std::to_string(code));
                EXPECT_EQ(glyph.Width, want.Width);
                EXPECT_EQ(glyph.Height, want.Height);
                EXPECT_EQ(glyph.OffsetX, want.Left);
                EXPECT_EQ(glyph.OffsetY, -want.Top);
                EXPECT_EQ(glyph.Advance, want.Advance);
                // Sizes must agree before the loop indexes both arrays with one counter.
                ASSERT_EQ(glyph.Pixels.size(), want.Coverage.size());
                for (std::size_t n = 0; n < want.Coverage.size(); ++n) {
                    // Coverage is rounded to the nearest level. With 4 levels, 42 gives 253 / 255
                    // = 0, 43 gives 256 / 255 = 1 and 128 gives 511 / 255 = 2.
                    ASSERT_EQ(glyph.Pixels[n], (want.Coverage[n] * (levels - 1) + 127) / 255) << "pixel " << n;
                }
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(OutlineImport, LevelsColoursAndInfoText) {
    TOutlineOptions options;
    options.Size = 13;
    options.Levels = 4;
    options.Color = {255, 128, 1};
    // Codes 1 and 2 are asked for because the face has no such characters; the import still
    // succeeds and counts them in one warning.
    options.Codes = std::vector<std::uint8_t>{1, 2, 'A'};
    const TFontRead read = ReadOutlineFont(OutlineFontBytes(), options);
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Four levels are background plus three shades at 1/3, 2/3 and the full colour, each channel
    // rounded: 128 / 3 is 43, and a channel of 1 goes 0, 1, 1.
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{85, 43, 0}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{170, 85, 1}));
    EXPECT_EQ(read.Font.Palette[3], (TPaletteEntry{255, 128, 1}));
    // The count leaves out the background, index 0.
    EXPECT_EQ(read.Font.PaletteCount, 3u);
    EXPECT_EQ(read.Font.InfoText.substr(0, 42), "DejaVu Sans Book 13px. Copyright (c) 2003 ");
    EXPECT_LE(read.Font.InfoText.size(), 255u);
    EXPECT_EQ(read.Warnings, (std::vector<std::string>{"2 codes have no glyph: the face lacks the character"}));
    EXPECT_FALSE(read.Font.Glyphs['A'].IsEmpty());
}

// Hinting changes what FreeType draws, so each mode gives its own glyphs.
TEST(OutlineImport, HintingModesDiffer) {
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const THinting hinting : {THinting::Native, THinting::Auto, THinting::None}) {
        TOutlineOptions options;
        options.Size = 11;
        // Sixteen levels keep small changes in edge coverage visible that two levels could round
        // away.
        options.Levels = 16;
        options.Hinting = hinting;
        options.Codes = std::vector<std::uint8_t>{'g'};
        const TFontRead read = ReadOutlineFont(OutlineFontBytes(), options);
        ASSERT_TRUE(read.Ok()) << read.Message();
        pixels.emplace_back(read.Font.Glyphs['g'].Pixels.begin(), read.Font.Glyphs['g'].Pixels.end());
    }
    // Both hinted modes are compared with the unhinted one, not with each other.
    EXPECT_NE(pixels[0], pixels[2]);
    EXPECT_NE(pixels[1], pixels[2]);
}

// A face of bitmaps only (BDF, which FreeType reads too) has the sizes of its strikes.
TEST(OutlineImport, BitmapStrikesAtTheirSizesOnly) {
    const TBmfFont font =
        Decoded(FontBuilder().ColorCount(2).Color(63, 63, 63).Glyph('A', 0, -7, 4, {"1..1", ".11.", "1..1"}).Bytes());
    // The bitmap-only face is made on the spot by our own BDF writer, so the test needs no
    // installed font.
    const std::string bdf = WriteBdf(font, "strikes").Text;
    const std::vector<std::uint8_t> bytes(bdf.begin(), bdf.end());
    TOutlineOptions options;
    options.Size = 7;
    options.Codes = std::vector<std::uint8_t>{'A'};
    TFontRead read = ReadOutlineFont(bytes, options);
    ASSERT_TRUE(read.Ok()) << read.Message();
    const TBmfGlyph& glyph = read.Font.Glyphs['A'];
    EXPECT_EQ(glyph.Width, 4);
    EXPECT_EQ(glyph.Height, 3);
    EXPECT_EQ(glyph.OffsetY, -7);
    EXPECT_EQ(glyph.Advance, 4);
    EXPECT_EQ(glyph.Pixels, (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1}));
    // The same bytes at another size must be refused, not scaled, and the message names the size
    // the face does have.
    options.Size = 12;
    read = ReadOutlineFont(bytes, options);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Message(), "the face has bitmaps only, at 7 pixels, not at 12 (see --size)");
}

TEST(OutlineImport, RefusesWhatItCannotRender) {
    const std::vector<std::uint8_t> font = OutlineFontBytes();
    const std::string words(400, 'x');
    const std::vector<std::uint8_t> text(words.begin(), words.end());
    // The start of a real font, long enough to look like one but without most of its data.
    const std::vector<std::uint8_t> cut(font.begin(), font.begin() + 2000);
    const struct {
        const char* Name;
        // The table holds references, so the vectors must be named locals that outlive it.
        const std::vector<std::uint8_t>& Bytes;
        int Size;
        int Face;
        std::string Message;
    } cases[] = {
        {"NotAFont", text, 12, 0, "not a font FreeType knows"},
        {"Cut", cut, 12, 0, "not a font FreeType knows"},
        {"NoSuchFace", font, 12, 1, "the file has 1 face, numbered from 0 (see --face)"},
        {"GlyphTooLarge", font, 200, 0, "the glyph of code 77 (U+004D) at 200px: its OffsetY of "},
    };
    for (const auto& c : cases) {
        TOutlineOptions options;
        options.Size = c.Size;
        options.Face = c.Face;
        options.Codes = std::vector<std::uint8_t>{'M'};
        const TFontRead read = ReadOutlineFont(c.Bytes, options);
        ASSERT_FALSE(read.Ok()) << c.Name;
        // Just the start is compared, since the last message goes on past the expected text with
        // the offset. At 200 pixels the top of 'M' lies too far above the baseline for a glyph's
        // OffsetY.
        EXPECT_EQ(read.Message().substr(0, c.Message.size()), c.Message) << c.Name << ": " << read.Message();
    }
}

}  // namespace
}  // namespace bmf::test
