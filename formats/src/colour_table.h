// Numbering the colours of imported pixels, shared by the sheet and .fnt readers: each
// colour gets the next palette index on its first appearance, index 0 being the
// background; and the warning for colours BMF's 6-bit palette cannot tell apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bmf/font.h"
#include "bmf/import_read.h"

namespace bmf {

class TColourTable {
public:
    // The index of an opaque colour, 1..255; 0 once more than 255 colours were met, after
    // which only the count goes on (Overflowed, Count).
    std::uint8_t IndexOf(const TPaletteEntry& color);

    bool Overflowed() const { return Count() > 255; }
    std::size_t Count() const { return Indices_.size(); }
    // Colour n - 1 is index n.
    const std::vector<TPaletteEntry>& Colors() const { return Colors_; }

    // The font's palette, ColorCount and the palette count a save keeps.
    void Fill(TFontRead& read) const;

private:
    static std::uint32_t Key(const TPaletteEntry& c) { return c.Red | (c.Green << 8) | (c.Blue << 16); }

    std::unordered_map<std::uint32_t, std::uint8_t> Indices_;
    std::vector<TPaletteEntry> Colors_;
    std::uint32_t LastKey_ = 0xFFFFFFFF;  // the colour asked for last, which most pixels repeat
    std::uint8_t LastIndex_ = 0;
};

// "more than 255 colours" as an import's error.
std::string TooManyColoursReason(std::size_t count);

// The warning for palette entries (index n is palette[n], those in `used`) whose distinct
// 8-bit colours become one 6-bit colour in a BMF file; nothing when there are none.
std::optional<std::string> SixBitWarning(const TBmfFont& font, const std::vector<bool>& used);

// Sets ColorCount and the palette count a save keeps for palette indices 1..highest.
void SetPaletteSize(TFontRead& read, unsigned highest);

}  // namespace bmf
