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

// The palette count a save writes: ColorCount - 1 (0 when ColorCount is 0), raised to the
// highest index any written glyph draws with, so that no colour in use is dropped.
std::uint8_t PaletteCountToWrite(const TBmfFont& font);

// True for the glyphs a save writes: Width, Height or Advance non-zero.
bool IsWrittenGlyph(const TBmfGlyph& glyph);

// The bytes of the file a save writes. infoText longer than 255 bytes is cut to 255.
std::vector<std::uint8_t> EncodeFont(const TBmfFont& font, std::string_view infoText);

// Encodes the font and replaces the file safely: on failure the old file is unchanged.
TReplaceResult SaveFont(const TBmfFont& font, std::string_view infoText, const std::string& fileName);

}  // namespace bmf
