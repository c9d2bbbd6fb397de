// The layout a sheet export writes beside its PNG (SHEET.json) and a sheet import takes
// with --layout: where each glyph's box lies in the sheet and the numbers no picture
// shows (advance, offsets, the header bytes, the palette, the info text), so that the
// sheet reads back to the very font it came from. The format is in docs/interchange.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"
#include "bmf/outcome.h"

namespace bmf {

struct TSheetLayoutGlyph {
    int Code = 0;
    int X = 0, Y = 0;  // the box's top left corner in the sheet
    int Width = 0, Height = 0;
    int OffsetX = 0, OffsetY = 0, Advance = 0;
};

struct TSheetLayout {
    TPaletteEntry Key;  // the sheet's background, a colour the palette does not hold
    // How the sheet was laid out, for a reader of the file; the glyphs' boxes alone count.
    int CellWidth = 0, CellHeight = 0, GutterX = 0, GutterY = 0, Columns = 0;
    std::array<std::uint8_t, kHeaderFieldCount> Header{};  // as TBmfFont::Header gives them
    std::vector<TPaletteEntry> Palette;                    // entries 1.. in order
    unsigned PaletteCount = 0;                             // the count a save keeps
    std::string InfoText;                                  // bytes, as the font holds them
    std::vector<TSheetLayoutGlyph> Glyphs;                 // in code order, each code once
};

// The layout as JSON text, one glyph a line.
std::string WriteSheetLayout(const TSheetLayout& layout);

// The layout from JSON text; the problem, naming the member, for anything it cannot hold.
TOutcome<TSheetLayout> ReadSheetLayout(std::string_view json);

// The most bytes a layout file may hold: 256 glyphs take a few kilobytes.
inline constexpr std::size_t kMaxSheetLayoutBytes = 1024 * 1024;

}  // namespace bmf
