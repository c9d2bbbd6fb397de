// BDF (Glyph Bitmap Distribution Format 2.1), the text format of the X11 bitmap fonts that
// bitmap-font editors read and write, to and from a TBmfFont. The mapping is in
// docs/interchange.md. BDF knows only ink and background, so a BMF font's colours survive
// a round trip only through the BMF_ properties the writer adds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"

namespace bmf {

// The properties that carry what BDF has no place for; all optional when reading.
inline constexpr std::string_view kBdfHeaderProperties[] = {
    "BMF_HEADER_BYTE5", "BMF_HEADER_BYTE6", "BMF_HEADER_BYTE7",   "BMF_EXTRA_ADVANCE",
    "BMF_HEADER_BYTE9", "BMF_COLOR_COUNT",  "BMF_HEADER_BYTE11"};
inline constexpr std::string_view kBdfColorProperty = "BMF_PALETTE_";   // + index 1..255: "RRGGBB", 8-bit values
inline constexpr std::string_view kBdfInfoProperty = "BMF_INFO_BYTES";  // the info text's bytes in hex

struct TBdfWrite {
    std::string Text;
    std::vector<std::string> Warnings;  // what BDF could not hold
};

// The font as BDF: one glyph per glyph a save writes, placed by the Unicode value of its code.
// The info text goes into COMMENT, COPYRIGHT and BMF_INFO_BYTES.
TBdfWrite WriteBdf(const TBmfFont& font);

struct TBdfReadOptions {
    std::optional<TPaletteEntry> Ink;  // palette index 1; white, or the BMF_PALETTE_1 property, when not given
    bool Force = false;                // drop glyphs that do not fit BMF instead of failing
};

struct TBdfError {
    std::size_t Line = 0;  // from 1
    std::string Reason;
    bool GlyphDoesNotFit = false;  // a glyph too large for BMF, which Force would have dropped
};

struct TBdfRead {
    // Complete only when Ok(). Its InfoText is the BMF_INFO_BYTES property (or the
    // COPYRIGHT/COMMENT text), its PaletteCount the highest index of a BMF_PALETTE_
    // property, 0 without them, so that a save keeps every entry they set.
    TBmfFont Font;
    std::vector<std::string> Warnings;  // glyphs left out or dropped, text that did not fit
    std::optional<TBdfError> Error;

    bool Ok() const { return !Error.has_value(); }
    // "LINE: reason", to be prefixed by the file's name.
    std::string Message() const;
};

// Reads BDF as real files write it; the first problem that leaves no sensible font stops it.
TBdfRead ReadBdf(std::string_view text, const TBdfReadOptions& options = {});

}  // namespace bmf
