// Palette changes: an entry's colour, adding and removing entries, swapping two indices
// and dropping the entries no glyph uses. The palette's entries are 1..PaletteEntryCount
// (bmf/font.h); entry 0 is the background, black, and never changes.
//
// What the palette count (TBmfFont::PaletteCount) and ColorCount become:
// - setting a colour and swapping change neither;
// - adding makes the count one more and raises ColorCount to the new count + 1 (255 at
//   most), the way the writer has always made fonts;
// - removing makes the count the entries left and lowers ColorCount to that count + 1 where
//   it was higher, so that a save writes no removed entry; a lower ColorCount is kept.
// So a font whose ColorCount is its count + 1, as every font this program writes, stays so,
// and one whose ColorCount says something else keeps it wherever it still covers the count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bmf/edit_result.h"
#include "bmf/font.h"

namespace bmf {

// The colour a save and a load give back for `chosen`: each 8-bit value v is stored as
// v >> 2 and loaded as (v >> 2) * 4 + 3, so the two differ by at most 3 per channel.
TPaletteEntry StoredColor(TPaletteEntry chosen);

// How many pixels of all glyphs use each palette index.
std::array<std::size_t, kPaletteSize> PixelsPerIndex(const TBmfFont& font);

// Entry `index` (1..PaletteEntryCount) given StoredColor(chosen). Refused for entry 0 and
// for an index past the palette.
TEditResult SetPaletteColor(const TBmfFont& font, std::uint8_t index, TPaletteEntry chosen);

// A new entry after the last, StoredColor(color); refused when the palette has 255.
TEditResult AddPaletteEntry(const TBmfFont& font, TPaletteEntry color);

// The last entry removed; refused when a glyph uses it or there is none.
TEditResult RemoveLastPaletteEntry(const TBmfFont& font);

// Entries a and b (both 1..PaletteEntryCount) trade places in the palette and in every
// glyph's pixels, so that every glyph draws as before.
TEditResult SwapPaletteEntries(const TBmfFont& font, std::uint8_t a, std::uint8_t b);

// The entries no glyph uses removed, those after them moved down in order and the pixels
// renumbered with them, so that every glyph draws as before. Entries past the new count
// become black, as a load leaves them. Nothing to remove gives an edit that changes nothing.
TEditResult RemoveUnusedPaletteEntries(const TBmfFont& font);

}  // namespace bmf
