// Reading BDF (Glyph Bitmap Distribution Format 2.1), the text format of the X11 bitmap
// fonts, into a TBmfFont. The mapping is in docs/interchange.md; the BMF_ properties
// (bmf/bdf_properties.h) bring back what a BDF written from a BMF font could not hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/bdf_properties.h"
#include "bmf/font.h"

namespace bmf {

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
