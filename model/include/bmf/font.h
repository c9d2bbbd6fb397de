// The font in memory: palette, glyph table and the header bytes a BMF file carries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bmf/glyph_pixels.h"

namespace bmf {

// Red in bits 0-7, green in bits 8-15, blue in bits 16-23, bits 24-31 zero.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0;

struct TBmfGlyph {
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::int8_t OffsetX = 0;
    std::int8_t OffsetY = 0;
    std::int8_t Advance = 0;
    // Palette indices, row by row from the top; Width * Height bytes.
    TGlyphPixels Pixels;

    bool IsEmpty() const { return Width == 0 && Height == 0; }
};

struct TPaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

inline constexpr int kCodeCount = 256;
inline constexpr int kPaletteSize = 256;
// The info text's length byte holds 0..255.
inline constexpr std::size_t kMaxInfoLength = 255;

struct TBmfFont {
    std::uint8_t ColorCount = 0;
    std::uint8_t HeaderByte11 = 0;
    std::array<TPaletteEntry, kPaletteSize> Palette{};
    std::array<TBmfGlyph, kCodeCount> Glyphs{};
    std::uint8_t HeaderByte5 = 0;
    std::uint8_t HeaderByte6 = 0;
    std::uint8_t HeaderByte7 = 0;
    std::int8_t ExtraAdvance = 0;
    std::uint8_t HeaderByte9 = 0;

    // The palette entry as a TColor. Entry 0 is never loaded, so it stays black.
    // Inline: the renderer calls it once per font pixel.
    TColor PaletteColor(std::uint8_t index) const {
        const TPaletteEntry& entry = Palette[index];
        return static_cast<TColor>(entry.Red) | (static_cast<TColor>(entry.Green) << 8) |
               (static_cast<TColor>(entry.Blue) << 16);
    }

    // Empties all 256 glyphs, releasing their buffers; palette and header bytes stay.
    void ClearGlyphs();
};

// The highest palette index the glyph's pixels use, 0 for a glyph without pixels.
std::uint8_t HighestPaletteIndex(const TBmfGlyph& glyph);

}  // namespace bmf
