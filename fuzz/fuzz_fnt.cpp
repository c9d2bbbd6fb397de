// The .fnt reader on arbitrary text, its pages two fixed pictures: "p.png" RGBA with
// transparent, opaque and half-transparent pixels, any other name an indexed page with a
// transparent entry. It must never crash, and a font it makes must hold exactly
// Width * Height indices a glyph, none past the palette it built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bmf/angelcode_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bmf::TImage RgbaPage() {
    bmf::TImage page;
    page.Width = page.Height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t alpha = (x + y) % 5 == 0 ? 0 : (x * y) % 7 == 0 ? 100 : 255;
            page.Pixels.insert(page.Pixels.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                                   static_cast<std::uint8_t>((x ^ y) * 4), alpha});
        }
    }
    return page;
}

bmf::TImage IndexedPage() {
    bmf::TImage page;
    page.Kind = bmf::TImageKind::Indexed;
    page.Width = page.Height = 32;
    page.Palette = {{9, 9, 9, 255}, {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 255}};
    for (int n = 0; n < 32 * 32; ++n) page.Pixels.push_back(static_cast<std::uint8_t>(n % 5));  // 4: past the table
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bmf::TImage rgba = RgbaPage();
    static const bmf::TImage indexed = IndexedPage();
    const bmf::TPageSource pages = [](const std::string& file) {
        return bmf::TPageLoad{file == "p.png" ? rgba : indexed, {}};
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::optional<int> threshold : {std::optional<int>{}, std::optional<int>{128}}) {
        const bmf::TFontRead read = bmf::ReadAngelCode(text, pages, {threshold});
        if (!read.Ok()) {
            Check(!read.Message().empty());
            continue;
        }
        Check(read.Font.InfoText.size() <= bmf::kMaxInfoLength);
        for (const bmf::TBmfGlyph& glyph : read.Font.Glyphs) {
            Check(glyph.Pixels.size() == static_cast<std::size_t>(glyph.Width) * glyph.Height);
            for (const std::uint8_t index : glyph.Pixels) Check(index <= read.Font.PaletteCount);
        }
    }
    return 0;
}
