/*
 * Checks that decoding a font file into records and encoding those records gives back the same
 * bytes, even for data a loaded TBmfFont would lose. FontBuilder makes the input bytes,
 * DecodeRecords turns them into a TRecordsDecode, and the Records inside go to EncodeRecords,
 * whose Bytes are compared with the input. RecordsAreTheFile is checked alongside: it holds for a
 * complete font, but not for a cut file, one with trailing bytes or input that is no font. The
 * later tests start from TBmfRecords filled by hand and probe the limits on counts and total size
 * and the handling of pixel lists of the wrong length.
 */
#include "bmf/bmf_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/same_font.h"

namespace bmf {
namespace {

using test::FontBuilder;
using test::TGlyphRecord;

// Everything a TBmfFont drops: an old version, reserved bytes, a palette count above
// ColorCount - 1 and a value above 63, records out of order, a repeated code, a width
// without height and pixels beyond the palette.
std::vector<std::uint8_t> OddFont() {
    return FontBuilder()
        .Version(0x10)
        .Header(1, 2, 3, -4, 5, 0, 7)
        .Reserved(9, 8, 7, 6)
        .Color(0, 63, 200)
        .Color(1, 2, 3)
        .Info("odd")
        .Glyph('z', 1, -2, 3, {"12", "21"})
        .Glyph('a', 0, 0, 2, {"1"})
        .Glyph(TGlyphRecord{'a', 5, 0, 0, 0, 6, {}})
        .Glyph('q', -128, 127, -128, {"9"})
        .Bytes();
}

TEST(DecodeRecords, KeepsWhatTheFileHoldsAndEncodesItBack) {
    const std::vector<std::uint8_t> bytes = OddFont();
    const TRecordsDecode decoded = DecodeRecords(bytes);
    ASSERT_TRUE(decoded.IsFont);
    const TBmfRecords& records = decoded.Records;
    EXPECT_EQ(records.Version, 0x10);
    // Header() gives the raw byte, so the extra advance of -4 reads back as 256 - 4 = 252, which
    // is 0xFC.
    EXPECT_EQ(records.Header(THeaderField::ExtraAdvance), 0xFC);
    EXPECT_EQ(records.Header(THeaderField::HeaderByte11), 7);
    EXPECT_EQ(records.Reserved, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
    // The header's color count is 0 here, yet both triples are kept: how many there are does not
    // depend on that field.
    ASSERT_EQ(records.Triples.size(), 2u);
    EXPECT_EQ(records.Triples[0], (TPaletteEntry{0, 63, 200}));
    EXPECT_EQ(records.Info, "odd");
    // Joining the codes in record order shows that records are neither sorted nor merged: 'z',
    // 'a', the second 'a', then 'q'.
    std::string codes;
    for (const TBmfRecord& record : records.Records) codes += static_cast<char>(record.Code);
    EXPECT_EQ(codes, "zaaq");
    // Index 2 is the second 'a', 5 wide and 0 high. Its width survives although 5 * 0 leaves it no
    // pixels.
    EXPECT_EQ(records.Records[2].Glyph.Width, 5);
    EXPECT_TRUE(records.Records[2].Glyph.Pixels.empty());

    const TRecordsEncode encoded = EncodeRecords(records);
    ASSERT_TRUE(encoded.Ok()) << encoded.Message();
    EXPECT_EQ(encoded.Bytes, bytes);
    EXPECT_TRUE(RecordsAreTheFile(decoded));
}

// A file cut anywhere: the records hold what a load read, so the well-formed file they
// encode to loads as the same font with the same text, and the decode names the same end.
TEST(DecodeRecords, FileThatEndsEarlyHoldsWhatALoadRead) {
    const std::vector<std::uint8_t> whole = FontBuilder()
                                                .Header(1, 2, 3, 4, 5, 3, 7)
                                                .Color(10, 20, 30)
                                                .Color(40, 50, 60)
                                                .Info("cut")
                                                .Glyph('A', 0, -2, 3, {"12", "21"})
                                                .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 4, {}})
                                                .Glyph('B', 1, 1, 2, {"121", "212"})
                                                .Bytes();
    // Starts at 4 because a shorter input is not taken for a font at all, and stops one byte
    // before the full size, so each cut really lacks something and EndedEarly must be set.
    for (std::size_t length = 4; length < whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        TBmfFont loaded;
        const TDecodeReport report = DecodeFont(loaded, cut);
        const TRecordsDecode decoded = DecodeRecords(cut);
        ASSERT_TRUE(decoded.EndedEarly.has_value());
        EXPECT_FALSE(RecordsAreTheFile(decoded));
        EXPECT_EQ(decoded.EndedEarly->Offset, report.EndedEarly->Offset);
        EXPECT_EQ(decoded.EndedEarly->Item, report.EndedEarly->Item);
        EXPECT_EQ(decoded.EndedEarly->Index, report.EndedEarly->Index);

        const TRecordsEncode encoded = EncodeRecords(decoded.Records);
        ASSERT_TRUE(encoded.Ok());
        TBmfFont reloaded;
        const TDecodeReport again = DecodeFont(reloaded, encoded.Bytes);
        EXPECT_FALSE(again.EndedEarly.has_value());
        EXPECT_TRUE(test::SameFont(reloaded, loaded));
        EXPECT_EQ(reloaded.InfoText, loaded.InfoText);
    }
}

TEST(DecodeRecords, CountsTrailingBytesAndLeavesThemOut) {
    const std::vector<std::uint8_t> clean = FontBuilder().Glyph('A', 0, 0, 1, {"1"}).Bytes();
    std::vector<std::uint8_t> trailing = clean;
    trailing.insert(trailing.end(), {1, 2, 3});
    const TRecordsDecode decoded = DecodeRecords(trailing);
    // The three extra bytes are only counted. Encoding yields the clean file, three bytes shorter
    // than the input, so these records cannot stand for the whole file.
    EXPECT_EQ(decoded.TrailingBytes, 3u);
    EXPECT_EQ(EncodeRecords(decoded.Records).Bytes, clean);
    EXPECT_FALSE(RecordsAreTheFile(decoded));
    EXPECT_TRUE(RecordsAreTheFile(DecodeRecords(clean)));
}

TEST(DecodeRecords, NotAFontHoldsNothing) {
    // The first input has four leading bytes that do not mark a font; the second has just three
    // bytes, one fewer than the shortest cut used in the test above.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{'A', 'B', 'C', 'D', 0x11}, std::vector<std::uint8_t>{0xE1, 0xE6, 0xD5}}) {
        const TRecordsDecode decoded = DecodeRecords(bytes);
        EXPECT_FALSE(decoded.IsFont);
        EXPECT_TRUE(decoded.Records.Records.empty());
        EXPECT_FALSE(RecordsAreTheFile(decoded));
    }
}

struct TOverflowCase {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It gets
    // default-made records and pushes a single limit too far.
    void (*Fill)(TBmfRecords&);
    TRecordsProblem Problem;
    const char* Message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const TOverflowCase& row, std::ostream* out) { *out << row.Name; }

// The count rows sit exactly one above what fits: 256 triples or info bytes against 255, and 65536
// records against 65535. The size row keeps its 600 records well under the count limit, so the
// total size alone is at fault.
const TOverflowCase kOverflowCases[] = {
    {"Triples", [](TBmfRecords& r) { r.Triples.resize(256); }, TRecordsProblem::TooManyTriples,
     "more than 255 palette triples"},
    {"Info", [](TBmfRecords& r) { r.Info.assign(256, 'i'); }, TRecordsProblem::InfoTooLong,
     "an info text of more than 255 bytes"},
    {"Records", [](TBmfRecords& r) { r.Records.resize(65536); }, TRecordsProblem::TooManyRecords,
     "more than 65535 glyph records"},
    // 20 bytes before the records, then 600 of 6 + 255 * 255 bytes.
    {"Size",
     [](TBmfRecords& r) {
         // The pixel lists stay empty: the size follows from width times height, so the case needs
         // no 39 MB of pixels in memory.
         r.Records.resize(600, {'A', TBmfGlyph{255, 255, 0, 0, 1, {}}});
     },
     TRecordsProblem::TooLarge, "would be too large for a BMF font (39018620 bytes, at most 33554432)"},
};

class EncodeRecordsOverflow : public testing::TestWithParam<TOverflowCase> {};

TEST_P(EncodeRecordsOverflow, RefusesCountsTheLayoutHasNoRoomFor) {
    TBmfRecords records;
    GetParam().Fill(records);
    const TRecordsEncode encoded = EncodeRecords(records);
    EXPECT_EQ(encoded.Problem, GetParam().Problem);
    EXPECT_EQ(encoded.Message(), GetParam().Message);
    // A refused encode must leave no partial output that a caller could write to disk.
    EXPECT_TRUE(encoded.Bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, EncodeRecordsOverflow, testing::ValuesIn(kOverflowCases), test::TCaseName());

// A file of exactly the most a load reads is written; one byte more is not.
TEST(EncodeRecords, WritesUpToTheSizeALoadReads) {
    TBmfRecords records;
    // The sum is 20 fixed bytes + 515 * (6 + 255 * 255) = 33490965 + (6 + 255 * 248) = 63246 + 201
    // info bytes = 33554432, exactly the limit. Changing any of these numbers means working out
    // the others again.
    records.Records.resize(515, {'A', TBmfGlyph{255, 255, 0, 0, 1, {}}});
    records.Records.push_back({'B', TBmfGlyph{255, 248, 0, 0, 1, {}}});
    records.Info.assign(201, 'i');
    const TRecordsEncode atLimit = EncodeRecords(records);
    ASSERT_TRUE(atLimit.Ok()) << atLimit.Message();
    EXPECT_EQ(atLimit.Bytes.size(), kMaxFontFileSize);

    // The info text grows to 202 bytes, still within its own limit of 255, so only the total size
    // can be refused.
    records.Info += 'i';
    const TRecordsEncode over = EncodeRecords(records);
    EXPECT_EQ(over.Problem, TRecordsProblem::TooLarge);
    EXPECT_EQ(over.Size, kMaxFontFileSize + 1);
    EXPECT_TRUE(over.Bytes.empty());
}

TEST(EncodeRecords, WritesExactlyWidthTimesHeightPixels) {
    TBmfRecords records;
    records.Records.push_back({'A', TBmfGlyph{2, 2, 0, 0, 2, {1, 2, 3}}});  // one pixel short
    records.Records.push_back({'B', TBmfGlyph{1, 1, 0, 0, 1, {4, 5}}});     // one pixel over
    // Decoding shows where each record's pixels end. Had 'A' been written with 3 bytes or 'B' with
    // 2, the following data would shift; instead 'A' is filled up with a 0, 'B' loses its 5 and no
    // byte is left over.
    const TRecordsDecode decoded = DecodeRecords(EncodeRecords(records).Bytes);
    EXPECT_EQ(decoded.Records.Records[0].Glyph.Pixels, (std::vector<std::uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(decoded.Records.Records[1].Glyph.Pixels, (std::vector<std::uint8_t>{4}));
    EXPECT_EQ(decoded.TrailingBytes, 0u);
}

}  // namespace
}  // namespace bmf
