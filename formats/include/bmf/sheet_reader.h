// PNG sprite sheets as fonts: grid mode cuts the sheet into cells of one size, box mode
// finds each glyph as a rectangle of its own colour. The rules are in docs/interchange.md.
// The reader takes decoded pixels (image.h); decoders/ turns PNG bytes into them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/image.h"
#include "bmf/import_read.h"
#include "bmf/sheet_layout.h"

namespace bmf {

enum class TSheetMode {
    Grid,    // --cell WxH
    Detect,  // --detect: rectangles of another colour on the key colour
    Layout,  // --layout SHEET.json: each glyph's box and numbers as the sheet export wrote them
};

// The options of a sheet import, as the command line and the import dialog set them.
struct TSheetOptions {
    TSheetMode Mode = TSheetMode::Grid;
    int CellWidth = 0;  // grid: the cell, at least 1 x 1
    int CellHeight = 0;
    int MarginX = 0;  // grid: where the first cell starts
    int MarginY = 0;
    int GutterX = 0;  // grid: the space between cells
    int GutterY = 0;
    int First = 32;                                  // the first cell's code, unless Codes
    std::optional<std::vector<std::uint8_t>> Codes;  // the cells' codes in order
    std::optional<int> Baseline;                     // the pen line's row in a cell or rectangle; default its height
    int PenX = 0;                                    // grid: the pen's column in a cell
    bool Fixed = false;                              // grid: the whole cell is the glyph
    std::optional<TPaletteEntry> Key;                // the background; default the colour at (0, 0)
    std::optional<int> AlphaThreshold;               // 1..255: alpha from here on is opaque, below it background
    TSheetLayout Layout;                             // layout: the boxes, numbers, palette and header
};

TFontRead ReadSheet(const TImage& image, const TSheetOptions& options);

}  // namespace bmf
