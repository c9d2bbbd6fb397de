// AngelCode .fnt text with its pages: what a char line becomes, how page colours become
// indices, the round trip of the export, and the files that are refused.
#include "bmf/angelcode_reader.h"

#include <gtest/gtest.h>

#include <map>

#include "bmf/angelcode_writer.h"
#include "bmf/bmf_writer.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/sheet_art.h"

namespace bmf::test {
namespace {

// Pages by file name; any other name is missing.
TPageSource Pages(std::map<std::string, TImage> pages) {
    // The map is moved into the closure, so the returned source owns its pictures and can outlive
    // the argument it was made from.
    return [pages = std::move(pages)](const std::string& file) {
        const auto found = pages.find(file);
        // This text comes back inside the reader's message, after the page's id and name; the
        // PageMissing row depends on the exact wording.
        if (found == pages.end()) return TPageLoad{std::nullopt, "cannot open: no such file or directory"};
        return TPageLoad{found->second, {}};
    };
}

const std::string kHead =
    "info face=\"Pix\u00e9l\" size=8\ncommon lineHeight=8 base=6 scaleW=4 scaleH=3 pages=1\n"
    "page id=0 file=\"p.png\"\nchars count=2\n";

TEST(AngelCodeRead, CharLinesBecomeGlyphs) {
    const TFontRead read = ReadAngelCode(kHead +
                                             "char id=65 x=1 y=0 width=2 height=3 xoffset=-1 yoffset=4 "
                                             "xadvance=3 page=0 chnl=15\r\n"
                                             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=2\n"
                                             "char id=8364 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"
                                             "kernings count=1\nkerning first=65 second=65 amount=-1\n",
                                         Pages({{"p.png", RgbaArt({"rt#t", "tr#t", "ttrt"})}}));
    ASSERT_TRUE(read.Ok()) << read.Message();
    const TBmfGlyph& a = read.Font.Glyphs['A'];
    EXPECT_EQ(a.Width, 2);
    EXPECT_EQ(a.Height, 3);
    EXPECT_EQ(a.OffsetX, -1);
    // BMF offsets count from the baseline, while yoffset counts from the top of the line, so the
    // base is subtracted: 4 - 6 = -2.
    EXPECT_EQ(a.OffsetY, 4 - 6);
    EXPECT_EQ(a.Advance, 3);
    // Only transparent pixels are 0; colours numbered as they first appear.
    EXPECT_EQ(a.Pixels, (std::vector<std::uint8_t>{0, 1, 2, 1, 0, 2}));
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{255, 255, 255}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(read.Font.Glyphs[' '].Advance, 2);
    EXPECT_EQ(read.Font.Glyphs[0x80].Pixels, (std::vector<std::uint8_t>{2}));  // U+20AC is code 0x80
    // The two UTF-8 bytes of the accented letter become the single code page byte 0xE9.
    EXPECT_EQ(read.Font.InfoText, "Pix\xE9l");
    EXPECT_EQ(read.Warnings, (std::vector<std::string>{"1 kerning pair is ignored: BMF has no kerning"}));
}

TEST(AngelCodeRead, IdsWithoutACodeAreCountedInOneWarning) {
    const TFontRead read = ReadAngelCode(kHead +
                                             "char id=20013 xadvance=1\nchar id=66 xadvance=1\n"
                                             "char id=66 xadvance=2\nchar id=-1 xadvance=1\n",
                                         Pages({}));
    // These chars have no width or height, so the read succeeds although the source holds no page
    // at all.
    ASSERT_TRUE(read.Ok()) << read.Message();
    // The first char to claim a code keeps it; the later line with an advance of 2 is dropped.
    EXPECT_EQ(read.Font.Glyphs['B'].Advance, 1);
    // The three are 20013, the second 66 and -1.
    EXPECT_EQ(read.Warnings, (std::vector<std::string>{"3 chars are left out: an id the code page has no code for, "
                                                       "or a code an earlier char took"}));
}

// An indexed page keeps its indices, its transparent entry (2) swapped with 0.
TEST(AngelCodeRead, IndexedPageKeepsItsIndices) {
    const TFontRead read =
        ReadAngelCode(kHead + "char id=65 x=0 y=0 width=4 height=1 xadvance=4\n",
                      Pages({{"p.png", IndexedArt({"0123"}, {{9, 9, 9}, {255, 0, 0}, {0, 0, 0, 0}, {0, 0, 255}})}}));
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Entry 2 is the transparent one, so 0 and 2 trade places: 0,1,2,3 becomes 2,1,0,3. The colour
    // 9,9,9 moves from entry 0 to entry 2 along with its pixels.
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, (std::vector<std::uint8_t>{2, 1, 0, 3}));
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{9, 9, 9}));
    EXPECT_EQ(read.Font.Palette[3], (TPaletteEntry{0, 0, 255}));
    // Colours sit at 1 to 3 and index 0 is the transparent one, so the count is 3 rather than 4.
    EXPECT_EQ(read.Font.PaletteCount, 3u);
}

// What the export writes reads back to the same boxes, offsets, advances and colours.
TEST(AngelCodeRead, TheExportReadsBack) {
    const TBmfFont font = Decoded(FontBuilder()
                                      .ColorCount(4)
                                      .ExtraAdvance(1)
                                      .Color(63, 0, 0)
                                      .Color(0, 63, 0)
                                      .Color(10, 20, 30)
                                      .Glyph(' ', 0, 0, 2, {})
                                      .Glyph('A', 0, -3, 3, {"12", "21", "3."})
                                      .Glyph('g', 1, -1, 2, {"1", "2", "1"})
                                      .Glyph(0x80, -1, 0, 8, {"1.......1"})
                                      .Bytes());
    // The page name given here is written into the .fnt text, so it must equal the key handed to
    // Pages below or the read finds no picture.
    const TAngelCodeExport exported = ExportAngelCode(font, "Tiny", "t_0.png", false);
    // The exported RGBA pixels go straight into an image, so no picture file is encoded or decoded
    // in this round trip.
    TImage page;
    page.Width = exported.PageWidth;
    page.Height = exported.PageHeight;
    page.Pixels = exported.PageRgba;
    const TFontRead read = ReadAngelCode(exported.Fnt, Pages({{"t_0.png", page}}));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_TRUE(read.Warnings.empty());
    EXPECT_EQ(read.Font.InfoText, "Tiny");
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& want = font.Glyphs[code];
        const TBmfGlyph& got = read.Font.Glyphs[code];
        // A code the export leaves out must also stay unwritten after reading, otherwise the
        // reader has invented a glyph.
        if (!IsWrittenGlyph(want)) {
            EXPECT_FALSE(IsWrittenGlyph(got)) << "code " << code;
            continue;
        }
        EXPECT_EQ(got.Width, want.Width) << "code " << code;
        EXPECT_EQ(got.Height, want.Height) << "code " << code;
        EXPECT_EQ(got.OffsetX, want.OffsetX) << "code " << code;
        EXPECT_EQ(got.OffsetY, want.OffsetY) << "code " << code;
        // The format has no font-wide extra advance, so the export adds it to each char. With
        // ExtraAdvance 1, an Advance of 3 reads back as 4.
        EXPECT_EQ(got.Advance, want.Advance + font.ExtraAdvance) << "code " << code;
        // Stops the test on a mismatch, because the loop below indexes both vectors by the size of
        // one.
        ASSERT_EQ(got.Pixels.size(), want.Pixels.size()) << "code " << code;
        for (std::size_t n = 0; n < got.Pixels.size(); ++n) {
            // The reader may number colours differently from the original font, so indices are not
            // compared directly. What must survive is which pixels are 0 and, for the others, the
            // colour the index leads to.
            EXPECT_EQ(got.Pixels[n] == 0, want.Pixels[n] == 0) << "code " << code << " pixel " << n;
            if (want.Pixels[n] != 0) {
                EXPECT_EQ(read.Font.Palette[got.Pixels[n]], font.Palette[want.Pixels[n]]) << "code " << code;
            }
        }
    }
}

struct TFntErrorCase {
    const char* Name;
    // A std::string rather than a C string, since some rows contain NUL bytes.
    std::string Text;
    std::string Message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const TFntErrorCase& row, std::ostream* out) { *out << row.Name; }

// A leading number in a message is the line of the text: 5 for the line after kHead, 2 where a row
// supplies its own single line before. Faults of a page itself start with the page instead. Texts
// with NUL bytes pass their length, 9 and 54, because a plain literal would be cut at the first
// NUL. Numeric rows sit just past a limit, such as 128 against 127, or far beyond it. In
// OutsideThePage, x=3 plus width 2 reaches 5 on a page 4 wide.
const TFntErrorCase kFntErrorCases[] = {
    {"Xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<font>\n",
     "this is an XML .fnt; only the text variant is read (BMFont writes it with the file format \"Text\")"},
    {"Binary", std::string("BMF\x03\x01\x0e\x00\x00\x00", 9),
     "this is a binary .fnt; only the text variant is read (BMFont writes it with the file format \"Text\")"},
    {"NoCommon", "info face=\"x\"\nchar id=65 xadvance=1\n",
     "there is no common line, which gives the baseline (base)"},
    {"NotKeyValue", kHead + "char id=65 width\n", "5: 'width' is not key=value"},
    {"OpenQuote", "info face=\"x\n", "1: the value of face has no closing quote"},
    {"NotANumber", kHead + "char id=65 x=one\n", "5: x='one' is not a whole number"},
    {"NoId", kHead + "char x=1\n", "5: char has no id"},
    {"PageNotNamed", kHead + "char id=65 width=1 height=1 page=1\n",
     "5: char id=65 is on page 1, which no page line names"},
    {"PageMissing", "common base=1\npage id=0 file=\"gone.png\"\nchar id=65 width=1 height=1\n",
     "page 0 ('gone.png'): cannot open: no such file or directory"},
    {"OutsideThePage", kHead + "char id=65 x=3 y=0 width=2 height=1\n",
     "5: char id=65: its rectangle 3,0 2x1 lies outside page 0 ('p.png'), which is 4x3"},
    {"PackedChannel", kHead + "char id=65 width=1 height=1 chnl=4\n",
     "5: char id=65 is packed in one channel (chnl=4); only glyphs in all four (chnl=15) are read"},
    {"AdvanceTooLarge", kHead + "char id=65 xadvance=128\n",
     "5: char id=65: its Advance of 128 is outside BMF's -128..127"},
    {"BaseFarOff", "common base=-999999999\nchar id=65 yoffset=0 xadvance=1\n",
     "2: char id=65: yoffset=0 with base=-999999999 gives an OffsetY of 999999999, outside BMF's -128..127"},
    {"WidthFarOff", kHead + "char id=65 width=999999999 xadvance=1\n",
     "5: char id=65: the glyph is 999999999x0, larger than the 255x255 of a BMF glyph"},
    {"NulInPageName", std::string("common base=1\npage id=0 file=\"p.png\0../../etc/shadow\"\n", 54),
     "2: page 0 ('p.png\\x00../../etc/shadow'): a page's name cannot hold a control character"},
    {"EscapeInPageName", "common base=1\npage id=0 file=\"\x1b[31mp.png\"\n",
     "2: page 0 ('\\x1b[31mp.png'): a page's name cannot hold a control character"},
    {"HalfAlpha", kHead + "char id=65 x=0 y=0 width=2 height=1\n",
     "page 0 ('p.png'): the pixel at 1,0 has alpha 128, neither transparent nor opaque; --alpha-threshold N makes "
     "alpha N and more opaque"},
};

class AngelCodeReadError : public testing::TestWithParam<TFntErrorCase> {};

TEST_P(AngelCodeReadError, SaysWhereAndWhy) {
    // All rows share this 4x3 page. Its only half-transparent pixel is at 1,0, which HalfAlpha
    // reports.
    const TFontRead read = ReadAngelCode(GetParam().Text, Pages({{"p.png", RgbaArt({"#ht#", "....", "...."})}}));
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Message(), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Fnt, AngelCodeReadError, testing::ValuesIn(kFntErrorCases), TCaseName());

// However many page ids name one file, the source is asked for it once, and the glyphs of
// every id come from that one picture.
TEST(AngelCodeRead, APageFileNamedByManyIdsIsLoadedOnce) {
    std::string text = "common base=1\n";
    for (int id = 0; id < 16; ++id) {
        text += "page id=" + std::to_string(id) + " file=\"p.png\"\n";
        // Ids 0 to 15 become 'A' to 'P', and x cycles through the four columns of the page. 'A'
        // and 'E' therefore share column 0, 'B' takes column 1, and 'D' and 'P' share column 3.
        text += "char id=" + std::to_string(65 + id) + " x=" + std::to_string(id % 4) +
                " width=1 height=1 page=" + std::to_string(id) + "\n";
    }
    // A second file shows that loads are counted per name, not once for the whole read.
    text += "page id=16 file=\"q.png\"\nchar id=97 width=1 height=1 page=16\n";
    std::map<std::string, int> asked;
    const TPageSource pages = [&](const std::string& file) {
        ++asked[file];
        return TPageLoad{RgbaArt({file == "p.png" ? "#rgb" : "b"}), {}};
    };
    const TFontRead read = ReadAngelCode(text, pages);
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Comparing the whole map also proves that no other name was asked for.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"p.png", 1}, {"q.png", 1}}));
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, read.Font.Glyphs['E'].Pixels);
    EXPECT_NE(read.Font.Glyphs['A'].Pixels, read.Font.Glyphs['B'].Pixels);
    EXPECT_EQ(read.Font.Glyphs['P'].Pixels, read.Font.Glyphs['D'].Pixels);
}

TEST(AngelCodeRead, AlphaThresholdDecides) {
    const TFontRead read =
        ReadAngelCode(kHead + "char id=65 x=0 y=0 width=3 height=1\n", Pages({{"p.png", RgbaArt({"#ht#"})}}), {200});
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Alpha 128 is below the threshold of 200, so the middle pixel turns transparent; without a
    // threshold the same pixel is an error, as in HalfAlpha.
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, (std::vector<std::uint8_t>{1, 0, 0}));
}

}  // namespace
}  // namespace bmf::test
