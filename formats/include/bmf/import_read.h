// What the importers (sheets, outline fonts, AngelCode .fnt) give back, and the pieces their
// options share: code lists and colours as typed on a command line or in a dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"

namespace bmf {

struct TImportError {
    std::size_t Line = 0;  // from 1 in a text input (.fnt); 0 when the reason says where
    std::string Reason;
};

// The font an import made, or why there is none.
struct TImportRead {
    // Complete only when Ok(), with its info text (at most 255 bytes) and the palette
    // count a save keeps.
    TBmfFont Font;
    std::vector<std::string> Warnings;
    std::optional<TImportError> Error;

    bool Ok() const { return !Error.has_value(); }
    // "LINE: reason", or the reason alone; to be prefixed by the file's name.
    std::string Message() const;
};

// An import that failed with `reason` (at `line` of a text input).
TImportRead ImportFailure(std::string reason, std::size_t line = 0);

// "32-126,0xA0-0xFF": ranges and single codes 0..255, comma-separated, decimal or 0x hex,
// in the order given. Nothing, with `error` saying why, for anything else or a code given
// twice.
std::optional<std::vector<std::uint8_t>> ParseCodeList(std::string_view text, std::string& error);

// Text from a foreign file, UTF-8 or (where it is not valid UTF-8) Latin-1, as code-page
// bytes; characters the code page has no byte for become '?', counted in `missing`.
std::string ToCodePageBytes(std::string_view text, std::size_t& missing);

// "RRGGBB", with or without a leading '#'.
std::optional<TPaletteEntry> ParseRgb(std::string_view text);
// The colour as "RRGGBB", in upper case.
std::string RgbText(const TPaletteEntry& color);

}  // namespace bmf
