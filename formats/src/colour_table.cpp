/*
 * Gives each new colour the next palette index, then reports what BMF's narrower palette would
 * lose. IndexOf runs once per pixel colour and keeps a map from packed RGB to index beside a list
 * in index order. Fill copies that list into a read and belongs after the last IndexOf call, since
 * it takes the list as it stands. SixBitWarning works on a finished palette and needs no table.
 */
#include "colour_table.h"

#include <algorithm>
#include <map>

namespace bmf {

std::uint8_t TColourTable::IndexOf(const TPaletteEntry& color) {
    const std::uint32_t key = Key(color);
    // The starting LastKey_ matches no colour, because a key uses just the low 24 bits.
    if (key == LastKey_) return LastIndex_;
    const auto [place, added] = Indices_.try_emplace(key, std::uint8_t{0});
    // The 255th colour gets index 255. A later new colour stays in the map with index 0, so Count
    // goes on growing while Colors_ stops.
    if (added && Colors_.size() < 255) {
        Colors_.push_back(color);
        place->second = static_cast<std::uint8_t>(Colors_.size());
    }
    LastKey_ = key;
    LastIndex_ = place->second;
    return place->second;
}

void TColourTable::Fill(TFontRead& read) const {
    for (std::size_t n = 0; n < Colors_.size(); ++n) read.Font.Palette[n + 1] = Colors_[n];
    SetPaletteSize(read, static_cast<unsigned>(Colors_.size()));
}

std::string TooManyColoursReason(std::size_t count) {
    return std::to_string(count) + " colours, more than the 255 a BMF palette holds besides the background";
}

std::optional<std::string> SixBitWarning(const TBmfFont& font, const std::vector<bool>& used) {
    // 6-bit colour -> the distinct 8-bit colours and their indices.
    std::map<std::uint32_t, std::vector<std::size_t>> groups;
    for (std::size_t index = 1; index < used.size() && index < kPaletteSize; ++index) {
        if (!used[index]) continue;
        const TPaletteEntry& c = font.Palette[index];
        // Dropping two bits makes 252 and 255 both 63, so such colours fall into one group.
        const std::uint32_t narrow = (c.Red >> 2) | ((c.Green >> 2) << 8) | ((c.Blue >> 2) << 16);
        std::vector<std::size_t>& group = groups[narrow];
        const bool repeat =
            std::any_of(group.begin(), group.end(), [&](std::size_t other) { return font.Palette[other] == c; });
        // The same 8-bit colour under two indices loses nothing, so it is listed once, by its
        // lowest index.
        if (!repeat) group.push_back(index);
    }
    std::string list;
    std::size_t shown = 0;
    std::size_t more = 0;
    for (const auto& [narrow, indices] : groups) {
        if (indices.size() < 2) continue;
        // Eight groups are spelled out and the rest are counted, which bounds the message's
        // length.
        if (shown == 8) {
            ++more;
            continue;
        }
        std::string colours;
        std::string numbers;
        for (std::size_t n = 0; n < indices.size(); ++n) {
            const char* separator = n == 0 ? "" : (n + 1 == indices.size() ? " and " : ", ");
            colours += separator + RgbText(font.Palette[indices[n]]);
            numbers += separator + std::to_string(indices[n]);
        }
        list.append(shown == 0 ? "" : "; ").append(colours).append(" (indices ").append(numbers).append(")");
        ++shown;
    }
    if (shown == 0) return std::nullopt;
    if (more > 0) list += "; and " + std::to_string(more) + " more";
    return "colours that become one in BMF's 6-bit palette are kept as separate indices: " + list;
}

void SetPaletteSize(TFontRead& read, unsigned highest) {
    // With highest 255 the count would be 256, which a byte turns into 0, so it stops at 255.
    // PaletteCount keeps the uncapped number.
    read.Font.ColorCount = static_cast<std::uint8_t>(std::min(highest + 1, 255u));
    read.Font.PaletteCount = highest;
}

}  // namespace bmf
