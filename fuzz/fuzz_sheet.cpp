// The sheet reader on arbitrary PNG bytes, decoded by libspng, in grid mode (plain, with
// margins, gutters and a pen, fixed cells) and box mode: it must never crash, and a font it
// makes must hold exactly Width * Height indices a glyph, none past the palette it built.
#include <cstddef>
#include <cstdint>
#include <span>

#include "bmf/png_codec.h"
#include "bmf/sheet_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckFont(const bmf::TFontRead& read) {
    if (!read.Ok()) {
        Check(!read.Message().empty());
        return;
    }
    for (const bmf::TBmfGlyph& glyph : read.Font.Glyphs) {
        Check(glyph.Pixels.size() == static_cast<std::size_t>(glyph.Width) * glyph.Height);
        for (const std::uint8_t index : glyph.Pixels) Check(index <= read.Font.PaletteCount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bmf::TPngDecode png = bmf::DecodePng(std::span(data, size));
    if (!png.Image) {
        Check(!png.Error.empty());
        return 0;
    }
    // Large pictures are decoded once, and read in one mode, to keep runs quick.
    const bool large = static_cast<std::size_t>(png.Image->Width) * png.Image->Height > 512 * 512;
    bmf::TSheetOptions grid;
    grid.CellWidth = 8;
    grid.CellHeight = 8;
    CheckFont(bmf::ReadSheet(*png.Image, grid));
    if (large) return 0;
    bmf::TSheetOptions spaced = grid;
    spaced.CellWidth = 5;
    spaced.CellHeight = 7;
    spaced.MarginX = spaced.MarginY = 1;
    spaced.GutterX = spaced.GutterY = 1;
    spaced.PenX = 1;
    spaced.Baseline = 5;
    spaced.AlphaThreshold = 128;
    CheckFont(bmf::ReadSheet(*png.Image, spaced));
    bmf::TSheetOptions fixed = grid;
    fixed.Fixed = true;
    fixed.First = 0;
    CheckFont(bmf::ReadSheet(*png.Image, fixed));
    bmf::TSheetOptions boxes;
    boxes.Mode = bmf::TSheetMode::Detect;
    boxes.AlphaThreshold = 1;
    boxes.First = 0;
    CheckFont(bmf::ReadSheet(*png.Image, boxes));
    return 0;
}
