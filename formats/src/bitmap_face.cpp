/*
 * Turns a face of ready-drawn bitmap glyphs into a font with one white palette entry and the info
 * text in code-page bytes. A single glyph that does not fit fails the whole read, while trouble
 * with the text only adds warnings.
 */
#include "bmf/bitmap_face.h"

#include "bmf/import_read.h"
#include "glyph_fit.h"

namespace bmf {

// A given list is returned unchanged, even when empty; otherwise the codes run from 0 to 255.
std::vector<std::uint8_t> BitmapCodes(const TBitmapOptions& options) {
    if (options.Codes) return *options.Codes;
    std::vector<std::uint8_t> codes(kCodeCount);
    for (int code = 0; code < kCodeCount; ++code)
        codes[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code);
    return codes;
}

TFontRead BuildBitmapFont(const TBitmapFace& face) {
    TFontRead read;
    for (const TBitmapGlyph& source : face.Glyphs) {
        // Top changes sign here: 7 becomes a vertical offset of -7.
        const TGlyphGeometry geometry{source.Width, source.Height, source.Left, -source.Top, source.Advance};
        if (auto problem = GlyphFitProblem(geometry)) {
            return FailedRead("the glyph of code " + std::to_string(source.Code) + " (" + source.Name +
                              "): " + *problem);
        }
        // If a code comes twice, the later glyph replaces the earlier.
        TBmfGlyph& glyph = read.Font.Glyphs[source.Code];
        SetGlyph(glyph, geometry);
        glyph.Pixels = TGlyphPixels(source.Ink);
    }
    read.Font.ColorCount = 2;
    read.Font.Palette[1] = {255, 255, 255};
    read.Font.PaletteCount = 1;
    std::size_t missing = 0;
    read.Font.InfoText = ToCodePageBytes(face.Info, missing);
    if (missing > 0) {
        read.Warnings.push_back("the info text has " + std::to_string(missing) +
                                " characters that the code page has no byte for; they became '?'");
    }
    // Measured after conversion, since the limit counts code-page bytes; the warning takes the
    // size before the cut.
    if (read.Font.InfoText.size() > kMaxInfoLength) {
        read.Warnings.push_back("the info text is cut to its first 255 bytes (it had " +
                                std::to_string(read.Font.InfoText.size()) + ")");
        read.Font.InfoText.resize(kMaxInfoLength);
    }
    read.Warnings.insert(read.Warnings.end(), face.Warnings.begin(), face.Warnings.end());
    return read;
}

}  // namespace bmf
