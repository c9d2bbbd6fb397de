/*
 * Guesses a font's format from its bytes alone, with no look at a file name. GuessFormat tries
 * binary signatures at offset 0, then a Unifont line, then the tags of outline fonts, and last the
 * text formats, whose first word may stand after a byte order mark and blank lines. The tests run
 * in order and the first match wins. A match tells how the data starts, not that the rest of it
 * can be read.
 */
#include "bmf/format_guess.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace bmf {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    // The char is cast to an unsigned byte because, where char is signed, '\x89' is negative and
    // would never equal the byte 0x89.
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char wanted, std::uint8_t byte) { return static_cast<std::uint8_t>(wanted) == byte; });
}

bool IsBlank(std::uint8_t byte) { return byte == ' ' || byte == '\t'; }
bool IsSpace(std::uint8_t byte) { return IsBlank(byte) || byte == '\n' || byte == '\r'; }

// The text from its first word on: past a UTF-8 byte order mark that editors may put
// first, blank lines and, where `comments` is set, lines whose first word starts with '#'.
std::span<const std::uint8_t> FirstWord(std::span<const std::uint8_t> bytes, bool comments) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes = bytes.subspan(3);
    for (;;) {
        const auto word = std::find_if_not(bytes.begin(), bytes.end(), IsSpace);
        bytes = bytes.subspan(static_cast<std::size_t>(word - bytes.begin()));
        if (!comments || bytes.empty() || bytes[0] != '#') return bytes;
        const auto lineEnd = std::find(bytes.begin(), bytes.end(), std::uint8_t{'\n'});
        // The newline itself stays and is skipped as space in the next round. A comment on a last
        // line without one leaves an empty span, which ends the loop.
        bytes = bytes.subspan(static_cast<std::size_t>(lineEnd - bytes.begin()));
    }
}

// `word` begins the text as a word of its own: followed by a space, a line's end or nothing.
bool WordIs(std::span<const std::uint8_t> text, std::string_view word) {
    // The byte after the word is read only when the text is longer than the word. "info face"
    // passes for "info", "information" does not.
    return StartsWith(text, word) && (text.size() == word.size() || IsSpace(text[word.size()]));
}

bool LineHas(std::span<const std::uint8_t> text, std::string_view part) {
    const auto lineEnd = std::find(text.begin(), text.end(), std::uint8_t{'\n'});
    return std::search(text.begin(), lineEnd, part.begin(), part.end(), [](std::uint8_t byte, char wanted) {
               return byte == static_cast<std::uint8_t>(wanted);
           }) != lineEnd;
}

bool IsHexDigit(std::uint8_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
}

// "0041:" and 32 hex digits or more: the start of a Unifont line.
bool IsHexLine(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && at < 8 && IsHexDigit(bytes[at])) ++at;
    // At most 8 digits are counted, so a ninth stands where the colon must be and fails the test.
    if (at < 4 || at >= bytes.size() || bytes[at] != ':') return false;
    const std::size_t digits = at + 1;
    std::size_t end = digits;
    while (end < bytes.size() && IsHexDigit(bytes[end])) ++end;
    return end - digits >= 32;
}

}  // namespace

TFormatGuess GuessFormat(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, "\xE1\xE6\xD5\x1A")) return TFormatGuess::Bmf;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return TFormatGuess::Png;
    // The literal is in two parts because a hex escape takes every hex digit that follows:
    // "\x01fcp" would be read as the escape \x01fc and a "p".
    if (StartsWith(bytes,
                   "\x01"
                   "fcp")) {
        return TFormatGuess::Pcf;
    }
    if (StartsWith(bytes, "\x36\x04") || StartsWith(bytes, "\x72\xB5\x4A\x86")) return TFormatGuess::Psf;
    if (StartsWith(bytes, "\x1F\x8B")) return TFormatGuess::Gzip;
    if (IsHexLine(bytes)) return TFormatGuess::UnifontHex;
    // The first tag needs its explicit length. Built from the bare literal it would end at its
    // leading zero byte, and an empty prefix matches every input.
    static constexpr std::array<std::string_view, 4> kOutlineTags = {std::string_view("\x00\x01\x00\x00", 4), "OTTO",
                                                                     "true", "ttcf"};
    for (std::string_view tag : kOutlineTags) {
        if (StartsWith(bytes, tag)) return TFormatGuess::OutlineFont;
    }
    if (WordIs(FirstWord(bytes, true), "bmf-text")) return TFormatGuess::TextForm;
    // Comment lines are passed over only for "bmf-text"; for the two formats below, a line that
    // starts with '#' is the first word and matches neither.
    const std::span<const std::uint8_t> first = FirstWord(bytes, false);
    if (WordIs(first, "STARTFONT")) return TFormatGuess::Bdf;
    if (WordIs(first, "info") && LineHas(first, " face=")) return TFormatGuess::AngelCode;
    return TFormatGuess::Unknown;
}

}  // namespace bmf
