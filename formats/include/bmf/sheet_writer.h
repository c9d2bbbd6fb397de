// A font as a plain grid sheet, the way back to a sprite sheet: one cell per code from the
// first glyph to the last, 16 a row, each cell the union of all glyph boxes, on a magenta
// key, with the sheet options that read it back (sheet_reader.h).
#pragma once

#include <optional>
#include <string>

#include "bmf/font.h"
#include "bmf/image.h"
#include "bmf/outcome.h"
#include "bmf/sheet_reader.h"

namespace bmf {

inline constexpr TPaletteEntry kSheetKey{255, 0, 255};
inline constexpr int kSheetColumns = 16;

struct TSheetExport {
    TImage Image;            // indexed: entry 0 the key, then the font's palette
    TSheetOptions ReadBack;  // Grid with the cell, pen column, baseline and first code
    // The options as typed: "--cell 7x12 --pen-x 1 --baseline 9 --first 32", and
    // "--key FF00FF" when the sheet's top left pixel is not the key.
    std::string OptionsText() const;
};

// The sheet; the problem for a font without a glyph that has pixels.
TOutcome<TSheetExport> ExportSheet(const TBmfFont& font);

}  // namespace bmf
