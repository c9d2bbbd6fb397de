// A font as a grid sheet, the way back to a sprite sheet: one cell per code from the first
// glyph to the last, 16 a row, each cell the union of all glyph boxes, a gutter between
// the cells, on a key colour the font's palette does not hold; with the layout
// (sheet_layout.h) that reads it back to the same font, and the grid options that read its
// ink back without one (sheet_reader.h).
#pragma once

#include <optional>
#include <string>

#include "bmf/font.h"
#include "bmf/image.h"
#include "bmf/outcome.h"
#include "bmf/sheet_layout.h"
#include "bmf/sheet_reader.h"

namespace bmf {

inline constexpr TPaletteEntry kSheetKey{255, 0, 255};
inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetGutter = 1;

struct TSheetExport {
    TImage Image;            // indexed: entry 0 the key, then the font's palette
    TSheetLayout Layout;     // every written glyph's box and numbers
    TSheetOptions ReadBack;  // Grid with the cell, gutter, pen column, baseline and first code
    // The grid options as typed: "--cell 7x12 --gutter 1,1 --pen-x 1 --baseline 9 --first 32",
    // and "--key RRGGBB" when the sheet's top left pixel is not the key.
    std::string OptionsText() const;
};

// The sheet, with `gutterX` x `gutterY` pixels of key between the cells; the problem for a
// font without a glyph that has pixels.
TOutcome<TSheetExport> ExportSheet(const TBmfFont& font, int gutterX = kSheetGutter, int gutterY = kSheetGutter);

// The first colour of magenta, green, cyan, yellow, red, blue and then the shades of
// magenta that none of the font's palette entries is: the sheet's background.
TPaletteEntry SheetKeyFor(const TBmfFont& font);

}  // namespace bmf
