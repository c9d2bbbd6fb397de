// The font in memory: palette, glyph table and the header bytes a BMF file carries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bmf/glyph_pixels.h"

namespace bmf {

// Red in bits 0-7, green in bits 8-15, blue in bits 16-23, bits 24-31 zero.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0;

// The largest box a glyph record can describe.
inline constexpr int kMaxGlyphSide = 255;

// One glyph. Pixels always holds exactly Width * Height palette indices: every reader,
// Resize and SetBox keep it so, and everything that draws or measures relies on it without
// checking. Code that sets Width or Height by hand sets Pixels with them.
struct TBmfGlyph {
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::int8_t OffsetX = 0;
    std::int8_t OffsetY = 0;
    std::int8_t Advance = 0;
    // Palette indices, row by row from the top; Width * Height bytes.
    TGlyphPixels Pixels;

    bool IsEmpty() const { return Width == 0 && Height == 0; }
    std::size_t PixelCount() const { return std::size_t{Width} * Height; }

    // The index at column x, row y of the box; both inside it.
    std::uint8_t Pixel(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    void SetPixel(int x, int y, std::uint8_t index) { Pixels[static_cast<std::size_t>(y) * Width + x] = index; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }

    // A new box size. The pixels that stay inside keep their place from the top left; new
    // pixels are index 0. Offsets and advance are left as they are.
    void Resize(std::uint8_t width, std::uint8_t height);
    // Width, Height and the pixels at once; `pixels` must hold width * height indices.
    void SetBox(std::uint8_t width, std::uint8_t height, TGlyphPixels pixels);

    friend bool operator==(const TBmfGlyph&, const TBmfGlyph&) = default;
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

// The header bytes a font carries, in the order of the file's offsets 5..11.
enum class THeaderField : std::size_t {
    HeaderByte5,
    HeaderByte6,
    HeaderByte7,
    ExtraAdvance,  // signed
    HeaderByte9,
    ColorCount,
    HeaderByte11,
};
inline constexpr std::size_t kHeaderFieldCount = 7;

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
    // The info text the font was loaded with (or was last saved or set with), at most 255
    // bytes in a font from a file; for a file that was not a font, the four bytes found
    // where the signature should be.
    std::string InfoText;
    // How many palette triples the font was loaded with (0..255). A save writes at least
    // these, so that no entry of the file is dropped.
    unsigned PaletteCount = 0;

    // The palette entry as a TColor. Entry 0 is never loaded, so it stays black.
    // Inline: the renderer calls it once per font pixel.
    TColor PaletteColor(std::uint8_t index) const {
        const TPaletteEntry& entry = Palette[index];
        return static_cast<TColor>(entry.Red) | (static_cast<TColor>(entry.Green) << 8) |
               (static_cast<TColor>(entry.Blue) << 16);
    }

    // Empties all 256 glyphs, releasing their buffers; palette and header bytes stay.
    void ClearGlyphs();

    // A header byte by its field, as the file holds it (ExtraAdvance as its two's complement).
    std::uint8_t Header(THeaderField field) const;
    void SetHeader(THeaderField field, std::uint8_t value);

    friend bool operator==(const TBmfFont&, const TBmfFont&) = default;
};

// The first differences between two fonts, one per line ("glyph 65: Width 3, 4"), at most
// `limit` of them; empty when they are equal. For tests and checks that print a diff.
std::string FontDifference(const TBmfFont& a, const TBmfFont& b, std::size_t limit = 8);

// The highest palette index the glyph's pixels use, 0 for a glyph without pixels.
std::uint8_t HighestPaletteIndex(const TBmfGlyph& glyph);

// True for the glyphs a save writes: Width, Height or Advance non-zero. The others are
// codes without a glyph.
bool IsWrittenGlyph(const TBmfGlyph& glyph);

// How many palette entries the font has, indices 1 to this (0..255): the largest of the
// count it was loaded with, ColorCount - 1 and the highest index any written glyph draws
// with. A save writes exactly these, so that it drops neither an entry the file had nor a
// colour in use.
unsigned PaletteEntryCount(const TBmfFont& font);

}  // namespace bmf
