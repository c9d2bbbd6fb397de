// Encoding a TBmfFont into the BMF byte layout (docs/format.md), and SaveFont on top.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"
#include "bmf/safe_replace.h"

namespace bmf {

inline constexpr std::uint8_t kWrittenVersion = 0x11;

// The palette count a save writes: the largest of the count the font was loaded with,
// ColorCount - 1 and the highest index any written glyph draws with, so that a save drops
// neither an entry the file had nor a colour in use.
std::uint8_t PaletteCountToWrite(const TBmfFont& font);

// True for the glyphs a save writes: Width, Height or Advance non-zero.
bool IsWrittenGlyph(const TBmfGlyph& glyph);

// The bytes of the file a save writes. infoText longer than 255 bytes is cut to 255.
std::vector<std::uint8_t> EncodeFont(const TBmfFont& font, std::string_view infoText);
// The same with the font's own info text.
std::vector<std::uint8_t> EncodeFont(const TBmfFont& font);

// Encodes the font and replaces the file safely: on failure the old file is unchanged.
TReplaceResult SaveFont(const TBmfFont& font, std::string_view infoText, const std::string& fileName);
TReplaceResult SaveFont(const TBmfFont& font, const std::string& fileName);

}  // namespace bmf
