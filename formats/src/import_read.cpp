/*
 * Parses the code lists and colours that importer options are written in, and converts UTF-8 text
 * to code page bytes. ParseCodeList cuts a list into items and ranges and leaves each number to
 * ParseCode, which accepts a number only if it uses up its whole text. ParseRgb and RgbText are a
 * pair: the second writes what the first reads. The functions share no state.
 */
#include "bmf/import_read.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "bmf/code_page.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

// A decimal or 0x-hexadecimal number 0..255; nothing for anything else.
std::optional<unsigned> ParseCode(std::string_view text) {
    int base = 10;
    // The prefix is removed only when something follows it. A bare "0x" is parsed as decimal,
    // stops at the x and is refused; "0xA0" gives 160. Parsing into an unsigned also refuses a
    // minus sign.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size() || value > 255) return std::nullopt;
    return value;
}

}  // namespace

// Codes keep the order they are given in, since callers hand them to cells by position:
// "0x41,48-50" gives 65, 48, 49, 50.
TOutcome<std::vector<std::uint8_t>> ParseCodeList(std::string_view text) {
    using TCodes = TOutcome<std::vector<std::uint8_t>>;
    std::vector<std::uint8_t> codes;
    std::array<bool, kCodeCount> seen{};
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Searches from the second character, so the dash in "-5" does not start a range and the
        // item is refused as a whole.
        const std::size_t dash = item.find('-', 1);
        const std::optional<unsigned> first = ParseCode(item.substr(0, dash));
        const std::optional<unsigned> last = dash == std::string_view::npos ? first : ParseCode(item.substr(dash + 1));
        // An empty item ends here too, so empty text, a doubled comma and a trailing comma are all
        // errors.
        if (!first || !last) {
            return TCodes::Failed("'" + std::string(item) +
                                  "' is not a code 0..255 or a range of them (32-126, 0xA0-0xFF)");
        }
        if (*last < *first) return TCodes::Failed("the range '" + std::string(item) + "' runs backwards");
        // The counter is wider than a byte: a range ending at 255 would never finish if 255
        // wrapped to 0.
        for (unsigned code = *first; code <= *last; ++code) {
            // Catches overlaps between items as well: "60-70,65" fails at 65.
            if (seen[code]) return TCodes::Failed("code " + std::to_string(code) + " is given twice");
            seen[code] = true;
            codes.push_back(static_cast<std::uint8_t>(code));
        }
        if (comma == std::string_view::npos) return {std::move(codes), {}};
        text.remove_prefix(comma + 1);
    }
}

// Adds to the caller's count of missing characters and does not reset it. Each character yields
// exactly one byte.
std::string ToCodePageBytes(std::string_view text, std::size_t& missing) {
    std::string bytes;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t ch = 0;
        const std::size_t length = utf8::Next(text, pos, ch);
        // A malformed byte is taken as a character of its own value, and the step of at least 1
        // keeps the loop moving past it.
        if (length == 0) ch = static_cast<unsigned char>(text[pos]);
        pos += std::max<std::size_t>(length, 1);
        const std::optional<std::uint8_t> byte = EncodeCodePageChar(ch);
        if (!byte) ++missing;
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

std::optional<TPaletteEntry> ParseRgb(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::array<std::uint8_t, 3> values{};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::string_view part = text.substr(2 * n, 2);
        unsigned value = 0;
        // Both characters must be hex digits: "1G" stops early and fails the end test. "#FF8000"
        // gives 255, 128, 0.
        const auto [end, problem] = std::from_chars(part.data(), part.data() + 2, value, 16);
        if (problem != std::errc{} || end != part.data() + 2) return std::nullopt;
        values[n] = static_cast<std::uint8_t>(value);
    }
    return TPaletteEntry{values[0], values[1], values[2]};
}

std::string RgbText(const TPaletteEntry& color) {
    // Six digits and the terminating zero.
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.Red, color.Green, color.Blue);
    return text;
}

}  // namespace bmf
