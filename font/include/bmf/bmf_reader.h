// Decoding the BMF byte layout (docs/format.md) into a TBmfFont, and LoadFont on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"

namespace bmf {

// The parts of the file, in the order they are read.
enum class TFontItem {
    Header,       // version, header bytes, reserved bytes and the palette count
    PaletteTriple,
    InfoText,     // the length byte and the text
    GlyphCount,
    GlyphRecord,  // the six record bytes and the pixels
};

const char* FontItemName(TFontItem item);

// Where a file ended before its declared contents.
struct TTruncation {
    std::size_t Offset = 0;  // the file's length: the first byte that was missing
    TFontItem Item = TFontItem::Header;
    unsigned Index = 0;      // 1-based number of the triple or record, 0 otherwise
    unsigned Count = 0;      // P for triples, G for records, 0 otherwise
};

// What the decoder met, beside the font it filled. The load itself never depends on it.
struct TDecodeReport {
    bool IsFont = false;     // the signature matched
    std::string Text;        // what the text box shows next: the info text, or the 4 signature bytes
    std::uint8_t Version = 0;
    unsigned PaletteCount = 0;  // P as read
    unsigned GlyphCount = 0;    // G as read
    std::optional<TTruncation> EndedEarly;
    std::size_t TrailingBytes = 0;              // bytes after the last record
    std::vector<std::uint8_t> RepeatedCodes;    // codes with more than one record, ascending
    std::vector<std::uint8_t> IndicesBeyondPalette;  // pixel indices > P, ascending

    bool Clean() const;
};

// The part of a load's text that the text box shows: up to its first zero byte, which ends
// text there. A save writes back exactly this.
std::string_view ShownText(std::string_view text);

// One sentence per oddity in the report, e.g. "ends early at offset 37, inside glyph record 2 of 5".
std::vector<std::string> DescribeProblems(const TDecodeReport& report);

// Fills `font` from `bytes` as a load does after the file was opened: the glyph table is
// cleared first; header, palette and glyphs are set only when the signature matches.
// Never reads outside `bytes`.
TDecodeReport DecodeFont(TBmfFont& font, std::span<const std::uint8_t> bytes);

struct TLoadResult {
    bool Opened = false;
    std::string Text;      // see TDecodeReport::Text; empty when not opened
    std::string Error;     // why the file could not be opened or read, when not Opened
    TDecodeReport Report;  // valid when Opened
};

// Reads the file whole, then decodes it. When it cannot be opened or read, nothing changes.
TLoadResult LoadFont(TBmfFont& font, const std::string& fileName);

// Reads a whole file into memory; on failure returns nothing and sets `error`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& fileName, std::string& error);

}  // namespace bmf
