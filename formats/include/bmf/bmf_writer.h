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

// The palette count a save writes: the font's PaletteEntryCount (bmf/font.h). Which
// glyphs it writes is IsWrittenGlyph, also there.
std::uint8_t PaletteCountToWrite(const TBmfFont& font);

// The bytes of the file a save writes. infoText longer than 255 bytes is cut to 255.
std::vector<std::uint8_t> EncodeFont(const TBmfFont& font, std::string_view infoText);
// The same with the font's own info text.
std::vector<std::uint8_t> EncodeFont(const TBmfFont& font);

// Encodes the font and replaces the file safely: on failure the old file is unchanged.
TReplaceResult SaveFont(const TBmfFont& font, std::string_view infoText, const std::string& fileName);
TReplaceResult SaveFont(const TBmfFont& font, const std::string& fileName);

}  // namespace bmf
