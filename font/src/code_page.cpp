/*
 * Converts text between single Windows-1252 bytes and Unicode, held either as code points or as
 * UTF-8. Both directions share one table for 0x80..0x9F, while the other bytes equal their code
 * points. Decoding accepts every byte and cannot fail. Encoding stops at the first character that
 * has no byte and returns what was encoded so far, with the position and the character.
 */
#include "bmf/code_page.h"

#include <array>

namespace bmf {
namespace {

// 0x80..0x9F of Windows-1252. The five bytes it leaves undefined map to the C1 control
// of the same value, which keeps the table a bijection over all 256 bytes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        // Three bytes are the longest form needed, as the decoded code points end at U+2122. For
        // example, 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Decodes the UTF-8 sequence at `pos`; returns the length used, or 0 when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::size_t NextUtf8(std::string_view s, std::size_t pos, char32_t& ch) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        ch = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, ch = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, ch = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, ch = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // The caller keeps pos below s.size(), so the subtraction cannot wrap. A sequence cut off by
    // the end of the text is rejected before its missing bytes are read.
    if (s.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        ch = (ch << 6) | (next & 0x3F);
    }
    // The bit patterns alone would let through C0 80, which gives 0, below the two-byte minimum of
    // 0x80, and ED A0 80, which gives the surrogate 0xD800.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

char32_t DecodeCodePageByte(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> EncodeCodePageChar(char32_t ch) {
    // 0x80..0x9F is left to the table: U+0081 is found at index 1 and gives 0x81, but U+0080 has
    // no byte, because 0x80 stands for U+20AC.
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
    for (char c : bytes) AppendUtf8(text, DecodeCodePageByte(static_cast<std::uint8_t>(c)));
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
        const std::size_t length = NextUtf8(utf8, pos, ch);
        const auto byte = length ? EncodeCodePageChar(ch) : std::nullopt;
        if (!byte) {
            // A byte offset into the UTF-8 text, whereas EncodeText reports an index in code
            // points.
            result.BadPosition = pos;
            // NextUtf8 can leave a partial value in ch when it fails, so malformed input is
            // reported as 0.
            result.BadChar = length ? ch : 0;
            return result;
        }
        result.Bytes += static_cast<char>(*byte);
        pos += length;
    }
    return result;
}

}  // namespace bmf
