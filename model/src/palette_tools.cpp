/*
 * Edits the font's palette and renumbers the glyphs' pixels when entries change places. An edit
 * that adds, drops or moves entries builds a changed copy of the palette and a map from old index
 * to new, and passes both to ReplacePalette with the counts. Entry 0 is the background: it is not
 * counted and cannot be edited, so the editable entries run from 1 to PaletteEntryCount. What
 * cannot be done comes back as a refusal with its reason.
 */
#include "bmf/palette_tools.h"

#include <algorithm>
#include <string>

namespace bmf {
namespace {

// One less than the slots, because entry 0 takes a slot but is not counted.
constexpr unsigned kMostEntries = kPaletteSize - 1;

using TRenumber = std::array<std::uint8_t, kPaletteSize>;

TRenumber Identity() {
    TRenumber map{};
    for (int index = 0; index < kPaletteSize; ++index) map[index] = static_cast<std::uint8_t>(index);
    return map;
}

// Keeps the upper six bits and sets the lower two: 0 becomes 3, 100 becomes 103 and 255 stays 255.
// A value already in this form comes out unchanged, so storing a color twice does not shift it.
std::uint8_t Stored(std::uint8_t value) { return static_cast<std::uint8_t>((value >> 2) * 4 + 3); }

std::string PastThePalette(unsigned index, unsigned count) {
    return "palette entry " + std::to_string(index) + " is past the palette's " + std::to_string(count) +
           (count == 1 ? " entry" : " entries");
}

const char* const kBackground = "palette entry 0 is the background and stays black";

// The refusal for an entry that is not one of the palette's, or empty.
std::string EntryRefusal(const TBmfFont& font, std::uint8_t index) {
    if (index == 0) return kBackground;
    const unsigned count = PaletteEntryCount(font);
    return index > count ? PastThePalette(index, count) : std::string();
}

// The counts after the palette has `count` entries instead of `before` (see the header).
std::uint8_t ColorCountFor(const TBmfFont& font, unsigned before, unsigned count) {
    // The color count takes in index 0 as well, hence count + 1, held to 255. Growing only ever
    // raises the font's count and shrinking only lowers it: going from 4 entries to 3 turns a
    // count of 5 into 4 but leaves a count of 2 alone.
    const auto covering = static_cast<std::uint8_t>(std::min(count + 1, kMostEntries));
    if (count > before) return std::max(font.ColorCount, covering);
    return std::min(font.ColorCount, covering);
}

TEditResult Resized(const TBmfFont& font, const std::array<TPaletteEntry, kPaletteSize>& palette, unsigned count,
                    const TRenumber& renumber) {
    const unsigned before = PaletteEntryCount(font);
    return {ReplacePalette(font, palette, count, ColorCountFor(font, before, count), renumber)};
}

}  // namespace

TPaletteEntry StoredColor(TPaletteEntry chosen) {
    return {Stored(chosen.Red), Stored(chosen.Green), Stored(chosen.Blue)};
}

std::array<std::size_t, kPaletteSize> PixelsPerIndex(const TBmfFont& font) {
    std::array<std::size_t, kPaletteSize> counts{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        for (const std::uint8_t pixel : glyph.Pixels) ++counts[pixel];
    }
    return counts;
}

TEditResult SetPaletteColor(const TBmfFont& font, std::uint8_t index, TPaletteEntry chosen) {
    std::string refusal = EntryRefusal(font, index);
    if (!refusal.empty()) return TEditResult::Refuse(std::move(refusal));
    return {SetPaletteEntry(font, index, StoredColor(chosen))};
}

TEditResult AddPaletteEntry(const TBmfFont& font, TPaletteEntry color) {
    const unsigned count = PaletteEntryCount(font);
    if (count >= kMostEntries) return TEditResult::Refuse("the palette already has 255 entries");
    std::array<TPaletteEntry, kPaletteSize> palette = font.Palette;
    // Entries are numbered from 1, so the new one goes to count + 1: after 3 entries it becomes
    // entry 4.
    palette[count + 1] = StoredColor(color);
    return Resized(font, palette, count + 1, Identity());
}

TEditResult RemoveLastPaletteEntry(const TBmfFont& font) {
    const unsigned count = PaletteEntryCount(font);
    if (count == 0) return TEditResult::Refuse("the palette has no entry to remove");
    // Counts glyphs rather than pixels, for the message. An entry still in use is refused, because
    // its pixels would be left pointing past the palette.
    std::size_t glyphs = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        glyphs += std::find(glyph.Pixels.begin(), glyph.Pixels.end(), count) != glyph.Pixels.end() ? 1 : 0;
    }
    if (glyphs > 0) {
        return TEditResult::Refuse("palette entry " + std::to_string(count) + " is in use by " +
                                   std::to_string(glyphs) + (glyphs == 1 ? " glyph" : " glyphs"));
    }
    std::array<TPaletteEntry, kPaletteSize> palette = font.Palette;
    palette[count] = {};
    return Resized(font, palette, count - 1, Identity());
}

TEditResult SwapPaletteEntries(const TBmfFont& font, std::uint8_t a, std::uint8_t b) {
    for (const std::uint8_t index : {a, b}) {
        std::string refusal = EntryRefusal(font, index);
        if (!refusal.empty()) return TEditResult::Refuse(std::move(refusal));
    }
    std::array<TPaletteEntry, kPaletteSize> palette = font.Palette;
    std::swap(palette[a], palette[b]);
    TRenumber renumber = Identity();
    // The pixels trade numbers along with the colors, so the glyphs look the same. After swapping
    // 2 and 5, a pixel of 2 becomes 5, which now holds its old color. With a equal to b both swaps
    // do nothing.
    std::swap(renumber[a], renumber[b]);
    return {ReplacePalette(font, palette, font.PaletteCount, font.ColorCount, renumber)};
}

TEditResult RemoveUnusedPaletteEntries(const TBmfFont& font) {
    const unsigned count = PaletteEntryCount(font);
    const std::array<std::size_t, kPaletteSize> use = PixelsPerIndex(font);
    std::array<TPaletteEntry, kPaletteSize> palette{};
    TRenumber renumber{};  // the removed entries have no pixels; they map to 0
    unsigned kept = 0;
    // Used entries close up in their old order: if only 1 and 3 of three are used, 3 becomes 2.
    for (unsigned index = 1; index <= count; ++index) {
        if (use[index] == 0) continue;
        ++kept;
        palette[kept] = font.Palette[index];
        renumber[index] = static_cast<std::uint8_t>(kept);
    }
    // With nothing to drop, the font's own counts are passed on. Resized could lower ColorCount
    // even though the palette stays the same.
    if (kept == count) return {ReplacePalette(font, font.Palette, font.PaletteCount, font.ColorCount, Identity())};
    return Resized(font, palette, kept, renumber);
}

}  // namespace bmf
