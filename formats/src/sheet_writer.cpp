/*
 * Lays the glyphs of a BMF font out as an indexed image of equal cells, one for each code from the
 * first written glyph to the last, and describes the result both as a layout with the glyphs'
 * boxes and metrics and as grid options. One pass over the glyphs finds a cell that holds them all
 * on a common pen and baseline; a second places and copies them. Index 0 is a key colour the
 * written palette lacks, so palette entry n stays index n in the image.
 */
#include "bmf/sheet_writer.h"

#include <algorithm>
#include <cstring>

#include "bmf/bmf_writer.h"
#include "bmf/import_read.h"

namespace bmf {

// A font with cells of 6x9, pen 1, baseline 7, first code 32 and no gutters or key gives "--cell
// 6x9 --pen-x 1 --baseline 7 --first 32".
std::string TSheetExport::OptionsText() const {
    std::string text = "--cell " + std::to_string(ReadBack.CellWidth) + "x" + std::to_string(ReadBack.CellHeight);
    if (ReadBack.GutterX != 0 || ReadBack.GutterY != 0) {
        text += " --gutter " + std::to_string(ReadBack.GutterX) + "," + std::to_string(ReadBack.GutterY);
    }
    text += " --pen-x " + std::to_string(ReadBack.PenX) + " --baseline " +
            std::to_string(ReadBack.Baseline.value_or(ReadBack.CellHeight)) + " --first " +
            std::to_string(ReadBack.First);
    if (ReadBack.Key) text += " --key " + RgbText(*ReadBack.Key);
    return text;
}

// The key must differ from each palette entry that is written, since a reader that goes by colour
// takes pixels of the key colour for background and would lose that ink.
TPaletteEntry SheetKeyFor(const TBmfFont& font) {
    const unsigned colours = PaletteCountToWrite(font);
    const auto used = [&](const TPaletteEntry& colour) {
        for (unsigned n = 1; n <= colours; ++n) {
            if (font.Palette[n] == colour) return true;
        }
        return false;
    };
    constexpr TPaletteEntry kFirstChoices[] = {kSheetKey,     {0, 255, 0}, {0, 255, 255},
                                               {255, 255, 0}, {255, 0, 0}, {0, 0, 255}};
    for (const TPaletteEntry& colour : kFirstChoices) {
        if (!used(colour)) return colour;
    }
    // 256 shades for at most 255 entries: one is free.
    for (int shade = 0;; ++shade) {
        const TPaletteEntry colour{255, static_cast<std::uint8_t>(shade), 255};
        if (!used(colour)) return colour;
    }
}

TOutcome<TSheetExport> ExportSheet(const TBmfFont& font, int gutterX, int gutterY) {
    int first = -1, last = -1;
    // The union of the drawn glyphs' boxes, measured from the pen and baseline. Glyphs at offset
    // -1 with width 4 and at offset 0 with width 5 give left -1 and right 5, so a cell 6 wide. The
    // first drawn glyph replaces these zeros: if all bottoms were negative, a 0 left in the
    // comparison would win.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        if (first < 0) first = code;
        last = code;
        // A glyph without pixels still extends the code range, but its offsets must not stretch
        // the cell.
        if (glyph.Width == 0 || glyph.Height == 0) continue;
        const int x = glyph.OffsetX, y = glyph.OffsetY;
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, x + glyph.Width) : x + glyph.Width;
        bottom = any ? std::max(bottom, y + glyph.Height) : y + glyph.Height;
        any = true;
    }
    if (!any) return TOutcome<TSheetExport>::Failed("the font has no glyph with pixels, so a sheet would be empty");
    TSheetExport sheet;
    const int cellWidth = right - left;
    const int cellHeight = bottom - top;
    const int cells = last - first + 1;
    const int rows = (cells + kSheetColumns - 1) / kSheetColumns;
    const TPaletteEntry key = SheetKeyFor(font);
    TImage& image = sheet.Image;
    image.Kind = TImageKind::Indexed;
    image.Width = kSheetColumns * cellWidth + (kSheetColumns - 1) * gutterX;
    image.Height = rows * cellHeight + (rows - 1) * gutterY;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height), 0);
    image.Palette.push_back({key.Red, key.Green, key.Blue, 255});
    const unsigned colours = PaletteCountToWrite(font);
    TSheetLayout& layout = sheet.Layout;
    for (unsigned n = 1; n <= colours; ++n) {
        const TPaletteEntry& entry = font.Palette[n];
        image.Palette.push_back({entry.Red, entry.Green, entry.Blue, 255});
        layout.Palette.push_back(entry);
    }
    layout.Key = key;
    layout.CellWidth = cellWidth;
    layout.CellHeight = cellHeight;
    layout.GutterX = gutterX;
    layout.GutterY = gutterY;
    layout.Columns = kSheetColumns;
    for (std::size_t n = 0; n < kHeaderFieldCount; ++n) layout.Header[n] = font.Header(static_cast<THeaderField>(n));
    layout.PaletteCount = font.PaletteCount;
    layout.InfoText = font.InfoText.substr(0, kMaxInfoLength);
    for (int code = first; code <= last; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        // Codes without a written glyph leave their cell blank, because a grid read numbers the
        // cells consecutively from the first code.
        const int cell = code - first;
        const int cellX = (cell % kSheetColumns) * (cellWidth + gutterX);
        const int cellY = (cell / kSheetColumns) * (cellHeight + gutterY);
        const bool drawn = glyph.Width > 0 && glyph.Height > 0;
        // With left -1, a glyph at offset 0 starts one pixel into its cell. An undrawn glyph is
        // recorded at the cell's corner.
        const int x0 = drawn ? cellX + glyph.OffsetX - left : cellX;
        const int y0 = drawn ? cellY + glyph.OffsetY - top : cellY;
        layout.Glyphs.push_back({code, x0, y0, glyph.Width, glyph.Height, glyph.OffsetX, glyph.OffsetY, glyph.Advance});
        if (!drawn) continue;
        // A glyph's pixels hold exactly Width x Height indices: each row is one copy.
        for (int y = 0; y < glyph.Height; ++y) {
            std::memcpy(&image.Pixels[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(image.Width) +
                                      static_cast<std::size_t>(x0)],
                        glyph.Pixels.data() + static_cast<std::size_t>(y) * glyph.Width, glyph.Width);
        }
    }
    TSheetOptions& back = sheet.ReadBack;
    back.CellWidth = cellWidth;
    back.CellHeight = cellHeight;
    back.GutterX = gutterX;
    back.GutterY = gutterY;
    // ReadGrid subtracts the pen from where it finds ink: with left -1 the pen is 1, and ink in
    // cell column 1 gets offset 0 again.
    back.PenX = -left;
    back.Baseline = -top;
    back.First = first;
    // Without a key the grid reader takes the colour at (0, 0) as background, so a key is needed
    // only when ink covers that corner.
    if (image.Pixels[0] != 0) back.Key = key;
    return {std::move(sheet), {}};
}

}  // namespace bmf
