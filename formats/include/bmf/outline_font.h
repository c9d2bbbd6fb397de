// Outline fonts (TrueType, OpenType) rasterised at one pixel size, as BMF fonts. FreeType
// renders the glyphs at the edge (decoders/); here its bitmaps become glyphs, palette
// indices and an info text. The rules are in docs/interchange.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/import_read.h"

namespace bmf {

enum class THinting {
    Native,  // FreeType's own
    Auto,    // FreeType's auto-hinter, whatever the font has
    None,
};

// The options of an outline-font import, as the command line and the import dialog set them.
struct TOutlineOptions {
    int Size = 0;    // pixels, 1..255; required
    int Levels = 2;  // 2: FreeType's monochrome bitmaps; up to 16: grey levels
    THinting Hinting = THinting::Native;
    std::optional<std::vector<std::uint8_t>> Codes;  // default 32..126
    TPaletteEntry Color{255, 255, 255};              // the ink, the last level's colour
    int Face = 0;                                    // in a collection (.ttc), from 0
};
inline constexpr int kMaxOutlineLevels = 16;
inline constexpr int kMaxOutlineSize = 255;

// The codes an outline import renders.
std::vector<std::uint8_t> OutlineCodes(const TOutlineOptions& options);

// One glyph as FreeType rendered it.
struct TOutlineGlyph {
    std::uint8_t Code = 0;
    int Width = 0;  // the bitmap
    int Height = 0;
    int Left = 0;                        // bitmap_left
    int Top = 0;                         // bitmap_top, up from the baseline
    long AdvanceX = 0;                   // 26.6 fixed point
    std::vector<std::uint8_t> Coverage;  // Width * Height values 0..255, row by row
    std::string Name;                    // for messages: "U+0041"
};

struct TOutlineFace {
    std::string Family;  // UTF-8
    std::string Style;
    std::string Copyright;  // UTF-8, empty when the face has none
    int Size = 0;           // the pixel size rendered
    std::vector<TOutlineGlyph> Glyphs;
    std::size_t Missing = 0;  // codes whose character the face lacks
};

// The font of the rendered glyphs: coverage c becomes index (c * (N - 1) + 127) / 255 and
// index k has the colour Color * k / (N - 1), rounded.
TFontRead BuildOutlineFont(const TOutlineFace& face, const TOutlineOptions& options);

}  // namespace bmf
