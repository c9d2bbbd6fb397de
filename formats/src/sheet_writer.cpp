#include "bmf/sheet_writer.h"

#include <algorithm>
#include <cstring>

#include "bmf/bmf_writer.h"

namespace bmf {

std::string TSheetExport::OptionsText() const {
    std::string text = "--cell " + std::to_string(ReadBack.CellWidth) + "x" + std::to_string(ReadBack.CellHeight) +
                       " --pen-x " + std::to_string(ReadBack.PenX) + " --baseline " +
                       std::to_string(ReadBack.Baseline.value_or(ReadBack.CellHeight)) + " --first " +
                       std::to_string(ReadBack.First);
    if (ReadBack.Key) text += " --key " + RgbText(*ReadBack.Key);
    return text;
}

TOutcome<TSheetExport> ExportSheet(const TBmfFont& font) {
    int first = -1, last = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        if (first < 0) first = code;
        last = code;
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
    TImage& image = sheet.Image;
    image.Kind = TImageKind::Indexed;
    image.Width = kSheetColumns * cellWidth;
    image.Height = rows * cellHeight;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height), 0);
    image.Palette.push_back({kSheetKey.Red, kSheetKey.Green, kSheetKey.Blue, 255});
    const unsigned colours = PaletteCountToWrite(font);
    for (unsigned n = 1; n <= colours; ++n) {
        const TPaletteEntry& entry = font.Palette[n];
        image.Palette.push_back({entry.Red, entry.Green, entry.Blue, 255});
    }
    for (int code = first; code <= last; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph) || glyph.Width == 0 || glyph.Height == 0) continue;
        const int cell = code - first;
        const int x0 = (cell % kSheetColumns) * cellWidth + glyph.OffsetX - left;
        const int y0 = (cell / kSheetColumns) * cellHeight + glyph.OffsetY - top;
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
    back.PenX = -left;
    back.Baseline = -top;
    back.First = first;
    if (image.Pixels[0] != 0) back.Key = kSheetKey;
    return {std::move(sheet), {}};
}

}  // namespace bmf
