// Bitmap fonts that FreeType reads (PCF, OpenType bitmap, Windows FON/FNT, TrueType files of
// strikes only), taken as they are: FreeType gives each glyph's bitmap at the edge
// (decoders/); here the bitmaps become glyphs of one ink colour, with their offsets and
// advances unchanged. The rules are in docs/interchange.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_read.h"

namespace bmf {

// The options of a bitmap-font import.
struct TBitmapOptions {
    std::optional<int> Size;                         // the strike, in pixels; needed only when there are several
    int Face = 0;                                    // in a file of several fonts (.fon, .ttc), from 0
    std::optional<std::vector<std::uint8_t>> Codes;  // default: every code 0..255 the face has
};

// The codes a bitmap import reads.
std::vector<std::uint8_t> BitmapCodes(const TBitmapOptions& options);

// One glyph of the strike: Ink holds Width * Height values, 1 for ink, row by row from the top.
struct TBitmapGlyph {
    std::uint8_t Code = 0;
    int Width = 0;
    int Height = 0;
    int Left = 0;     // bitmap_left: the first column, right of the pen
    int Top = 0;      // bitmap_top: the first row, up from the pen line
    int Advance = 0;  // whole pixels
    std::vector<std::uint8_t> Ink;
    std::string Name;  // for messages: "U+0041", or "0x41" where the codes are the file's own
};

struct TBitmapFace {
    std::string Info;  // UTF-8: the font's copyright, or its family name when it has none
    std::vector<TBitmapGlyph> Glyphs;
    std::vector<std::string> Warnings;  // from the edge: codes taken as the file's own, say
};

// The font of the glyphs: ink is index 1, white.
TFontRead BuildBitmapFont(const TBitmapFace& face);

}  // namespace bmf
