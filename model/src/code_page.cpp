/*
 * Converts text between Windows-1252 bytes and Unicode, one character at a time. Decoding cannot
 * fail, since each of the 256 bytes has a code point; encoding stops at the first character
 * without a byte and reports where it stood and what it was. The UTF-32 and UTF-8 forms share the
 * same two per-character functions, so decoded text encodes back to the same bytes.
 */
#include "bmf/code_page.h"

#include <array>

#include "bmf/utf8.h"

namespace bmf {
namespace {

// 0x80..0x9F of Windows-1252. The five bytes it leaves undefined map to the C1 control
// of the same value, which keeps the table a bijection over all 256 bytes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t DecodeCodePageByte(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> EncodeCodePageChar(char32_t ch) {
    // U+0080..U+009F must go through the table: U+0081 is found there and gives 0x81, while U+0080
    // has no slot and gives nothing.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<std::uint8_t>(ch);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::u32string DecodeText(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (char c : bytes) text += DecodeCodePageByte(static_cast<std::uint8_t>(c));
    return text;
}

std::string DecodeTextToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) utf8::Append(text, DecodeCodePageByte(static_cast<std::uint8_t>(c)));
    return text;
}

TEncodedText EncodeText(std::u32string_view text) {
    TEncodedText result;
    result.Bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = EncodeCodePageChar(text[i]);
        if (!byte) {
            result.BadPosition = i;
            result.BadChar = text[i];
            return result;
        }
        result.Bytes += static_cast<char>(*byte);
    }
    return result;
}

TEncodedText EncodeTextFromUtf8(std::string_view utf8) {
    TEncodedText result;
    result.Bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t ch = 0;
        const std::size_t length = utf8::Next(utf8, pos, ch);
        const auto byte = length ? EncodeCodePageChar(ch) : std::nullopt;
        if (!byte) {
            // A byte offset into the UTF-8, where EncodeText gives an index in code points.
            // Malformed input has length 0 and must return here, as `pos` would never advance; its
            // BadChar is 0.
            result.BadPosition = pos;
            result.BadChar = length ? ch : 0;
            return result;
        }
        result.Bytes += static_cast<char>(*byte);
        pos += length;
    }
    return result;
}

}  // namespace bmf
