// What the importers' options share (sheets, outline fonts, AngelCode .fnt): code lists
// and colours as typed on a command line or in a dialog. They give back a TFontRead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_read.h"
#include "bmf/outcome.h"

namespace bmf {

// "32-126,0xA0-0xFF": ranges and single codes 0..255, comma-separated, decimal or 0x hex,
// in the order given; the problem for anything else or a code given twice.
TOutcome<std::vector<std::uint8_t>> ParseCodeList(std::string_view text);

// Text from a foreign file, UTF-8 or (where it is not valid UTF-8) Latin-1, as code-page
// bytes; characters the code page has no byte for become '?', counted in `missing`.
std::string ToCodePageBytes(std::string_view text, std::size_t& missing);

// "RRGGBB", with or without a leading '#'.
std::optional<TPaletteEntry> ParseRgb(std::string_view text);
// The colour as "RRGGBB", in upper case.
std::string RgbText(const TPaletteEntry& color);

}  // namespace bmf
