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

// The lines of a text one at a time, each without its LF or CR LF; a last line without an
// end counts too. Readers go through a text with it, so that what they hold does not grow
// with its number of lines.
class TLineScanner {
public:
    explicit TLineScanner(std::string_view text) : Text_(text) {}

    // The next line; false after the last.
    bool Next(std::string_view& line) {
        if (Start_ >= Text_.size()) return false;
        const std::size_t end = std::min(Text_.find('\n', Start_), Text_.size());
        line = Text_.substr(Start_, end - Start_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Start_ = end + 1;
        ++Count_;
        return true;
    }
    // How many lines Next gave: the 1-based number of the last one.
    std::size_t Count() const { return Count_; }

private:
    std::string_view Text_;
    std::size_t Start_ = 0;
    std::size_t Count_ = 0;
};

// All the lines at once, for texts small enough to hold a view per line.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    TLineScanner scanner(text);
    for (std::string_view line; scanner.Next(line);) lines.push_back(line);
    return lines;
}

inline bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Without the spaces and tabs at either end.
inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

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
