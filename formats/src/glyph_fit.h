// The numbers of a glyph an import made, before they are narrowed to BMF's bytes.
#pragma once

#include <optional>
#include <string>

#include "bmf/font.h"

namespace bmf {

struct TGlyphGeometry {
    int Width = 0;
    int Height = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    int Advance = 0;
};

// Why the glyph does not fit BMF (a side past 255, an offset or advance outside
// -128..127), or nothing.
inline std::optional<std::string> GlyphFitProblem(const TGlyphGeometry& g) {
    if (g.Width > 255 || g.Height > 255) {
        return "the glyph is " + std::to_string(g.Width) + "x" + std::to_string(g.Height) +
               ", larger than the 255x255 of a BMF glyph";
    }
    const struct {
        const char* Name;
        int Value;
    } fields[] = {{"OffsetX", g.OffsetX}, {"OffsetY", g.OffsetY}, {"Advance", g.Advance}};
    for (const auto& field : fields) {
        if (field.Value < -128 || field.Value > 127) {
            return std::string("its ") + field.Name + " of " + std::to_string(field.Value) +
                   " is outside BMF's -128..127";
        }
    }
    return std::nullopt;
}

inline void SetGlyph(TBmfGlyph& glyph, const TGlyphGeometry& g) {
    glyph.Width = static_cast<std::uint8_t>(g.Width);
    glyph.Height = static_cast<std::uint8_t>(g.Height);
    glyph.OffsetX = static_cast<std::int8_t>(g.OffsetX);
    glyph.OffsetY = static_cast<std::int8_t>(g.OffsetY);
    glyph.Advance = static_cast<std::int8_t>(g.Advance);
}

}  // namespace bmf
