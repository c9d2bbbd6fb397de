/*
 * Tests ExportAngelCode, which turns a font into an AngelCode .fnt text and one RGBA page. A small
 * hand-made font pins the text and a few painted pixels, an empty font pins the smallest page, and
 * 256 glyphs of mixed sizes test the packing. Fonts come from FontBuilder bytes run through
 * Decoded, so the packing and text tests rest on the BMF reader as well. Pixel looks into the
 * page, and Rects reads the boxes back out of the text so that they can be compared with the page
 * and with one another.
 */
#include "bmf/angelcode_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"

namespace bmf {
namespace {

using test::Decoded;
using test::FontBuilder;
using test::TGlyphRecord;

// Rows lie top down without padding, four bytes a pixel, so (2, 3) on a page 16 wide starts at
// byte (3 * 16 + 2) * 4 = 200. There is no bounds check: x and y must lie inside the page.
std::array<int, 4> Pixel(const TAngelCodeExport& page, int x, int y) {
    const std::uint8_t* p = &page.PageRgba[(static_cast<std::size_t>(y) * page.PageWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// base is the highest reach above the pen line (A: 3), lineHeight the lowest reach below
// the line's top (g: 2 below the pen line), the glyphs without pixels get no place.
TEST(ExportAngelCode, WritesTheFntAndPaintsThePage) {
    // The extra advance of 1 is added to each xadvance, so 'A' with advance 3 gets 4. Code 0x81
    // has offsets but neither box nor advance and gets no char line, hence five chars from six
    // glyphs; 'w' has a width without rows and is kept.
    const TBmfFont font = Decoded(FontBuilder()
                                      .ExtraAdvance(1)
                                      .Color(63, 0, 0)
                                      .Color(0, 63, 0)
                                      .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 2, {}})
                                      .Glyph('A', 0, -3, 3, {"12", "21", "1."})
                                      .Glyph('g', 0, -1, 2, {"1", "2", "1"})
                                      .Glyph(TGlyphRecord{'w', 5, 0, 0, 0, 6, {}})
                                      .Glyph(0x80, -1, 0, 8, {"1.......1"})
                                      .Glyph(TGlyphRecord{0x81, 0, 0, 4, 4, 0, {}})
                                      .Bytes());
    const TAngelCodeExport page = ExportAngelCode(font, "Tiny \"font\"\t!", "tiny_0.png", false);
    // yoffset is base plus the glyph's own y offset: 3 - 3 = 0 for 'A', 3 - 1 = 2 for 'g'. Boxes
    // start at 1 and leave one free column: 'A' takes 1 and 2, 'g' stands at 4, the euro sign at 6
    // to 14, and the spare column 15 makes the width 16. In the face name double quotes become
    // single ones and the tab a space.
    EXPECT_EQ(page.Fnt,
              "info face=\"Tiny 'font' !\" size=5 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
              "padding=0,0,0,0 spacing=1,1 outline=0\n"
              "common lineHeight=5 base=3 scaleW=16 scaleH=8 pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 "
              "blueChnl=0\n"
              "page id=0 file=\"tiny_0.png\"\n"
              "chars count=5\n"
              "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=3 xadvance=3 page=0 chnl=15\n"
              "char id=65 x=1 y=1 width=2 height=3 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
              "char id=103 x=4 y=1 width=1 height=3 xoffset=0 yoffset=2 xadvance=3 page=0 chnl=15\n"
              "char id=119 x=0 y=0 width=0 height=0 xoffset=0 yoffset=3 xadvance=7 page=0 chnl=15\n"
              "char id=8364 x=6 y=1 width=9 height=1 xoffset=-1 yoffset=3 xadvance=9 page=0 chnl=15\n"
              "kernings count=0\n");
    ASSERT_EQ(page.PageRgba.size(), 16u * 8u * 4u);
    // A 6-bit channel becomes value * 4 + 3, so the colour (63, 0, 0) is painted as 255, 3, 3.
    EXPECT_EQ(Pixel(page, 1, 1), (std::array<int, 4>{255, 3, 3, 255}));
    EXPECT_EQ(Pixel(page, 2, 1), (std::array<int, 4>{3, 255, 3, 255}));
    EXPECT_EQ(Pixel(page, 2, 3), (std::array<int, 4>{0, 0, 0, 0}));  // index 0 inside the box
    EXPECT_EQ(Pixel(page, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));  // outside every box

    // The opaque flag changes index 0 only inside a glyph's box, from transparent to solid black;
    // the page between the boxes stays transparent.
    const TAngelCodeExport opaque = ExportAngelCode(font, "", "tiny_0.png", true);
    EXPECT_EQ(Pixel(opaque, 2, 3), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(opaque, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
}

// Without glyphs the page still has a side of 1 rather than 0, and the text is still written, with
// a char count of zero.
TEST(ExportAngelCode, FontWithoutPixelsGetsAOnePixelPage) {
    const TAngelCodeExport page = ExportAngelCode(TBmfFont{}, "", "x_0.png", false);
    EXPECT_EQ(page.PageWidth, 1);
    EXPECT_EQ(page.PageHeight, 1);
    EXPECT_NE(page.Fnt.find("common lineHeight=0 base=0 scaleW=1 scaleH=1 "), std::string::npos);
    EXPECT_NE(page.Fnt.find("chars count=0\n"), std::string::npos);
}

struct TRect {
    int X, Y, Width, Height;
};

// Reads the x, y, width and height of each char line.
std::vector<TRect> Rects(const std::string& fnt) {
    std::vector<TRect> rects;
    std::istringstream lines(fnt);
    for (std::string line; std::getline(lines, line);) {
        // The blank after "char" keeps out the "chars count" line. Lines with quoted values must
        // not get through either, as std::stoi throws on them.
        if (line.rfind("char ", 0) != 0) continue;
        TRect rect{};
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const std::size_t equals = word.find('=');
            const std::string key = word.substr(0, equals);
            // The leading word "char" has no equals sign; it then counts as a key with the value
            // 0, which matches none of the four names.
            const int value = equals == std::string::npos ? 0 : std::stoi(word.substr(equals + 1));
            if (key == "x") rect.X = value;
            if (key == "y") rect.Y = value;
            if (key == "width") rect.Width = value;
            if (key == "height") rect.Height = value;
        }
        // Glyphs without pixels all stand at 0, 0 and would look like overlaps, so they are left
        // out.
        if (rect.Width > 0 && rect.Height > 0) rects.push_back(rect);
    }
    return rects;
}

// 256 glyphs of assorted sizes: each inside the page with a pixel to spare, none within a
// pixel of another, the sides powers of two, the page no larger than twice what they need.
TEST(ExportAngelCode, PacksWithoutOverlapIntoAPowerOfTwoPage) {
    FontBuilder builder;
    long area = 0;
    for (int code = 0; code < 256; ++code) {
        // The product is taken before the remainder, so widths run from 1 to 40 and heights from 1
        // to 30: code 6 gives 1 + 42 % 40 = 3 by 1 + 78 % 30 = 19.
        const auto width = static_cast<std::uint8_t>(1 + code * 7 % 40);
        const auto height = static_cast<std::uint8_t>(1 + code * 13 % 30);
        builder.Glyph(TGlyphRecord{static_cast<std::uint8_t>(code), width, height, 0, 0, 1,
                                   std::vector<std::uint8_t>(std::size_t{width} * height, 1)});
        // Counts one gap column and one gap row with each glyph. The page may cover at most four
        // times this sum.
        area += (width + 1L) * (height + 1L);
    }
    const TAngelCodeExport page = ExportAngelCode(Decoded(builder.Bytes()), "", "p_0.png", false);
    // A power of two has a single bit set, which side & (side - 1) clears: 16 & 15 is 0, while 12
    // & 11 leaves 8.
    const auto powerOfTwo = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(page.PageWidth) && powerOfTwo(page.PageHeight));
    EXPECT_LE(static_cast<long>(page.PageWidth) * page.PageHeight, 4 * area);
    const std::vector<TRect> rects = Rects(page.Fnt);
    ASSERT_EQ(rects.size(), 256u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const TRect& a = rects[i];
        EXPECT_TRUE(a.X >= 1 && a.Y >= 1 && a.X + a.Width + 1 <= page.PageWidth &&
                    a.Y + a.Height + 1 <= page.PageHeight)
            << "glyph " << i;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const TRect& b = rects[j];
            // One clear direction is enough. The + 1 asks for a free pixel between the boxes: one
            // at x 1 with width 2 allows the next from x 4 on.
            const bool apart = a.X + a.Width + 1 <= b.X || b.X + b.Width + 1 <= a.X || a.Y + a.Height + 1 <= b.Y ||
                               b.Y + b.Height + 1 <= a.Y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j;
        }
        // All pixels of these glyphs are set, so solid opposite corners show that the picture was
        // painted where the text says it is.
        EXPECT_EQ(Pixel(page, a.X, a.Y)[3], 255);
        EXPECT_EQ(Pixel(page, a.X + a.Width - 1, a.Y + a.Height - 1)[3], 255);
    }
}

}  // namespace
}  // namespace bmf
