/*
 * Tests DecodeFont, which reads BMF bytes into an existing font and returns a report of what it
 * met, and DescribeProblems, which puts that report into words. Many tests load font A first,
 * because a load replaces some of what the font holds and leaves the rest: glyphs are cleared,
 * palette entries the new bytes do not define stay. FontBuilder makes the input, and SmallFontB
 * with its table of item positions serves the tests that cut a file short. SameFont does not
 * compare info texts, so those have checks of their own.
 */
#include "bmf/bmf_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/same_font.h"

namespace bmf {
namespace {

using test::FontBuilder;
using test::TGlyphRecord;

// Brings a 6-bit channel to 8 bits: 0 gives 3 and 63 gives 255. The cast drops what exceeds a
// byte, so 64 gives 259 - 256 = 3.
std::uint8_t Widen(std::uint8_t value) { return static_cast<std::uint8_t>(value * 4 + 3); }

// A font that is loaded first, so that a test can see what a later load leaves alone.
TBmfFont LoadedFontA() {
    // Each header field gets a value other than zero, and the palette has three entries, so that
    // anything a later load resets or leaves alone can be told apart from a fresh font.
    TBmfFont font;
    const auto bytes = FontBuilder()
                           .Header(0xA5, 0xA6, 0xA7, 5, 0xA9, 4, 0xAB)
                           .Color(1, 2, 3)
                           .Color(4, 5, 6)
                           .Color(7, 8, 9)
                           .Info("font A")
                           .Glyph('A', 1, 1, 6, {"11", "22"})
                           .Glyph('Q', 0, 0, 3, {"3"})
                           .Glyph({'x', 0, 0, 2, 2, 7, {}})
                           .Bytes();
    // A font that loaded with problems would make the tests built on it meaningless. EXPECT is
    // used since GoogleTest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    const TDecodeReport report = DecodeFont(font, bytes);
    EXPECT_TRUE(report.Clean());
    return font;
}

// 53 bytes with two triples, a two-byte info text and three records out of code order.
std::vector<std::uint8_t> SmallFontB() {
    // The header's colour count is 3 while the palette holds two triples; the two numbers are
    // stored apart, and the decoder does not hold one against the other. Pixel indices go no
    // higher than 2, so the full file decodes without a problem.
    return FontBuilder()
        .Header(0x15, 0x26, 0x37, -2, 0x49, 3, 0x5B)
        .Reserved(1, 2, 3, 4)
        .Color(10, 20, 30)
        .Color(63, 0, 33)
        .Info("Hi")
        .Glyph('B', 1, -2, 3, {"12", "21"})
        .Glyph({' ', 0, 0, 0, 0, 4, {}})
        .Glyph('A', 0, 0, 4, {"121"})
        .Bytes();
}

// Where each item of SmallFontB lies: [Start, End).
struct TItemSpan {
    // Item, Index and Count are what the report must give when the bytes run out inside the span.
    // Index counts from 1 for triples and records; both numbers are 0 for items that occur once.
    TFontItem Item;
    unsigned Index;
    unsigned Count;
    std::size_t Start;
    std::size_t End;
};
// The spans follow one another without a gap from 4 to 53, so any cut from 4 to 52 lies in exactly
// one. The signature, bytes 0 to 3, has no entry, because without it nothing is a font. A record
// takes 6 bytes and one for each pixel: 'B' has 6 + 4 = 10.
constexpr TItemSpan kSmallFontBLayout[] = {
    {TFontItem::Header, 0, 0, 4, 17},  // version, 7 header bytes, 4 reserved, P
    {TFontItem::PaletteTriple, 1, 2, 17, 20}, {TFontItem::PaletteTriple, 2, 2, 20, 23},
    {TFontItem::InfoText, 0, 0, 23, 26},                                               // length byte and "Hi"
    {TFontItem::GlyphCount, 0, 0, 26, 28},    {TFontItem::GlyphRecord, 1, 3, 28, 38},  // 'B', 2x2
    {TFontItem::GlyphRecord, 2, 3, 38, 44},                                            // ' ', no pixels
    {TFontItem::GlyphRecord, 3, 3, 44, 53},                                            // 'A', 3x1
};

TEST(DecodeFont, MinimalFileIsAnEmptyFont) {
    const auto bytes = FontBuilder().Bytes();
    // The first 17 bytes run up to the palette count, then come one length byte for the info text
    // and two bytes for the glyph count.
    ASSERT_EQ(bytes.size(), 20u);
    TBmfFont font = LoadedFontA();
    // Starts from font A and clears only what a load with nothing in it resets, so the palette
    // that A left is part of the expectation.
    TBmfFont expected = font;
    expected.ClearGlyphs();
    expected.ColorCount = expected.HeaderByte11 = expected.HeaderByte5 = expected.HeaderByte6 = 0;
    expected.HeaderByte7 = expected.HeaderByte9 = 0;
    expected.ExtraAdvance = 0;

    const TDecodeReport report = DecodeFont(font, bytes);
    EXPECT_TRUE(report.IsFont);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(font.InfoText, "");
    EXPECT_TRUE(test::SameFont(font, expected));  // palette untouched, glyphs gone
}

TEST(DecodeFont, StoresHeaderBytesAndIgnoresVersionAndReserved) {
    // No version value is refused: the byte is passed on in the report, not in the font.
    for (std::uint8_t version : std::vector<std::uint8_t>{0x00, 0x11, 0x42, 0xFF}) {
        TBmfFont font;
        const auto bytes = FontBuilder()
                               .Version(version)
                               .Header(0x05, 0x06, 0x07, -128, 0x09, 0xFE, 0x0B)
                               .Reserved(0xFF, 0xFF, 0xFF, 0xFF)
                               .Bytes();
        const TDecodeReport report = DecodeFont(font, bytes);
        EXPECT_TRUE(report.Clean()) << int(version);
        EXPECT_EQ(report.Version, version);
        EXPECT_EQ(font.HeaderByte5, 0x05);
        EXPECT_EQ(font.HeaderByte6, 0x06);
        EXPECT_EQ(font.HeaderByte7, 0x07);
        EXPECT_EQ(font.ExtraAdvance, -128);
        EXPECT_EQ(font.HeaderByte9, 0x09);
        EXPECT_EQ(font.ColorCount, 0xFE);
        EXPECT_EQ(font.HeaderByte11, 0x0B);
    }
}

TEST(DecodeFont, PaletteTriplesAreWidenedToEightBitsFromIndexOne) {
    // The file's two triples fill entries 1 and 2. Entry 0 has no triple and stays black, and
    // entry 3 keeps the colour from A.
    TBmfFont font = LoadedFontA();  // leaves (7, 8, 9) widened in entry 3
    const auto bytes = FontBuilder().Color(0, 0, 0).Color(63, 63, 63).Bytes();
    const TDecodeReport report = DecodeFont(font, bytes);
    EXPECT_EQ(report.PaletteCount, 2u);
    EXPECT_EQ(font.Palette[0], (TPaletteEntry{0, 0, 0}));
    EXPECT_EQ(font.Palette[1], (TPaletteEntry{3, 3, 3}));
    EXPECT_EQ(font.Palette[2], (TPaletteEntry{255, 255, 255}));
    EXPECT_EQ(font.Palette[3], (TPaletteEntry{Widen(7), Widen(8), Widen(9)}));
    EXPECT_EQ(font.PaletteColor(0), clBlack);

    // Each channel lands in its own place, red lowest.
    DecodeFont(font, FontBuilder().Color(1, 32, 62).Bytes());
    EXPECT_EQ(font.Palette[1], (TPaletteEntry{7, 131, 251}));
    EXPECT_EQ(font.PaletteColor(1), 0x00FB8307u);
}

// Every 6-bit value and a few out-of-range ones, which wrap as an 8-bit sum does.
TEST(DecodeFont, WideningIsTimesFourPlusThreeModulo256) {
    FontBuilder builder;
    // Steps by 3 since a triple takes three values, which makes 86 triples for entries 1 to 86.
    // The last begins at 255, and its other two channels wrap to 0 and 1.
    for (int value = 0; value < 256; value += 3) {
        builder.Color(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value + 1),
                      static_cast<std::uint8_t>(value + 2));
    }
    TBmfFont font;
    DecodeFont(font, builder.Bytes());
    for (int value = 0, index = 1; value < 256; value += 3, ++index) {
        const TPaletteEntry expected{Widen(static_cast<std::uint8_t>(value)),
                                     Widen(static_cast<std::uint8_t>(value + 1)),
                                     Widen(static_cast<std::uint8_t>(value + 2))};
        EXPECT_EQ(font.Palette[index], expected) << "index " << index;
    }
}

// RecordSize is the length in bytes, 6 plus width times height. Empty is what IsEmpty must say:
// true only when width and height are both zero, even if the glyph advances.
struct TRecordCase {
    const char* Name;
    TGlyphRecord Record;
    std::size_t RecordSize;
    bool Empty;
    friend void PrintTo(const TRecordCase& row, std::ostream* os) { *os << row.Name; }
};

class GlyphRecord : public ::testing::TestWithParam<TRecordCase> {};

// Each record is followed by a second one, which only decodes right if the first took
// exactly its own bytes.
TEST_P(GlyphRecord, TakesItsBytesAndFillsTheGlyph) {
    const TRecordCase& row = GetParam();
    // One colour is needed because the pixels use index 1; with no palette that index would be
    // reported and the result would not be clean.
    const auto bytes = FontBuilder().Color(1, 1, 1).Glyph(row.Record).Glyph('Z', 1, 2, 3, {"1"}).Bytes();
    const auto noRecords = FontBuilder().Color(1, 1, 1).Bytes();
    // The 7 is the record of 'Z', 6 bytes and one pixel. Comparing with a file that has no records
    // checks the case's RecordSize against the builder before the decoder is tested.
    ASSERT_EQ(bytes.size(), noRecords.size() + row.RecordSize + 7);

    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, bytes);
    EXPECT_TRUE(report.Clean());
    const TBmfGlyph& glyph = font.Glyphs[row.Record.Code];
    EXPECT_EQ(glyph.Width, row.Record.Width);
    EXPECT_EQ(glyph.Height, row.Record.Height);
    EXPECT_EQ(glyph.OffsetX, row.Record.OffsetX);
    EXPECT_EQ(glyph.OffsetY, row.Record.OffsetY);
    EXPECT_EQ(glyph.Advance, row.Record.Advance);
    EXPECT_EQ(glyph.Pixels, row.Record.Pixels);
    EXPECT_EQ(glyph.IsEmpty(), row.Empty);
    // A byte too many or too few taken by the first record would shift this one, and its width,
    // advance and pixel would come out wrong.
    const TBmfGlyph& next = font.Glyphs['Z'];
    EXPECT_EQ(next.Width, 1);
    EXPECT_EQ(next.Advance, 3);
    EXPECT_EQ(next.Pixels, std::vector<std::uint8_t>{1});
}

// The cases go to the limits of the fields: both ends of a signed byte, code 0 and code 255, and a
// width of 255 with 6 + 255 = 261 bytes. A box with only one side set has no pixel bytes and still
// counts as not empty.
INSTANTIATE_TEST_SUITE_P(
    DecodeFont, GlyphRecord,
    ::testing::Values(
        TRecordCase{"EmptyBoxThatAdvances", {'x', 0, 0, 0, 0, 4, {}}, 6, true},
        TRecordCase{"WidthWithoutHeight", {'x', 5, 0, 0, 0, 0, {}}, 6, false},
        TRecordCase{"HeightWithoutWidth", {'x', 0, 3, 0, 0, 0, {}}, 6, false},
        TRecordCase{"PixelsRowByRow", {'x', 3, 2, 0, 0, 4, {1, 0, 0, 0, 0, 1}}, 12, false},
        TRecordCase{"SignedOffsetsAndAdvance", {'x', 1, 1, -128, 127, -1, {1}}, 7, false},
        TRecordCase{"CodeZero", {0, 2, 1, 0, 0, 2, {1, 1}}, 8, false},
        TRecordCase{"CodeAndSizeAtTheTop", {255, 255, 1, 0, 0, 0, std::vector<std::uint8_t>(255, 1)}, 261, false}),
    test::TCaseName());

TEST(DecodeFont, RepeatedCodeKeepsTheLastRecordWhole) {
    // The second box is the smaller one, 4 pixels against 9, so pixels left over from the first
    // record would show in the comparison.
    const auto bytes = FontBuilder()
                           .Color(1, 1, 1)
                           .Glyph('A', 1, 2, 9, {"111", "111", "111"})
                           .Glyph('A', -3, 4, 2, {"1.", ".1"})
                           .Bytes();
    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, bytes);
    const TBmfGlyph& glyph = font.Glyphs['A'];
    EXPECT_EQ(glyph.Width, 2);
    EXPECT_EQ(glyph.Height, 2);
    EXPECT_EQ(glyph.OffsetX, -3);
    EXPECT_EQ(glyph.OffsetY, 4);
    EXPECT_EQ(glyph.Advance, 2);
    EXPECT_EQ(glyph.Pixels, (std::vector<std::uint8_t>{1, 0, 0, 1}));
    EXPECT_EQ(report.RepeatedCodes, std::vector<std::uint8_t>{'A'});
}

TEST(DecodeFont, LoadingBAfterAEmptiesWhatBDoesNotDefine) {
    // Font A defines 'A', 'Q' and 'x'; the second font only 'Q'. 'x' has no pixels in A, just
    // offsets and an advance, so it shows that these are reset too and not only the pictures.
    TBmfFont font = LoadedFontA();
    const TDecodeReport report = DecodeFont(font, FontBuilder().Color(0, 0, 0).Glyph('Q', 0, 0, 1, {"1"}).Bytes());
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(font.InfoText, "");
    for (int code : {int('A'), int('x')}) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        EXPECT_TRUE(glyph.IsEmpty()) << code;
        EXPECT_EQ(glyph.Advance, 0) << code;
        EXPECT_EQ(glyph.OffsetX, 0) << code;
        EXPECT_TRUE(glyph.Pixels.empty()) << code;
    }
    EXPECT_EQ(font.Glyphs['Q'].Pixels, std::vector<std::uint8_t>{1});
    EXPECT_EQ(font.Palette[1], (TPaletteEntry{3, 3, 3}));
    EXPECT_EQ(font.Palette[2], (TPaletteEntry{Widen(4), Widen(5), Widen(6)}));  // B has no entry 2
    EXPECT_EQ(font.ColorCount, 0);
}

// Text is the info text expected afterwards: the first four bytes as they are, with spaces in
// place of those the input does not have.
struct TNonFontCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    std::string Text;
    friend void PrintTo(const TNonFontCase& row, std::ostream* os) { *os << row.Name; }
};

class NonFont : public ::testing::TestWithParam<TNonFontCase> {};

TEST_P(NonFont, ShowsTheFourBytesAndOnlyClearsTheGlyphs) {
    const TNonFontCase& row = GetParam();
    TBmfFont font = LoadedFontA();
    // Header fields and palette are expected to stay as A left them: with a wrong signature
    // nothing after it is read, even if the rest would make a whole font.
    TBmfFont expected = font;
    expected.ClearGlyphs();

    const TDecodeReport report = DecodeFont(font, row.Bytes);
    EXPECT_FALSE(report.IsFont);
    EXPECT_FALSE(report.Clean());
    EXPECT_EQ(font.InfoText, row.Text);
    EXPECT_TRUE(test::SameFont(font, expected));
    EXPECT_EQ(DescribeProblems(report), std::vector<std::string>{"not a BMF font"});
}

// Changes its own copy, which must hold at least one byte.
std::vector<std::uint8_t> WithFirstByte(std::vector<std::uint8_t> bytes, std::uint8_t first) {
    bytes[0] = first;
    return bytes;
}

// The four zero bytes are given as std::string(4, '\0'), since a literal would end at the first
// zero. The last case is SmallFontB with one wrong byte in front, so that only the signature can
// be the reason it is refused.
INSTANTIATE_TEST_SUITE_P(
    DecodeFont, NonFont,
    ::testing::Values(TNonFontCase{"Letters", {'A', 'B', 'C', 'D', 'E', 'F'}, "ABCD"},
                      TNonFontCase{"TwoBytes", {'A', 'B'}, "AB  "}, TNonFontCase{"Empty", {}, "    "},
                      TNonFontCase{"SignatureCutShort", {0xE1, 0xE6, 0xD5}, "\xE1\xE6\xD5 "},
                      TNonFontCase{"ZeroBytes", {0, 0, 0, 0}, std::string(4, '\0')},
                      TNonFontCase{"OneSignatureByteWrong", WithFirstByte(SmallFontB(), 0xE0), "\xE0\xE6\xD5\x1A"}),
    test::TCaseName());

// Cuts SmallFontB after every length and checks the font against what the bytes before
// the cut say, with the item being read completed by zeros and nothing made after it.
TEST(DecodeFont, FileCutAtEveryLength) {
    const std::vector<std::uint8_t> full = SmallFontB();
    // Ties the table to the builder: if a change to SmallFontB moves its end, the test stops here
    // instead of failing at many cuts.
    ASSERT_EQ(full.size(), kSmallFontBLayout[std::size(kSmallFontBLayout) - 1].End);
    const TBmfFont fontA = LoadedFontA();

    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // A buffer of its own, so that a sanitizer sees any read past the cut.
        const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        // Gives the byte the decoder should have seen: the real one before the cut, zero from the
        // cut on. The expectations below are built through it, so they hold for whole and
        // half-read items alike.
        auto at = [&](std::size_t offset) -> std::uint8_t { return offset < cut ? full[offset] : 0; };

        TBmfFont font = fontA;
        const TDecodeReport report = DecodeFont(font, prefix);
        TBmfFont expected = fontA;
        expected.ClearGlyphs();

        // Too short for a signature, so the input is shown as text, padded to four characters, and
        // the rest of the font stays as it was.
        if (cut < 4) {
            EXPECT_FALSE(report.IsFont);
            EXPECT_EQ(font.InfoText, std::string(prefix.begin(), prefix.end()) + std::string(4 - cut, ' '));
            EXPECT_TRUE(test::SameFont(font, expected));
            continue;
        }
        ASSERT_TRUE(report.IsFont);

        // These are set for each cut from 4 on, as the header is always stored: a cut at 8 keeps
        // bytes 5 to 7 and makes the extra advance 0.
        expected.HeaderByte5 = at(5);
        expected.HeaderByte6 = at(6);
        expected.HeaderByte7 = at(7);
        expected.ExtraAdvance = static_cast<std::int8_t>(at(8));
        expected.HeaderByte9 = at(9);
        expected.ColorCount = at(10);
        expected.HeaderByte11 = at(11);
        EXPECT_EQ(report.Version, at(4));
        EXPECT_EQ(report.PaletteCount, at(16));

        std::string text;
        for (const TItemSpan& item : kSmallFontBLayout) {
            // A cut right at the start of an item makes nothing of it. At 28 the count of three
            // records is known, but no glyph is expected.
            if (item.Start >= cut) break;  // nothing is made from bytes that are not there
            const std::size_t s = item.Start;
            // A triple cut in the middle still sets its entry, and the channels that are not there
            // widen from 0 to 3.
            if (item.Item == TFontItem::PaletteTriple) {
                expected.Palette[item.Index] = {Widen(at(s)), Widen(at(s + 1)), Widen(at(s + 2))};
            } else if (item.Item == TFontItem::InfoText) {
                // The info text is the exception to filling up with zeros: it just ends at the
                // cut. At 25 it is "H", at 24 it is empty though the length byte says 2.
                text.assign(full.begin() + static_cast<std::ptrdiff_t>(s + 1),
                            full.begin() + static_cast<std::ptrdiff_t>(std::min(cut, item.End)));
            } else if (item.Item == TFontItem::GlyphCount) {
                // Two bytes, the low one first. A cut between them leaves the high byte 0, so the
                // count is still 3.
                EXPECT_EQ(report.GlyphCount, at(s) | (at(s + 1) << 8));
            } else if (item.Item == TFontItem::GlyphRecord) {
                TBmfGlyph& glyph = expected.Glyphs[at(s)];
                glyph = TBmfGlyph{at(s + 1),
                                  at(s + 2),
                                  static_cast<std::int8_t>(at(s + 3)),
                                  static_cast<std::int8_t>(at(s + 4)),
                                  static_cast<std::int8_t>(at(s + 5)),
                                  {}};
                // Width and height count as read, so cut at 30 the box of 'B' is 2 by 0 and has no
                // pixels, while at 31 it is 2 by 2 with four zeros.
                for (std::size_t i = 0; i < std::size_t{glyph.Width} * glyph.Height; ++i) {
                    glyph.Pixels.push_back(at(s + 6 + i));
                }
            }
        }
        EXPECT_EQ(font.InfoText, text);
        EXPECT_TRUE(test::SameFont(font, expected));
        EXPECT_TRUE(report.RepeatedCodes.empty());
        // Pixels filled in as zero have index 0, which is never beyond the palette, so a cut adds
        // no second problem of this kind.
        EXPECT_TRUE(report.IndicesBeyondPalette.empty());
        EXPECT_EQ(report.TrailingBytes, 0u);

        if (cut == full.size()) {
            EXPECT_TRUE(report.Clean());
            continue;
        }
        ASSERT_TRUE(report.EndedEarly.has_value());
        // A cut at an item's start belongs to that item, not to the one before: at 17 the report
        // must say triple 1 of 2, though none of its bytes is there.
        const TItemSpan* inside = nullptr;
        for (const TItemSpan& item : kSmallFontBLayout) {
            if (cut >= item.Start && cut < item.End) inside = &item;
        }
        ASSERT_NE(inside, nullptr);
        // The offset is where the bytes ran out, not where the unfinished item began.
        EXPECT_EQ(report.EndedEarly->Offset, cut);
        EXPECT_EQ(report.EndedEarly->Item, inside->Item);
        EXPECT_EQ(report.EndedEarly->Index, inside->Index);
        EXPECT_EQ(report.EndedEarly->Count, inside->Count);
    }
}

// Works on its own copy. The length should not exceed the size, as resize would then add zeros
// instead of cutting.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// Each row gives the raw lists of the report and the sentences made from them, so a wrong list can
// be told from wrong wording.
struct TReportCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    std::size_t TrailingBytes;
    std::vector<std::uint8_t> RepeatedCodes;
    std::vector<std::uint8_t> IndicesBeyondPalette;
    std::vector<std::string> Problems;
    friend void PrintTo(const TReportCase& row, std::ostream* os) { *os << row.Name; }
};

class Report : public ::testing::TestWithParam<TReportCase> {};

TEST_P(Report, ListsTheOdditiesInWords) {
    const TReportCase& row = GetParam();
    TBmfFont font;
    // An odd file is still a font: whatever the row holds, IsFont is expected, and the oddities
    // only fill the report.
    const TDecodeReport report = DecodeFont(font, row.Bytes);
    EXPECT_TRUE(report.IsFont);
    EXPECT_EQ(report.TrailingBytes, row.TrailingBytes);
    EXPECT_EQ(report.RepeatedCodes, row.RepeatedCodes);
    EXPECT_EQ(report.IndicesBeyondPalette, row.IndicesBeyondPalette);
    EXPECT_EQ(DescribeProblems(report), row.Problems);
    // Clean and DescribeProblems must agree, so a new kind of problem has to be added to both.
    EXPECT_EQ(report.Clean(), row.Problems.empty());
}

// Both lists come sorted and without repeats: 'B' is repeated before 'A' in the file, and 'A'
// twice, yet the result is 65, 66. Index 0 needs no palette, so "." in a font without colours is
// no problem. A file that ends early has no trailing bytes, but its pixels are still checked: with
// one record of five the bytes end at 20 + 7 = 27, and index 1 is reported as well.
INSTANTIATE_TEST_SUITE_P(
    DecodeFont, Report,
    ::testing::Values(
        TReportCase{"Clean", SmallFontB(), 0, {}, {}, {}},
        TReportCase{"TrailingBytes",
                    FontBuilder().Glyph('A', 0, 0, 1, {"."}).Trailing({0, 0, 7}).Bytes(),
                    3,
                    {},
                    {},
                    {"3 bytes after the last record"}},
        TReportCase{
            "OneTrailingByte", FontBuilder().Trailing({0}).Bytes(), 1, {}, {}, {"1 byte after the last record"}},
        TReportCase{"RepeatedCodes",
                    FontBuilder()
                        .Glyph({'B', 0, 0, 0, 0, 1, {}})
                        .Glyph({'A', 0, 0, 0, 0, 1, {}})
                        .Glyph({'B', 0, 0, 0, 0, 2, {}})
                        .Glyph({'A', 0, 0, 0, 0, 3, {}})
                        .Glyph({'A', 0, 0, 0, 0, 4, {}})
                        .Glyph({'C', 0, 0, 0, 0, 5, {}})
                        .Bytes(),
                    0,
                    {'A', 'B'},
                    {},
                    {"codes repeated: 65, 66"}},
        TReportCase{"IndicesBeyondPalette",
                    FontBuilder().Color(1, 1, 1).Glyph('A', 0, 0, 1, {".12"}).Glyph('B', 0, 0, 1, {"52"}).Bytes(),
                    0,
                    {},
                    {2, 5},
                    {"pixel indices beyond the palette of 1: 2, 5"}},
        TReportCase{"IndexBeyondAnEmptyPalette",
                    FontBuilder().Glyph({'A', 1, 1, 0, 0, 1, {255}}).Bytes(),
                    0,
                    {},
                    {255},
                    {"pixel indices beyond the palette of 0: 255"}},
        // Only the record that stays counts: the load draws with that one.
        TReportCase{"IndexOnlyInAReplacedRecord",
                    FontBuilder().Color(1, 1, 1).Glyph('A', 0, 0, 1, {"9"}).Glyph('A', 0, 0, 1, {"1"}).Bytes(),
                    0,
                    {'A'},
                    {},
                    {"codes repeated: 65"}},
        TReportCase{
            "EverythingAtOnce",
            FontBuilder().Color(1, 1, 1).Glyph('A', 0, 0, 1, {"3"}).Glyph('A', 0, 0, 1, {"2"}).Trailing({1, 2}).Bytes(),
            2,
            {'A'},
            {2},
            {"2 bytes after the last record", "codes repeated: 65", "pixel indices beyond the palette of 1: 2"}},
        TReportCase{"EndsInHeader", Cut(SmallFontB(), 10), 0, {}, {}, {"ends early at offset 10, inside header"}},
        TReportCase{"EndsInTriple",
                    Cut(SmallFontB(), 18),
                    0,
                    {},
                    {},
                    {"ends early at offset 18, inside palette triple 1 of 2"}},
        TReportCase{"EndsInInfoText", Cut(SmallFontB(), 25), 0, {}, {}, {"ends early at offset 25, inside info text"}},
        TReportCase{
            "EndsInGlyphCount", Cut(SmallFontB(), 27), 0, {}, {}, {"ends early at offset 27, inside glyph count"}},
        TReportCase{
            "EndsInRecord", Cut(SmallFontB(), 40), 0, {}, {}, {"ends early at offset 40, inside glyph record 2 of 3"}},
        TReportCase{"EndsBeforeTheOnlyRecord",
                    FontBuilder().DeclaredGlyphCount(1).Bytes(),
                    0,
                    {},
                    {},
                    {"ends early at offset 20, inside glyph record 1 of 1"}},
        TReportCase{
            "FewerRecordsThanDeclared",
            FontBuilder().Glyph('A', 0, 0, 1, {"1"}).DeclaredGlyphCount(5).Bytes(),
            0,
            {},
            {1},
            {"ends early at offset 27, inside glyph record 2 of 5", "pixel indices beyond the palette of 0: 1"}}),
    test::TCaseName());

}  // namespace
}  // namespace bmf
