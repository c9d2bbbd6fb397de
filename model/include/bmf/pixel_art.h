// Glyph pixels as text art: one character per palette index. The text form of a font and
// bmf-tool's listings draw glyphs with this one alphabet, so a glyph reads the same in both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bmf {

// Index 0 (the background) is '.', 1..9 the digits, 10..35 the lower-case letters and 36..61
// the upper-case ones. Higher indices have no character; glyphs that use them need a wider
// notation (the text form writes them as two hex digits per pixel).
inline constexpr std::string_view kPixelAlphabet = ".123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr unsigned kPixelAlphabetSize = 62;
static_assert(kPixelAlphabet.size() == kPixelAlphabetSize);

// The character for a palette index, or nothing when the index is beyond the alphabet.
constexpr std::optional<char> PixelChar(std::uint8_t index) {
    if (index >= kPixelAlphabetSize) return std::nullopt;
    return kPixelAlphabet[index];
}

// The palette index a character stands for, or nothing for a character outside the alphabet.
constexpr std::optional<std::uint8_t> PixelIndex(char c) {
    if (c == '.') return 0;
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(10 + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(36 + (c - 'A'));
    return std::nullopt;
}

}  // namespace bmf
