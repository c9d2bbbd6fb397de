// Small pieces the text codecs share: lines, hex digits and numbers. Private to the font library.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bmf::text {

// The lines of a text, each without its LF or CR LF; a last line without an end counts too.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

inline bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t'; }

inline constexpr char kLowerHexDigits[] = "0123456789abcdef";
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

inline void AppendHexByte(std::string& out, std::uint8_t byte, const char* digits = kLowerHexDigits) {
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

// 0..15 for a hex digit of either case, -1 for anything else.
inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::optional<std::uint8_t> HexByte(char high, char low) {
    const int h = HexDigit(high);
    const int l = HexDigit(low);
    if (h < 0 || l < 0) return std::nullopt;
    return static_cast<std::uint8_t>(h * 16 + l);
}

// A whole word as a decimal integer with an optional sign, or, when hex is allowed, 0x and
// hex digits. Nothing for anything else or beyond +-999,999,999 (no field comes near that).
inline std::optional<long> ParseInteger(std::string_view word, bool allowHex) {
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.remove_prefix(1);
    int base = 10;
    if (allowHex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty() || word.size() > 9 || word[0] == '-' || word[0] == '+') return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return negative ? -value : value;
}

// Printable ASCII as it is, anything else as \xNN, cut after `limit` bytes: a word from a
// file shown in a message.
inline std::string Quoted(std::string_view word, std::size_t limit = 40) {
    std::string out = "'";
    for (char c : word.substr(0, limit)) {
        if (IsPrintableAscii(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            out += "\\x";
            AppendHexByte(out, static_cast<std::uint8_t>(c));
        }
    }
    return out + (word.size() > limit ? "...'" : "'");
}

}  // namespace bmf::text
