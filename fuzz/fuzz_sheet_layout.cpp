// The sheet layout's reader on arbitrary text, and a layout it takes applied to two fixed
// sheets: an indexed one whose colour table is the key and three colours, and the same as
// RGBA with a half-transparent pixel. It must never crash, and a font it makes must hold
// exactly Width * Height indices a glyph, none past the layout's palette.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bmf/sheet_layout.h"
#include "bmf/sheet_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bmf::TImage IndexedSheet() {
    bmf::TImage sheet;
    sheet.Kind = bmf::TImageKind::Indexed;
    sheet.Width = sheet.Height = 48;
    sheet.Palette = {{255, 0, 255, 255}, {255, 255, 255, 255}, {10, 20, 30, 255}, {255, 255, 255, 255}};
    for (int n = 0; n < 48 * 48; ++n) sheet.Pixels.push_back(static_cast<std::uint8_t>((n * 7) % 5));  // 4: past it
    return sheet;
}

bmf::TImage RgbaSheet(const bmf::TImage& indexed) {
    bmf::TImage sheet;
    sheet.Width = indexed.Width;
    sheet.Height = indexed.Height;
    for (std::size_t n = 0; n < indexed.Pixels.size(); ++n) {
        const bmf::TRgba c = indexed.Palette[indexed.Pixels[n] % indexed.Palette.size()];
        sheet.Pixels.insert(sheet.Pixels.end(), {c.Red, c.Green, c.Blue, n == 100 ? std::uint8_t{128} : c.Alpha});
    }
    return sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bmf::TImage indexed = IndexedSheet();
    static const bmf::TImage rgba = RgbaSheet(indexed);
    const bmf::TOutcome<bmf::TSheetLayout> layout =
        bmf::ReadSheetLayout(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!layout.Ok()) {
        Check(!layout.Problem.empty());
        return 0;
    }
    Check(layout.Value->Palette.size() < bmf::kPaletteSize && layout.Value->InfoText.size() <= bmf::kMaxInfoLength);
    bmf::TSheetOptions options;
    options.Mode = bmf::TSheetMode::Layout;
    options.Layout = *layout.Value;
    for (const bmf::TImage* sheet : {&indexed, &rgba}) {
        const bmf::TFontRead read = bmf::ReadSheet(*sheet, options);
        if (!read.Ok()) {
            Check(!read.Message().empty());
            continue;
        }
        for (const bmf::TBmfGlyph& glyph : read.Font.Glyphs) {
            Check(glyph.Pixels.size() == static_cast<std::size_t>(glyph.Width) * glyph.Height);
            for (const std::uint8_t index : glyph.Pixels) Check(index <= layout.Value->Palette.size());
        }
    }
    return 0;
}
