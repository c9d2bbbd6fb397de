/*
 * Collects the BDF properties a BMF font is built from and turns them into its palette, header
 * bytes and info text. Add runs while the text is being read; it keeps views and line numbers and
 * refuses nothing. Restore does the parsing afterwards and stops at the first value it cannot use,
 * and Unicode tells from the stored registry or font name how glyph codes are to be read. The
 * views point into the file's text, so that text must outlive the object, and both questions make
 * sense only after the last Add.
 */
#include "bdf_font_properties.h"

#include <algorithm>
#include <cctype>

#include "bmf/code_page.h"
#include "bmf/utf8.h"
#include "text_scan.h"

namespace bmf {
namespace {

using text::Quoted;

// The one signed header field: its range is -128 to 127 where the others take 0 to 255.
constexpr std::size_t kExtraAdvanceField = 3;  // in kBdfHeaderProperties

std::string Number(long value) { return std::to_string(value); }
std::string Number(std::size_t value) { return std::to_string(value); }

// A string's text without its quotes (a doubled quote stands for one; an unclosed string
// runs to the end of the line), or the word as written.
std::string PropertyValue(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    std::string value;
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '"') {
            // For "a""b" c the pair skips its first quote and the second is appended below, then
            // the quote after b ends the value: the result is a"b, and the c is dropped.
            if (at + 1 < rest.size() && rest[at + 1] == '"') {
                ++at;
            } else {
                break;
            }
        }
        value += rest[at];
    }
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter for bytes above 127: toupper is undefined for a negative char
               // other than EOF.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Text from a foreign file, UTF-8 or (where it is not valid UTF-8) Latin-1, as code-page bytes.
std::string ToCodePage(std::string_view value, std::size_t& missing) {
    std::string bytes;
    for (std::size_t pos = 0; pos < value.size();) {
        char32_t ch = static_cast<unsigned char>(value[pos]);
        const std::size_t length = utf8::Next(value, pos, ch);
        // A length of 0 means no valid UTF-8 starts here, so this one byte is taken as Latin-1,
        // where byte and code point are equal. The step below then moves on by at least 1, which
        // keeps the loop from standing still.
        if (length == 0) ch = static_cast<unsigned char>(value[pos]);
        pos += std::max<std::size_t>(length, 1);
        const std::optional<std::uint8_t> byte = EncodeCodePageChar(ch);
        if (!byte) ++missing;
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

// Exactly six hex digits, two for each channel: FF8000 gives 255, 128, 0.
std::optional<TPaletteEntry> Color(std::string_view value) {
    if (value.size() != 6) return std::nullopt;
    const auto red = text::HexByte(value[0], value[1]);
    const auto green = text::HexByte(value[2], value[3]);
    const auto blue = text::HexByte(value[4], value[5]);
    if (!red || !green || !blue) return std::nullopt;
    return TPaletteEntry{*red, *green, *blue};
}

TBdfProblem BadColor(std::string_view name, std::string_view value, std::size_t line) {
    return {line, std::string(name) + " must be BMF_PALETTE_1 to BMF_PALETTE_255 with a colour \"RRGGBB\", not " +
                      Quoted(value)};
}

}  // namespace

// Needs line numbers from 1, since a FirstLine of 0 means the index has not been given. The reader
// calls this in its first pass only; a second round would report every colour as repeated.
void TBdfFontProperties::Add(std::string_view name, std::string_view rest, std::size_t line,
                             std::vector<std::string>& warnings) {
    const TProperty property{rest, line};
    if (name.rfind(kBdfColorProperty, 0) == 0) {
        // By the index its name gives; of those whose name gives none, the first is kept to
        // be refused once the file has been read.
        const std::optional<long> index = text::ParseInteger(name.substr(kBdfColorProperty.size()), false);
        if (!index || *index < 1 || *index >= kPaletteSize) {
            if (BadColorName_.empty()) {
                BadColorName_ = name;
                BadColor_ = property;
            }
            return;
        }
        TColorProperty& color = Colors_[static_cast<std::size_t>(*index)];
        if (color.FirstLine == 0) {
            color.FirstLine = line;
        } else {
            // Only Last is parsed later, so an unusable earlier value for the same index does not
            // fail the read.
            warnings.push_back("palette index " + Number(*index) + " is given again on line " + Number(line) +
                               " (first on line " + Number(color.FirstLine) + "); the last one is used");
        }
        color.Last = property;
        return;
    }
    for (std::size_t field = 0; field < kHeaderFields; ++field) {
        if (name == kBdfHeaderProperties[field]) Header_[field] = property;
    }
    if (name == kBdfInfoProperty) InfoBytes_ = property;
    if (name == "COPYRIGHT") Copyright_ = property;
    if (name == "CHARSET_REGISTRY") Registry_ = property;
}

// On a problem the font may already be partly filled; the reader then replaces it with an empty
// one.
std::optional<TBdfProblem> TBdfFontProperties::Restore(TBmfFont& font, const std::optional<TPaletteEntry>& ink,
                                                       std::vector<std::string>& warnings) const {
    if (auto problem = RestoreHeaderAndPalette(font)) return problem;
    // Comes after the palette so that the caller's ink wins over both BMF_PALETTE_1 and the
    // default white.
    if (ink) font.Palette[1] = *ink;
    return RestoreInfo(font.InfoText, warnings);
}

// Problems are reported in the order of the checks, not of the file: header fields first, then a
// palette name without a usable index, then colours by rising index.
std::optional<TBdfProblem> TBdfFontProperties::RestoreHeaderAndPalette(TBmfFont& font) const {
    bool ours = !BadColorName_.empty();
    std::array<long, kHeaderFields> header{};
    for (std::size_t field = 0; field < kHeaderFields; ++field) {
        if (!Header_[field]) continue;
        ours = true;
        // Both ranges span 256 values, so min + 255 is the upper end of either: 127 or 255.
        const long min = field == kExtraAdvanceField ? -128 : 0;
        const std::string value = PropertyValue(Header_[field]->Rest);
        const std::optional<long> number = text::ParseInteger(value, false);
        if (!number || *number < min || *number > min + 255) {
            return TBdfProblem{Header_[field]->Line, std::string(kBdfHeaderProperties[field]) +
                                                         " must be a number from " + Number(min) + " to " +
                                                         Number(min + 255) + ", not " + Quoted(value)};
        }
        header[field] = *number;
    }
    if (!BadColorName_.empty()) return BadColor(BadColorName_, PropertyValue(BadColor_.Rest), BadColor_.Line);
    for (std::size_t index = 1; index < kPaletteSize; ++index) {
        const TColorProperty& property = Colors_[index];
        if (property.FirstLine == 0) continue;
        ours = true;
        const std::string value = PropertyValue(property.Last.Rest);
        const std::optional<TPaletteEntry> color = Color(value);
        if (!color) return BadColor(std::string(kBdfColorProperty) + Number(index), value, property.Last.Line);
        font.Palette[index] = *color;
        // The loop goes upwards, so the count ends as the highest index given: colours 1 and 7
        // leave 7.
        font.PaletteCount = static_cast<unsigned>(index);
    }
    // Reached with no header or palette property at all; BMF_INFO_BYTES alone does not count here.
    if (!ours) {
        font.ColorCount = 2;  // the background and the ink: a save writes one triple
        font.Palette[1] = {255, 255, 255};
        return std::nullopt;
    }
    // The indices follow the order of kBdfHeaderProperties, so the two must change together. Once
    // any header or palette property is present, a header field the file leaves out is written as
    // 0.
    font.HeaderByte5 = static_cast<std::uint8_t>(header[0]);
    font.HeaderByte6 = static_cast<std::uint8_t>(header[1]);
    font.HeaderByte7 = static_cast<std::uint8_t>(header[2]);
    font.ExtraAdvance = static_cast<std::int8_t>(header[3]);
    font.HeaderByte9 = static_cast<std::uint8_t>(header[4]);
    font.ColorCount = static_cast<std::uint8_t>(header[5]);
    font.HeaderByte11 = static_cast<std::uint8_t>(header[6]);
    return std::nullopt;
}

std::optional<TBdfProblem> TBdfFontProperties::RestoreInfo(std::string& info,
                                                           std::vector<std::string>& warnings) const {
    if (InfoBytes_) {
        const std::string hex = PropertyValue(InfoBytes_->Rest);
        for (std::size_t at = 0; at < hex.size(); at += 2) {
            // An odd digit at the end has no partner and is refused: in 4A4 the second round
            // starts at 2 and finds nothing at 3.
            const auto byte = at + 1 < hex.size() ? text::HexByte(hex[at], hex[at + 1]) : std::nullopt;
            if (!byte)
                return TBdfProblem{InfoBytes_->Line, std::string(kBdfInfoProperty) + " must be pairs of hex digits"};
            info += static_cast<char>(*byte);
        }
    } else if (Copyright_) {
        std::size_t missing = 0;
        info = ToCodePage(PropertyValue(Copyright_->Rest), missing);
        if (missing > 0) {
            warnings.push_back("the COPYRIGHT text has " + Number(missing) +
                               " characters that the code page has no byte for; they became '?'");
        }
    }
    // Measured after the conversion, so a character that took two bytes in UTF-8 counts as one
    // here.
    if (info.size() > kMaxInfoLength) {
        warnings.push_back("the info text is cut to its first 255 bytes (it had " + Number(info.size()) + ")");
        info.resize(kMaxInfoLength);
    }
    return std::nullopt;
}

// The registry from CHARSET_REGISTRY, or else from the XLFD name's thirteenth field.
std::optional<std::string> TBdfFontProperties::Registry() const {
    if (Registry_) return PropertyValue(Registry_->Rest);
    std::string_view name = text::Trim(FontName_);
    // Drops the first and last characters of a quoted name; a lone quote leaves it empty.
    if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() >= 2 ? name.size() - 2 : 0);
    if (name.empty() || name.front() != '-') return std::nullopt;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t dash = name.find('-', start);
        fields.push_back(name.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    // The leading dash makes fields[0] empty, so a full name of fourteen fields splits into 15
    // parts and the thirteenth field is fields[13].
    if (fields.size() < 15) return std::nullopt;
    return std::string(fields[13]);
}

bool TBdfFontProperties::Unicode() const {
    // Without a registry the codes are taken as Unicode, which agrees with ASCII fonts too.
    const std::optional<std::string> registry = Registry();
    // The whole registry must match: iso10646 does, ISO10646-1 does not. An empty CHARSET_REGISTRY
    // string still counts as a registry, so codes are then not Unicode.
    return !registry || EqualsIgnoringCase(*registry, "ISO10646");
}

}  // namespace bmf
