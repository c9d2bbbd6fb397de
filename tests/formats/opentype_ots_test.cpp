// The browsers' font sanitizer (OTS, Debian's opentype-sanitizer) accepts the .ttf files the
// writer makes: one pixel, a font of many colours with its COLR/CPAL layers, every code
// with glyphs of every size, a bitmap strike beside the outlines, and the largest glyphs. Skipped when ots-sanitize is
// missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "bmf/opentype_writer.h"
#include "support/temp_dir.h"

namespace bmf::test {
namespace {

// The shell's exit status is 0 only when it finds the command.
bool HaveOtsSanitize() { return std::system("command -v ots-sanitize >/dev/null 2>&1") == 0; }

// Runs ots-sanitize on the bytes, at most a minute; its exit status.
int Sanitize(const TTempDir& dir, const std::vector<std::uint8_t>& bytes) {
    const std::string in = (dir.Path() / "in.ttf").string(), out = (dir.Path() / "out.ttf").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the sanitizer opens the file.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Zero means that ots-sanitize ended normally with status 0. A rejected font, a crash or a run
    // cut off by timeout all give another value.
    return std::system(("timeout 60 ots-sanitize '" + in + "' '" + out + "' >/dev/null 2>&1").c_str());
}

// A font with every code filled from the seed. A positive side makes all glyphs solid squares of
// that size at offset -128; side 0 makes boxes of 0 to 19 pixels each way, with about a third of
// the pixels empty. Taking the generator's raw numbers with %, not a standard distribution, keeps
// the fonts the same on every standard library.
TBmfFont Font(std::uint32_t seed, int colours, int side) {
    TBmfFont font;
    std::mt19937 random(seed);
    for (int index = 1; index < kPaletteSize; ++index) {
        font.Palette[index] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                               static_cast<std::uint8_t>(random())};
    }
    for (int code = 0; code < kCodeCount; ++code) {
        const int width = side > 0 ? side : static_cast<int>(random() % 20);
        const int height = side > 0 ? side : static_cast<int>(random() % 20);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (std::uint8_t& pixel : pixels) {
            // Index 0 is the background, so ink runs from 1 to colours.
            pixel = side > 0 || random() % 3 != 0 ? static_cast<std::uint8_t>(1 + random() % colours) : 0;
        }
        TBmfGlyph& glyph = font.Glyphs[code];
        glyph.SetBox(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), std::move(pixels));
        // The cast comes before the subtraction because random() is unsigned: 0 - 4 would wrap
        // instead of giving -4. The range is -4 to 4.
        glyph.OffsetX = static_cast<std::int8_t>(side > 0 ? -128 : static_cast<int>(random() % 9) - 4);
        glyph.OffsetY = static_cast<std::int8_t>(side > 0 ? -128 : -static_cast<int>(random() % 20));
        glyph.Advance = static_cast<std::int8_t>(random() % 24);
    }
    return font;
}

TEST(OpenTypeSanitizer, AcceptsWhatTheWriterMakes) {
    if (!HaveOtsSanitize()) GTEST_SKIP() << "ots-sanitize is missing: install Debian's opentype-sanitizer";
    TBmfFont onePixel;
    onePixel.Glyphs['.'].SetBox(1, 1, TGlyphPixels{1});
    struct TCase {
        const char* Name;
        TBmfFont Font;
        TColrMode Colr;
        // Rows that leave this out get no strike.
        bool Strike = false;
    } cases[] = {{"one pixel", onePixel, TColrMode::Auto},
                 {"with a bitmap strike", Font(4, 3, 0), TColrMode::Auto, true},
                 {"one pixel in colour", onePixel, TColrMode::Always},
                 {"one colour", Font(1, 1, 0), TColrMode::Auto},
                 {"many colours", Font(2, 9, 0), TColrMode::Auto},
                 {"largest glyphs", Font(3, 1, 255), TColrMode::Never}};
    const TTempDir dir;
    for (const TCase& c : cases) {
        TOpenTypeOptions options;
        options.Colr = c.Colr;
        options.BitmapStrike = c.Strike;
        const TOpenTypeWrite written = WriteTrueType(c.Font, options);
        // The message is built only on failure, so Error is dereferenced only when it is set.
        ASSERT_TRUE(written.Ok()) << c.Name << ": " << *written.Error;
        EXPECT_EQ(Sanitize(dir, written.Bytes), 0) << c.Name;
    }
}

}  // namespace
}  // namespace bmf::test
