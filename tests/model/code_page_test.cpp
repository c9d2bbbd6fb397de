/*
 * Checks the mapping between the bytes of a code page and Unicode characters in both directions:
 * one character at a time, over char32_t strings and over UTF-8. The round trip over the 256 byte
 * values shows that decoding loses nothing, and a table then pins down which character chosen
 * bytes stand for. The other tables feed the encoders text they must turn down, expecting the
 * first failure's character and position: an element index from EncodeText, a byte offset from
 * EncodeTextFromUtf8.
 */
#include "bmf/code_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace bmf {
namespace {

// Appending one char at a time keeps byte 0 as an ordinary element, so the string is 256 long and
// starts with a NUL.
std::string AllBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    for (int byte = 0; byte < 256; ++byte) {
        // Encoding can give back the same byte only if no two bytes decode to one character, so
        // this also rules out duplicates in the mapping.
        const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(EncodeCodePageChar(ch), std::optional<std::uint8_t>(byte)) << "byte " << byte;
    }
    const std::string bytes = AllBytes();
    const TEncodedText fromText = EncodeText(DecodeText(bytes));
    EXPECT_TRUE(fromText.Ok());
    EXPECT_EQ(fromText.Bytes, bytes);
    const TEncodedText fromUtf8 = EncodeTextFromUtf8(DecodeTextToUtf8(bytes));
    EXPECT_TRUE(fromUtf8.Ok());
    EXPECT_EQ(fromUtf8.Bytes, bytes);
}

struct TMappingCase {
    std::uint8_t Byte;
    char32_t Char;
    std::string Utf8;
    friend void PrintTo(const TMappingCase& row, std::ostream* os) { *os << "byte " << int(row.Byte); }
};

class CodePageMapping : public ::testing::TestWithParam<TMappingCase> {};

TEST_P(CodePageMapping, DecodesToTheCharacterAndItsUtf8) {
    const TMappingCase& row = GetParam();
    EXPECT_EQ(DecodeCodePageByte(row.Byte), row.Char);
    // The explicit length makes byte 0 a string of one NUL rather than an empty one.
    EXPECT_EQ(DecodeTextToUtf8(std::string(1, static_cast<char>(row.Byte))), row.Utf8);
    EXPECT_EQ(EncodeCodePageChar(row.Char), std::optional<std::uint8_t>(row.Byte));
}

INSTANTIATE_TEST_SUITE_P(
    CodePage, CodePageMapping,
    ::testing::Values(TMappingCase{0x00, 0x0000, std::string(1, '\0')}, TMappingCase{0x41, U'A', "A"},
                      TMappingCase{0x7F, 0x007F, "\x7F"}, TMappingCase{0x80, 0x20AC, "\xE2\x82\xAC"},  // euro sign
                      TMappingCase{0x81, 0x0081, "\xC2\x81"},  // the five undefined bytes: C1 controls
                      TMappingCase{0x8D, 0x008D, "\xC2\x8D"}, TMappingCase{0x8F, 0x008F, "\xC2\x8F"},
                      TMappingCase{0x90, 0x0090, "\xC2\x90"}, TMappingCase{0x9D, 0x009D, "\xC2\x9D"},
                      TMappingCase{0x8A, 0x0160, "\xC5\xA0"}, TMappingCase{0x99, 0x2122, "\xE2\x84\xA2"},
                      TMappingCase{0x9F, 0x0178, "\xC5\xB8"}, TMappingCase{0xA0, 0x00A0, "\xC2\xA0"},
                      TMappingCase{0xE9, 0x00E9, "\xC3\xA9"}, TMappingCase{0xFF, 0x00FF, "\xC3\xBF"}),
    [](const auto& row) { return "Byte" + std::to_string(row.param.Byte); });

struct TNoByteCase {
    const char* Name;
    std::u32string Text;
    std::size_t Position;
    char32_t Char;
    friend void PrintTo(const TNoByteCase& row, std::ostream* os) { *os << row.Name; }
};

class CharacterWithoutByte : public ::testing::TestWithParam<TNoByteCase> {};

TEST_P(CharacterWithoutByte, IsReportedWithItsPosition) {
    const TNoByteCase& row = GetParam();
    const TEncodedText result = EncodeText(row.Text);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.BadPosition, row.Position);
    EXPECT_EQ(result.BadChar, row.Char);
    EXPECT_EQ(EncodeCodePageChar(row.Char), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage, CharacterWithoutByte,
    ::testing::Values(TNoByteCase{"LatinExtended", U"ab\u0100c", 2, 0x0100}, TNoByteCase{"Cjk", U"\u4E2D", 0, 0x4E2D},
                      TNoByteCase{"OutsideTheBasicPlane", U"x\U0001F600", 1, 0x1F600},
                      // 0x80 and 0x9F stand for other characters, so these C1 controls have no byte.
                      TNoByteCase{"C1ControlOfTheEuroByte", U"\u20AC\u0080", 1, 0x0080},
                      TNoByteCase{"C1ControlOf0x9F", U"\u009F", 0, 0x009F},
                      TNoByteCase{"OnlyTheFirstIsReported", U"\u0100\u0101", 0, 0x0100}),
    test::TCaseName());

struct TUtf8Case {
    const char* Name;
    std::string Utf8;
    std::size_t Position;  // byte offset
    char32_t Char;         // 0 for input that is not UTF-8
    friend void PrintTo(const TUtf8Case& row, std::ostream* os) { *os << row.Name; }
};

class BadUtf8 : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(BadUtf8, IsReportedWithItsByteOffset) {
    const TUtf8Case& row = GetParam();
    const TEncodedText result = EncodeTextFromUtf8(row.Utf8);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.BadPosition, row.Position);
    EXPECT_EQ(result.BadChar, row.Char);
}

// Offsets count bytes: after the two bytes of U+00E9 and the x, the first row fails at 3, not 2. A
// malformed sequence is reported at its first byte, so "a\xE2\x82" gives 1 although the input ends
// at 3. The last three rows have the right bit patterns and are still refused: C0 AF would be a
// slash in two bytes, ED A0 80 is the surrogate U+D800, and F4 90 80 80 would be U+110000, one
// past the last code point.
INSTANTIATE_TEST_SUITE_P(
    CodePage, BadUtf8,
    ::testing::Values(TUtf8Case{"NoByteAfterTwoByteChar", "\xC3\xA9x\xE4\xB8\xAD", 3, 0x4E2D},
                      TUtf8Case{"NoByteForU0100", "ab\xC4\x80", 2, 0x0100},
                      TUtf8Case{"NoByteForFourByteChar", "\xF0\x9F\x98\x80", 0, 0x1F600},
                      TUtf8Case{"LoneContinuationByte", "ab\x80", 2, 0}, TUtf8Case{"InvalidLeadByte", "a\xFF", 1, 0},
                      TUtf8Case{"SequenceCutShort", "a\xE2\x82", 1, 0}, TUtf8Case{"ContinuationMissing", "\xC3x", 0, 0},
                      TUtf8Case{"Overlong", "\xC0\xAF", 0, 0}, TUtf8Case{"Surrogate", "\xED\xA0\x80", 0, 0},
                      TUtf8Case{"BeyondU10FFFF", "\xF4\x90\x80\x80", 0, 0}),
    test::TCaseName());

TEST(CodePage, ValidUtf8EncodesToItsBytes) {
    // Sequences of one, two and three bytes each become a single byte: 11 bytes go in and 7 come
    // out.
    const TEncodedText result = EncodeTextFromUtf8("Caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8");
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.Bytes, "Caf\xE9 \x80\x9F");
}

}  // namespace
}  // namespace bmf
