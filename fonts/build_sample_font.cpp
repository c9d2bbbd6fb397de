// Builds a .bmf font from its text-art source (the format is described at the top of
// sample_font.txt):  build_sample_font SOURCE.txt OUT.bmf
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bmf/bmf_writer.h"
#include "bmf/font.h"
#include "bmf/safe_replace.h"

namespace bmf {
namespace {

constexpr int kCellRows = 9;

struct TSource {
    TBmfFont Font;
    std::string Info;
    int Colors = 0;
    std::optional<std::array<int, kCellRows>> Shade;
    std::array<bool, kCodeCount> Defined{};
};

struct TParseError {
    int Line = 0;
    std::string Reason;
};

// A glyph being read: its code and the art rows so far.
struct TPendingGlyph {
    int Code = -1;
    int Line = 0;
    std::vector<std::string> Rows;
};

bool IsArtRow(const std::string& line) {
    if (line.empty()) return false;
    for (char c : line) {
        if (c != '.' && c != '@' && (c < '1' || c > '9')) return false;
    }
    return true;
}

// "A" is that character, "0x41" the code in hex.
std::optional<int> ParseCode(const std::string& word) {
    if (word.size() == 1) return static_cast<unsigned char>(word[0]);
    if (word.size() > 2 && word.compare(0, 2, "0x") == 0) {
        try {
            std::size_t used = 0;
            const int code = std::stoi(word.substr(2), &used, 16);
            if (used == word.size() - 2 && code >= 0 && code < kCodeCount) return code;
        } catch (...) {
        }
    }
    return std::nullopt;
}

// Turns the art of one glyph into its record: blank rows above and below are trimmed
// (the box starts at the first inked row below the pen line), the advance is the width.
std::optional<TParseError> FinishGlyph(TSource& source, const TPendingGlyph& pending) {
    if (pending.Code < 0) return std::nullopt;
    if (pending.Rows.empty()) return TParseError{pending.Line, "glyph without art rows"};
    const std::size_t width = pending.Rows[0].size();
    int first = -1;
    int last = -1;
    for (int row = 0; row < static_cast<int>(pending.Rows.size()); ++row) {
        if (pending.Rows[row].size() != width) return TParseError{pending.Line + 1 + row, "row width differs from the first row"};
        if (pending.Rows[row].find_first_not_of('.') != std::string::npos) {
            if (first < 0) first = row;
            last = row;
        }
    }
    if (width > 127) return TParseError{pending.Line, "glyph wider than 127 pixels"};
    TBmfGlyph& glyph = source.Font.Glyphs[pending.Code];
    glyph.Advance = static_cast<std::int8_t>(width);
    if (first < 0) return std::nullopt;  // no ink: an empty box that only advances
    glyph.Width = static_cast<std::uint8_t>(width);
    glyph.Height = static_cast<std::uint8_t>(last - first + 1);
    glyph.OffsetY = static_cast<std::int8_t>(first);
    for (int row = first; row <= last; ++row) {
        for (char c : pending.Rows[row]) {
            int index = 0;
            if (c == '@') {
                if (!source.Shade) return TParseError{pending.Line + 1 + row, "'@' before any shade line"};
                index = (*source.Shade)[row];
            } else if (c != '.') {
                index = c - '0';
            }
            if (index > source.Colors) return TParseError{pending.Line + 1 + row, "palette index without a color line"};
            glyph.Pixels.push_back(static_cast<std::uint8_t>(index));
        }
    }
    return std::nullopt;
}

std::optional<TParseError> ParseDirective(TSource& source, TPendingGlyph& pending, const std::string& line, int lineNumber) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "info") {
        source.Info = line.size() > 5 ? line.substr(5) : std::string();
    } else if (keyword == "extra") {
        int value = 0;
        if (!(words >> value) || value < -128 || value > 127) return TParseError{lineNumber, "extra needs a number -128..127"};
        source.Font.ExtraAdvance = static_cast<std::int8_t>(value);
    } else if (keyword == "color") {
        int red = 0, green = 0, blue = 0;
        if (!(words >> red >> green >> blue) || red < 0 || red > 63 || green < 0 || green > 63 || blue < 0 || blue > 63) {
            return TParseError{lineNumber, "color needs three intensities 0..63"};
        }
        if (source.Colors == 255) return TParseError{lineNumber, "more than 255 colors"};
        ++source.Colors;
        // Kept as a load would widen them, so that the writer gives back these 6-bit values.
        source.Font.Palette[source.Colors] = {static_cast<std::uint8_t>(red * 4 + 3), static_cast<std::uint8_t>(green * 4 + 3),
                                              static_cast<std::uint8_t>(blue * 4 + 3)};
    } else if (keyword == "shade") {
        std::array<int, kCellRows> shade{};
        for (int& index : shade) {
            if (!(words >> index) || index < 1 || index > source.Colors) {
                return TParseError{lineNumber, "shade needs nine palette indices of defined colors"};
            }
        }
        source.Shade = shade;
    } else if (keyword == "glyph") {
        std::string word;
        words >> word;
        const std::optional<int> code = ParseCode(word);
        if (!code) return TParseError{lineNumber, "glyph needs one character or a code 0xNN"};
        if (source.Defined[*code]) return TParseError{lineNumber, "glyph defined twice"};
        source.Defined[*code] = true;
        pending = {*code, lineNumber, {}};
    } else {
        return TParseError{lineNumber, "unknown line: " + line};
    }
    return std::nullopt;
}

std::optional<TParseError> Parse(std::istream& in, TSource& source) {
    TPendingGlyph pending;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsArtRow(line)) {
            if (pending.Code < 0) return TParseError{lineNumber, "art row outside a glyph"};
            if (pending.Rows.size() == kCellRows) return TParseError{lineNumber, "more than 9 art rows"};
            pending.Rows.push_back(line);
            continue;
        }
        if (auto error = FinishGlyph(source, pending)) return error;
        pending = {};
        if (line.empty() || line[0] == '#') continue;
        if (auto error = ParseDirective(source, pending, line, lineNumber)) return error;
    }
    if (auto error = FinishGlyph(source, pending)) return error;
    // The palette count written is ColorCount - 1: exactly the colors defined.
    source.Font.ColorCount = static_cast<std::uint8_t>(source.Colors + 1);
    return std::nullopt;
}

}  // namespace
}  // namespace bmf

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: build_sample_font SOURCE.txt OUT.bmf\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "build_sample_font: %s: cannot open\n", argv[1]);
        return 1;
    }
    bmf::TSource source;
    if (const auto error = bmf::Parse(in, source)) {
        std::fprintf(stderr, "build_sample_font: %s:%d: %s\n", argv[1], error->Line, error->Reason.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes = bmf::EncodeFont(source.Font, source.Info);
    const bmf::TReplaceResult result = bmf::ReplaceFile(argv[2], bytes);
    if (!result.Ok()) {
        std::fprintf(stderr, "build_sample_font: %s: %s\n", argv[2], result.Message().c_str());
        return 1;
    }
    return 0;
}
