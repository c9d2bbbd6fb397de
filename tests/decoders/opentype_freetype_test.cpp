// The OpenType export read back by FreeType: every glyph of the .ttf drawn at P px and 3P px
// in monochrome is the font's ink pixel for pixel, in its colours when COLR is drawn; the
// .otb's strike is the ink exactly. For real fonts (a TrueType font and X11 bitmap fonts
// imported through FreeType) and for random fonts.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <random>

#include "bmf/code_page.h"
#include "bmf/font_guides.h"
#include "bmf/opentype_writer.h"
#include "bmf/outline_rasteriser.h"

namespace bmf::test {
namespace {

// Exports a font, opens the bytes with FreeType and checks that what it draws is the glyphs' ink.
// Difference is the shared core: it compares one code at one scale, and its caller must have set
// the matching pixel size on the face. One helper runs it over the outlines at two sizes, another
// over the bitmap strike, and the grey test calls it directly with expected levels. This class
// owns the FreeType library and face, but not the font bytes: FreeType keeps reading them, so the
// vector must outlive the object. Fonts come from installed files and from seeded random glyphs.
class TFreeTypeFace {
public:
    // A constructor can't use gtest's ASSERT macros, so a failure shows as a null Face(), which
    // callers assert on before use.
    explicit TFreeTypeFace(const std::vector<std::uint8_t>& bytes) {
        if (FT_Init_FreeType(&Library_) != 0) return;
        if (FT_New_Memory_Face(Library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &Face_) != 0) {
            Face_ = nullptr;
        }
    }
    // The face is released before the library that owns it; either may be null after a failed
    // constructor.
    ~TFreeTypeFace() {
        if (Face_ != nullptr) FT_Done_Face(Face_);
        if (Library_ != nullptr) FT_Done_FreeType(Library_);
    }
    FT_Face Face() const { return Face_; }

private:
    FT_Library Library_ = nullptr;
    FT_Face Face_ = nullptr;
};

// The first difference between what FreeType drew for `code` at `scale` x P and the
// glyph's ink (or the pixels of its colour with `colour`), or nothing when they agree.
std::optional<std::string> Difference(FT_Face face, const TBmfFont& font, int code, int baseline, int scale,
                                      bool colour, const std::array<int, kPaletteSize>* greys = nullptr) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
    // The monochrome target makes FreeType decide ink or no ink for each pixel, so an outline
    // gives no grey edges to compare.
    const FT_Int32 flags = FT_LOAD_RENDER | (colour ? FT_LOAD_COLOR : FT_LOAD_TARGET_MONO);
    if (FT_Load_Char(face, ch, flags) != 0) return "FreeType cannot load it";
    const FT_GlyphSlot slot = face->glyph;
    // A negative sum counts as no advance: 2 with an extra of -5 gives 0. At scale 3 an advance of
    // 9 must come back as 27 pixels, or 1728 in FreeType's 1/64 units.
    const int advance = std::max(0, glyph.Advance + font.ExtraAdvance) * scale;
    if (slot->advance.x != advance * 64) return "advance " + std::to_string(slot->advance.x) + "/64";
    const FT_Bitmap& bitmap = slot->bitmap;
    // Every pixel FreeType drew lies on the ink's grid, and every ink pixel was drawn.
    std::size_t drawn = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Zero means not drawn. A coloured pixel is packed with red in the low byte and the
            // top byte set to 0xFF, so black ink still differs from an empty pixel. FreeType
            // stores the bytes as blue, green, red, alpha.
            std::uint32_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (row[x / 8] >> (7 - x % 8)) & 1;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
                value = row[4 * x + 3] == 0 ? 0 : 0xFF000000u | row[4 * x + 2] | row[4 * x + 1] << 8 | row[4 * x] << 16;
            else
                value = row[x];
            if (value == 0) continue;
            const int fontX = slot->bitmap_left + static_cast<int>(x);
            // The top bitmap row lies just under bitmap_top, hence the -1: with a top of 12, row 0
            // is at height 11.
            const int fontY = slot->bitmap_top - static_cast<int>(y) - 1;  // y up from the baseline
            // Division rounds toward zero in C++, so negative positions are shifted first to round
            // down. At scale 3, -1 and -3 both give column -1 and -4 gives -2; a plain -1 / 3
            // would fall into column 0. Subtracting OffsetX turns the pen-relative column into one
            // of the glyph's box.
            const int column = (fontX >= 0 ? fontX : fontX - scale + 1) / scale - glyph.OffsetX;
            // The same rounding down, now counting rows downward. At scale 3, height 0 gives row
            // -1, just above the baseline, and height -1 gives row 0, just below it.
            const int rowBelowBaseline = (-fontY - 1 >= 0 ? -fontY - 1 : -fontY - scale) / scale;
            // With the baseline at 12, the row just above it (-1) and an OffsetY of 4, this is box
            // row 12 - 1 - 4 = 7.
            const int boxRow = baseline + rowBelowBaseline - glyph.OffsetY;
            const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
            // Contains comes first, so Pixel is not asked for a place outside the box.
            if (!glyph.Contains(column, boxRow) || glyph.Pixel(column, boxRow) == 0) return "extra pixel" + where;
            if (colour) {
                // The comparison relies on PaletteColor packing its channels as value does above,
                // red lowest.
                const std::uint32_t want = 0xFF000000u | font.PaletteColor(glyph.Pixel(column, boxRow));
                if (value != want) return "colour " + std::to_string(value) + where;
            } else if (greys != nullptr) {
                if (static_cast<int>(value) != (*greys)[glyph.Pixel(column, boxRow)]) {
                    return "grey " + std::to_string(value) + where;
                }
            } else if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && value != 255) {
                return "grey pixel" + where;
            }
            ++drawn;
        }
    }
    std::size_t ink = 0;
    for (std::uint8_t pixel : glyph.Pixels) ink += pixel != 0;
    // Each drawn pixel was found to lie on ink, so equal counts prove that no ink is missing. An
    // ink pixel becomes a square of scale by scale: 5 of them at scale 3 need 45.
    if (drawn != ink * scale * scale) return std::to_string(drawn) + " pixels drawn for " + std::to_string(ink);
    return std::nullopt;
}

// Index 0 is background, so a box filled with it counts as empty, as does a glyph with no box.
bool HasInk(const TBmfGlyph& glyph) {
    return std::any_of(glyph.Pixels.begin(), glyph.Pixels.end(), [](std::uint8_t p) { return p != 0; });
}

// Every glyph of the .ttf at P and 3P, monochrome; with COLR, in colour at P too.
void ExpectTrueTypeDrawsInk(const TBmfFont& font, TColrMode colr = TColrMode::Auto) {
    TOpenTypeOptions options;
    options.Colr = colr;
    const TOpenTypeWrite written = WriteTrueType(font, options);
    ASSERT_TRUE(written.Ok()) << *written.Error;
    TFreeTypeFace face(written.Bytes);
    ASSERT_NE(face.Face(), nullptr);
    const int baseline = DefaultBaseline(font);
    const bool colour = FT_HAS_COLOR(face.Face());
    std::array<bool, kPaletteSize> used{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        for (std::uint8_t pixel : glyph.Pixels) used[pixel] = true;
    }
    // Index 0 is left out. Colours are counted by index, not by value: a font using 1 and 3 counts
    // two, and Auto must then write colour; a font using one index must stay plain.
    const bool colours = std::count(used.begin() + 1, used.end(), true) > 1;
    EXPECT_EQ(colour, colr == TColrMode::Always || (colr == TColrMode::Auto && colours));
    // The second size shows that the outlines scale, and don't just happen to fit the pixel grid
    // at P.
    for (const int scale : {1, 3}) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(face.Face(), 0, static_cast<FT_UInt>(written.PixelSize * scale)), 0);
        for (int code = 0; code < kCodeCount; ++code) {
            const TBmfGlyph& glyph = font.Glyphs[code];
            // A code from 0x80 to 0x9F that decodes to itself stands for a control character, not
            // a printable one, and is passed over.
            if (!HasInk(glyph) || (code >= 0x80 && code <= 0x9F &&
                                   DecodeCodePageByte(static_cast<std::uint8_t>(code)) == char32_t(code))) {
                continue;
            }
            // Monochrome is checked even for a colour font, since a program that ignores colour
            // draws the base outline, which must hold the whole ink. The second pass is in colour
            // at P if the face has it; otherwise it repeats the first.
            for (const bool inColour : {false, colour && scale == 1}) {
                const auto problem = Difference(face.Face(), font, code, baseline, scale, inColour);
                ASSERT_FALSE(problem) << "code " << code << " at " << scale << "P" << (inColour ? " in colour" : "")
                                      << ": " << *problem;
            }
        }
    }
}

std::vector<std::uint8_t> FileBytes(const char* path) {
    // A file that can't be opened gives an empty vector, which the caller takes as missing.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The .otb (or, with `outlines`, a .ttf with --bitmap-strike) at P: each glyph drawn from
// the strike is its ink.
void ExpectStrikeIsTheInk(const TBmfFont& font, bool outlines) {
    TOpenTypeOptions options;
    options.BitmapStrike = true;
    // The .otb writer gets default options; BitmapStrike matters just for the .ttf, which then
    // carries both outlines and a strike.
    const TOpenTypeWrite written = outlines ? WriteTrueType(font, options) : WriteOpenTypeBitmap(font, {});
    ASSERT_TRUE(written.Ok()) << *written.Error;
    TFreeTypeFace face(written.Bytes);
    ASSERT_NE(face.Face(), nullptr);
    EXPECT_EQ(FT_IS_SCALABLE(face.Face()), outlines);
    ASSERT_EQ(face.Face()->num_fixed_sizes, 1);
    EXPECT_EQ(face.Face()->available_sizes[0].y_ppem, written.PixelSize * 64);
    // A face without outlines accepts only a size one of its strikes has, so this also checks the
    // strike's declared size.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.Face(), 0, static_cast<FT_UInt>(written.PixelSize)), 0);
    const int baseline = DefaultBaseline(font);
    for (int code = 32; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // A glyph without ink but with an advance, such as a space, is still compared: nothing may
        // be drawn and the advance must match.
        if (!HasInk(glyph) && glyph.Advance == 0) continue;
        if (code >= 0x80 && code <= 0x9F && DecodeCodePageByte(static_cast<std::uint8_t>(code)) == char32_t(code)) {
            continue;
        }
        const auto problem = Difference(face.Face(), font, code, baseline, 1, false);
        ASSERT_FALSE(problem) << "code " << code << ": " << *problem;
        EXPECT_EQ(face.Face()->glyph->format, FT_GLYPH_FORMAT_BITMAP) << "drawn from the strike";
    }
}

// Real fonts: a TrueType font imported at 16 px, and X11 bitmap fonts (PCF, a cell font
// and a proportional one) imported at their strikes' size, all through FreeType.
TEST(OpenTypeExport, RealFontsDrawPixelForPixel) {
    const struct {
        const char* Path;
        int Size;
    } fonts[] = {{BMF_TEST_OUTLINE_FONT, 16},
                 {"/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz", 16},
                 {"/usr/share/fonts/X11/75dpi/charR12.pcf.gz", 12}};
    for (const auto& real : fonts) {
        SCOPED_TRACE(real.Path);
        const std::vector<std::uint8_t> bytes = FileBytes(real.Path);
        if (bytes.empty()) {
            // A missing font fails the test, but the loop goes on so that the others are still
            // checked.
            ADD_FAILURE() << real.Path << " is missing: install the Debian packages scripts/setup.sh names";
            continue;
        }
        TOutlineOptions options;
        options.Size = real.Size;
        // Two levels leave background and one ink index, so the import has no shades and Auto
        // writes no colour.
        options.Levels = 2;
        options.Codes = std::vector<std::uint8_t>{};
        // The counter is an int because an eight-bit one would wrap at 255 and never end the loop.
        for (int code = 32; code < 256; ++code) options.Codes->push_back(static_cast<std::uint8_t>(code));
        const TFontRead read = ReadOutlineFont(bytes, options);
        ASSERT_TRUE(read.Ok()) << read.Message();
        ExpectTrueTypeDrawsInk(read.Font);
        ExpectStrikeIsTheInk(read.Font, false);
    }
}

TBmfFont RandomFont(std::mt19937& random, int colours) {
    TBmfFont font;
    for (int index = 1; index <= colours; ++index) {
        font.Palette[index] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                               static_cast<std::uint8_t>(random())};
    }
    auto uniform = [&](int least, int most) { return std::uniform_int_distribution<int>(least, most)(random); };
    for (int n = 0; n < 24; ++n) {
        // Draws may hit the same code twice and the later one replaces the earlier, so 24 is the
        // most, not the exact number. Sizes start at 0 to include empty boxes.
        TBmfGlyph& glyph = font.Glyphs[uniform(33, 255)];
        const int width = uniform(0, 14), height = uniform(0, 14);
        // A density of 1 inks about one pixel in ten, 9 about nine in ten, so both sparse and
        // nearly solid shapes occur.
        const int density = uniform(1, 9);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (std::uint8_t& pixel : pixels)
            pixel = uniform(0, 9) < density ? static_cast<std::uint8_t>(uniform(1, colours)) : 0;
        glyph.SetBox(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), std::move(pixels));
        glyph.OffsetX = static_cast<std::int8_t>(uniform(-4, 4));
        glyph.OffsetY = static_cast<std::int8_t>(uniform(-6, 6));
        glyph.Advance = static_cast<std::int8_t>(uniform(0, 16));
    }
    font.Glyphs['A'].SetBox(1, 1, TGlyphPixels{1});  // never a font without ink
    return font;
}

TEST(OpenTypeExport, RandomFontsDrawTheirInk) {
    // The fixed seed gives the same fonts on each run with one standard library; the
    // distribution's algorithm may differ in another.
    std::mt19937 random(20261231);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every third round has one colour, so the automatic choice is tested both without colour
        // and, in the other rounds, with it.
        const TBmfFont font = RandomFont(random, round % 3 == 0 ? 1 : 5);
        ExpectTrueTypeDrawsInk(font);
        // An ASSERT inside the helper leaves just the helper, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

// A font of shades of one colour, as a grey-level import makes: an 8-bit strike of greys.
TEST(OpenTypeExport, ShadesMakeAGreyStrike) {
    std::mt19937 random(11);
    TBmfFont font = RandomFont(random, 4);
    std::array<int, kPaletteSize> greys{};
    for (int k = 1; k <= 4; ++k) {
        font.Palette[k] = {static_cast<std::uint8_t>(60 * k), static_cast<std::uint8_t>(30 * k),
                           static_cast<std::uint8_t>(10 * k)};
        // The brightest shade has red 240 and maps to 255, the others in proportion, rounded: k =
        // 1 gives 15420 / 240 = 64, then 128, 191 and 255.
        greys[k] = (255 * 60 * k + 120) / 240;
    }
    const TOpenTypeWrite written = WriteOpenTypeBitmap(font, {});
    ASSERT_TRUE(written.Ok()) << *written.Error;
    TFreeTypeFace face(written.Bytes);
    ASSERT_NE(face.Face(), nullptr);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.Face(), 0, static_cast<FT_UInt>(written.PixelSize)), 0);
    for (int code = 33; code < kCodeCount; ++code) {
        if (!HasInk(font.Glyphs[code])) continue;
        if (code >= 0x80 && code <= 0x9F && DecodeCodePageByte(static_cast<std::uint8_t>(code)) == char32_t(code)) {
            continue;
        }
        const auto problem = Difference(face.Face(), font, code, DefaultBaseline(font), 1, false, &greys);
        ASSERT_FALSE(problem) << "code " << code << ": " << *problem;
        EXPECT_EQ(face.Face()->glyph->bitmap.pixel_mode, FT_PIXEL_MODE_GRAY);
    }
}

TEST(OpenTypeExport, BitmapStrikeIsTheInk) {
    std::mt19937 random(7);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TBmfFont font = RandomFont(random, 3);
        font.Glyphs[' '].Advance = 4;  // a space: no ink, an advance
        // Even rounds write the .otb, odd ones a .ttf with a strike beside its outlines.
        ExpectStrikeIsTheInk(font, round % 2 == 1);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace bmf::test
