/*
 * Converts file names between raw bytes and UTF-16, and makes them fit to print or to pass to a
 * shell. A byte that does not decode as UTF-8 travels through UTF-16 as a lone low surrogate,
 * which the way back turns into the same byte. Printing and shell quoting work on the bytes
 * directly and keep no state.
 */
#include "bmf/file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "bmf/utf8.h"

namespace bmf {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

void AppendUtf16(std::u16string& out, char32_t ch) {
    if (ch < 0x10000) {
        out += static_cast<char16_t>(ch);
    } else {
        // U+1F600 leaves 0xF600 here: the top bits 0x3D give 0xD83D, the low ten bits 0x200 give
        // 0xDE00.
        ch -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (ch >> 10));
        out += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string FileNameToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t ch = 0;
        const std::size_t length = utf8::Next(bytes, pos, ch);
        if (length == 0) {
            // Bytes below 0x80 are always valid, so only 0x80..0xFF ever get here.
            text += static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes[pos]));
            // Only one byte is skipped, so decoding resumes at the very next one and a valid
            // character after a bad byte survives.
            ++pos;
            continue;
        }
        AppendUtf16(text, ch);
        pos += length;
    }
    return text;
}

std::string FileNameFromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            utf8::Append(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            // 0xDCE9 becomes the byte 0xE9. This range lies within the low surrogates, so it must
            // be tested before the branch that writes U+FFFD.
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            utf8::Append(bytes, 0xFFFD);
        } else {
            utf8::Append(bytes, unit);
        }
    }
    return bytes;
}

std::string PrintableFileName(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    const auto escape = [&text](std::uint8_t byte) {
        text += "\\x";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    };
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t ch = 0;
        const std::size_t length = utf8::Next(bytes, pos, ch);
        if (length == 0) {
            escape(static_cast<std::uint8_t>(bytes[pos++]));
        } else if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) || ch == '\\') {
            // Each byte of the character is escaped, so U+0085 prints as \xc2\x85. A backslash
            // becomes \x5c, which keeps a literal \x in a name distinct from an escape.
            for (std::size_t i = 0; i < length; ++i) escape(static_cast<std::uint8_t>(bytes[pos + i]));
            pos += length;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

std::string_view FileStem(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot ends the stem: "a.tar.gz" gives "a.tar", ".profile" gives an empty stem, and a
    // name without a dot stays whole.
    return name.substr(0, name.rfind('.'));
}

std::string ShellWord(const std::string& word) {
    // An empty word must be quoted, or the shell would drop the argument.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("_./+,:=@%^-").find(c) != std::string_view::npos;
    });
    if (plain) return word;
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so the quoting closes, adds \' and
    // reopens: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace bmf
