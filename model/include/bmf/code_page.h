// Info-text bytes <-> Unicode. The font stores 8-bit text; the window and the command
// line show it as Windows-1252, with the five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the C1 controls of the same value, so that
// every byte 0..255 survives a round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bmf {

char32_t DecodeCodePageByte(std::uint8_t byte);

// The byte for a character, or nothing when the code page has none.
std::optional<std::uint8_t> EncodeCodePageChar(char32_t ch);

std::u32string DecodeText(std::string_view bytes);
std::string DecodeTextToUtf8(std::string_view bytes);

struct TEncodedText {
    std::string Bytes;  // the text as bytes, complete only when Ok()
    // Index (in characters) of the first character that has no byte; for UTF-8
    // input, the byte offset of the first character that has no byte or is not valid UTF-8.
    std::optional<std::size_t> BadPosition;
    char32_t BadChar = 0;  // that character (0 for invalid UTF-8)

    bool Ok() const { return !BadPosition.has_value(); }
};

TEncodedText EncodeText(std::u32string_view text);
TEncodedText EncodeTextFromUtf8(std::string_view utf8);

}  // namespace bmf
