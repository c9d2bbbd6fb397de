// The glyph clipboard: its bytes read back as written, bad bytes refused with a reason,
// and glyphs pasted into a font with another palette drawn with the nearest entries.
#include "bmf/glyph_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_check.h"
#include "support/case_name.h"

namespace bmf {
namespace {

const std::vector<std::uint8_t> kAC = {'A', 'C', 'A', 'n'};  // 'n' has no glyph and is left out

// Dark green, red, a bluish and a grey: EditFont's red is here at another index, its green
// and blue are not here at all.
TBmfFont OtherFont() {
    return test::Decoded(test::FontBuilder()
                             .Color(0, 50, 0)
                             .Color(63, 0, 0)
                             .Color(10, 10, 60)
                             .Color(40, 40, 40)
                             .Glyph('b', 0, 0, 2, {"4"})
                             .Bytes());
}

TEST(GlyphClipboard, BytesReadBackAsTheClipWritten) {
    const TBmfFont font = test::EditFont();
    const TGlyphClip clip = CopyGlyphs(font, kAC);
    ASSERT_EQ(clip.Glyphs.size(), 2u);
    EXPECT_EQ(clip.Glyphs[0].Code, 'A');
    EXPECT_EQ(clip.Glyphs[1].Glyph, font.Glyphs['C']);
    EXPECT_EQ(clip.Colors, (std::vector<TClipColor>{{1, font.Palette[1]}, {2, font.Palette[2]}, {3, font.Palette[3]}}));
    const TClipRead read = DecodeGlyphClip(EncodeGlyphClip(clip));
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Clip, clip);
    EXPECT_EQ(kGlyphClipMimeType, "application/x-bmf-zarn-glyphs");
}

// A clip of one 2 x 1 glyph, code 'q', using colour 7.
std::vector<std::uint8_t> SmallClip() {
    return {'B', 'M', 'F', 'Z', 'G', 'L', 'Y', 'F', 1, 1, 7, 10, 20, 30, 1, 0, 'q', 2, 1, 0xFF, 0, 3, 7, 0};
}

std::vector<std::uint8_t> Changed(std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = SmallClip();
    bytes[at] = value;
    return bytes;
}

struct TBadClip {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
    std::string Error;
    friend void PrintTo(const TBadClip& row, std::ostream* os) { *os << row.Name; }
};

std::vector<std::uint8_t> Appended(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

const TBadClip kBadClips[] = {
    {"Empty", {}, "not glyphs copied by bmf_zarn: the data does not begin with their signature"},
    {"OtherSignature", Changed(0, 'b'), "not glyphs copied by bmf_zarn: the data does not begin with their signature"},
    {"NewerVersion", Changed(8, 2), "glyph data of version 2; this program reads version 1"},
    {"ColourIndexZero", Changed(10, 0), "the glyph data's colour 1 has index 0, not above the one before or 0"},
    {"TooManyGlyphs", Changed(15, 2), "the glyph data counts 513 glyphs, more than 256"},
    {"PixelWithoutColour", Changed(23, 8), "the glyph data's glyph 113 uses index 8, which has no colour"},
    {"ByteAfterTheLastGlyph", Appended(SmallClip(), {0}), "1 byte after the glyph data's last glyph"},
    {"EndsInsideTheSecondGlyph", Appended(Changed(14, 2), {'r', 1, 1}),
     "the glyph data ends inside glyph record 2 of 2"},
    {"CodesOutOfOrder", Appended(Changed(14, 2), {'p', 0, 0, 0, 0, 0}),
     "the glyph data's glyph 112 follows glyph 113; codes must ascend"},
};

class BadClipTest : public testing::TestWithParam<TBadClip> {};

TEST_P(BadClipTest, IsRefusedWithItsReason) {
    const TClipRead read = DecodeGlyphClip(GetParam().Bytes);
    EXPECT_EQ(read.Error, GetParam().Error);
    EXPECT_TRUE(read.Clip.Glyphs.empty());
}

INSTANTIATE_TEST_SUITE_P(GlyphClipboard, BadClipTest, testing::ValuesIn(kBadClips), test::TCaseName());

// Cut anywhere, a clip is an error, read from a buffer of exactly that size (so that a
// sanitizer build catches a read past it).
TEST(GlyphClipboard, EveryCutIsAnError) {
    const std::vector<std::uint8_t> whole = EncodeGlyphClip(CopyGlyphs(test::EditFont(), kAC));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(DecodeGlyphClip(cut).Ok()) << size;
    }
    EXPECT_TRUE(DecodeGlyphClip(SmallClip()).Ok());
}

TEST(GlyphClipboard, PasteUsesTheNearestColoursAndCountsThePixels) {
    const TClipRead read = DecodeGlyphClip(EncodeGlyphClip(CopyGlyphs(test::EditFont(), kAC)));
    ASSERT_TRUE(read.Ok());
    TBmfFont font = OtherFont();
    const TBmfFont start = font;
    const TClipPaste paste = PasteGlyphs(font, read.Clip, 'a');
    ASSERT_EQ(paste.Result.Refusal, "");
    // Red is found at 2; green goes to the dark green, blue to the bluish entry: the two
    // pixels of 'C' in those colours are approximated.
    EXPECT_EQ(paste.Approximated, 2u);
    EXPECT_TRUE(test::RoundTrips(font, paste.Result.Edit));
    EXPECT_EQ(test::LookOf(font.Glyphs['a']), (test::TGlyphLook{1, -2, 5, {".2.", "2.2", "222"}}));
    EXPECT_EQ(test::LookOf(font.Glyphs['c']), (test::TGlyphLook{0, -3, 4, {"....", "21..", "3..."}}));
    EXPECT_EQ(font.Glyphs['b'], start.Glyphs['b']);  // between the two, not pasted over
    EXPECT_EQ(font.Palette, start.Palette);

    const TColorMatch match = MatchClipColors(start, read.Clip);
    EXPECT_EQ(match.Map[1], 2);
    EXPECT_EQ(match.Map[2], 1);
    EXPECT_EQ(match.Map[3], 3);
    EXPECT_FALSE(match.Approximated[1]);
    EXPECT_TRUE(match.Approximated[2]);
}

TEST(GlyphClipboard, PasteIntoTheSameFontKeepsEveryIndex) {
    TBmfFont font = test::EditFont();
    const TClipPaste paste = PasteGlyphs(font, CopyGlyphs(font, kAC), 'a');
    EXPECT_EQ(paste.Approximated, 0u);
    ApplyEdit(font, paste.Result.Edit, TEditDirection::Forward);
    EXPECT_EQ(font.Glyphs['a'], font.Glyphs['A']);
    EXPECT_EQ(font.Glyphs['c'], font.Glyphs['C']);
}

TEST(GlyphClipboard, RefusedPastes) {
    const TGlyphClip clip = CopyGlyphs(test::EditFont(), kAC);
    EXPECT_TRUE(test::RefusedWith(PasteGlyphs(OtherFont(), clip, 254).Result, "the glyphs would go past code 255"));
    EXPECT_TRUE(test::RefusedWith(PasteGlyphs(TBmfFont{}, clip, 'a').Result,
                                  "the font has no palette entry to draw the glyphs with"));
    EXPECT_TRUE(IsNoChange(PasteGlyphs(OtherFont(), TGlyphClip{}, 'a').Result.Edit));
}

TEST(GlyphClipboard, ASelectionTravelsAsOneGlyph) {
    const TBmfFont source = test::EditFont();
    const TGlyphClip clip = BlockClip(source, 'C', CopyBlock(source.Glyphs['C'], {0, -2, 2, 2}));
    ASSERT_EQ(clip.Glyphs.size(), 1u);
    EXPECT_EQ(test::LookOf(clip.Glyphs[0].Glyph), (test::TGlyphLook{0, -2, 0, {"12", "3."}}));

    TBmfFont font = OtherFont();
    const TClipPaste paste = PasteClipBlock(font, 'b', clip, {1, 0});
    EXPECT_EQ(paste.Approximated, 2u);
    EXPECT_TRUE(test::RoundTrips(font, paste.Result.Edit));
    EXPECT_EQ(test::LookOf(font.Glyphs['b']), (test::TGlyphLook{0, 0, 4, {"421", ".3."}}));
}

TEST(GlyphClipboard, ImageStandsTheGlyphsOnOnePenLine) {
    const TBmfFont font = test::EditFont();
    const TClipImage image = ClipImage(CopyGlyphs(font, kAC));
    EXPECT_EQ(test::GlyphArtRows(image.Width, image.Height, image.Pixels.data()),
              (std::vector<std::string>{"........", ".1..12..", "1.1.3...", "111....."}));
    EXPECT_EQ(image.Palette[2], font.Palette[2]);
    EXPECT_EQ(image.Palette[4], TPaletteEntry{});
}

}  // namespace
}  // namespace bmf
