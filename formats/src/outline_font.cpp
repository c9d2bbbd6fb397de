/*
 * Turns a rasterised outline face into a BMF font whose pixels are palette indexes on a ramp of
 * one colour. BuildOutlineFont maps each coverage byte to a level, then fills the palette so that
 * index k holds the matching shade. OutlineCodes supplies the codes to rasterise, by default
 * printable ASCII.
 */
#include "bmf/outline_font.h"

#include <algorithm>
#include <array>

#include "colour_table.h"
#include "glyph_fit.h"

namespace bmf {
namespace {

// The k-th of `top` steps from 0 to `value`, rounded to nearest: value 100, k 2, top 3 gives 403 /
// 6 = 67. At k == top it is `value` exactly.
std::uint8_t Level(std::uint8_t value, int k, int top) {
    return static_cast<std::uint8_t>((2 * value * k + top) / (2 * top));
}

std::string InfoText(const TOutlineFace& face) {
    std::string text = face.Family;
    if (!face.Style.empty()) text += (text.empty() ? "" : " ") + face.Style;
    text += (text.empty() ? "" : " ") + std::to_string(face.Size) + "px";
    if (!face.Copyright.empty()) text += ". " + face.Copyright;
    // ToCodePageBytes needs somewhere to put its count, which is not reported from here.
    std::size_t missing = 0;
    std::string bytes = ToCodePageBytes(text, missing);
    if (bytes.size() > kMaxInfoLength) bytes.resize(kMaxInfoLength);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> OutlineCodes(const TOutlineOptions& options) {
    if (options.Codes) return *options.Codes;
    std::vector<std::uint8_t> codes;
    for (int code = 32; code <= 126; ++code) codes.push_back(static_cast<std::uint8_t>(code));
    return codes;
}

TFontRead BuildOutlineFont(const TOutlineFace& face, const TOutlineOptions& options) {
    // At least two levels means top is 1 or more, so Level never divides by zero.
    const int top = std::clamp(options.Levels, 2, kMaxOutlineLevels) - 1;
    // Coverage 0..255 to the nearest of the levels 0..top, looked up rather than divided.
    std::array<std::uint8_t, 256> levels{};
    for (int coverage = 0; coverage < 256; ++coverage) {
        levels[static_cast<std::size_t>(coverage)] = static_cast<std::uint8_t>((coverage * top + 127) / 255);
    }
    TFontRead read;
    for (const TOutlineGlyph& source : face.Glyphs) {
        // The advance is in 64ths of a pixel and is rounded to whole pixels: 607 gives 9, 608
        // gives 10.
        const TGlyphGeometry geometry{source.Width, source.Height, source.Left, -source.Top,
                                      static_cast<int>((source.AdvanceX + 32) >> 6)};
        // One glyph that does not fit fails the whole font.
        if (auto problem = GlyphFitProblem(geometry)) {
            return FailedRead("the glyph of code " + std::to_string(source.Code) + " (" + source.Name + ") at " +
                              std::to_string(face.Size) + "px: " + *problem);
        }
        TBmfGlyph& glyph = read.Font.Glyphs[source.Code];
        SetGlyph(glyph, geometry);
        std::vector<std::uint8_t> pixels(source.Coverage.size());
        std::transform(source.Coverage.begin(), source.Coverage.end(), pixels.begin(),
                       [&levels](std::uint8_t coverage) { return levels[coverage]; });
        glyph.Pixels = std::move(pixels);
    }
    // Index 0 gets no palette entry here, so with top 3 ColorCount is 4 and PaletteCount 3.
    for (int k = 1; k <= top; ++k) {
        read.Font.Palette[k] = {Level(options.Color.Red, k, top), Level(options.Color.Green, k, top),
                                Level(options.Color.Blue, k, top)};
    }
    read.Font.ColorCount = static_cast<std::uint8_t>(top + 1);
    read.Font.PaletteCount = static_cast<unsigned>(top);
    read.Font.InfoText = InfoText(face);
    if (auto warning = SixBitWarning(read.Font, std::vector<bool>(static_cast<std::size_t>(top) + 1, true))) {
        read.Warnings.push_back(std::move(*warning));
    }
    if (face.Missing > 0) {
        read.Warnings.push_back(std::to_string(face.Missing) + (face.Missing == 1 ? " code has" : " codes have") +
                                " no glyph: the face lacks the character");
    }
    return read;
}

}  // namespace bmf
