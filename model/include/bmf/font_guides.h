// The lines a font maker draws against and the exports need, derived from the glyphs
// themselves: the baseline most letters and digits stand on, the union box of all glyphs,
// and the cap-height and x-height of `H` and `x`. Rows count in font pixels below the pen
// line (negative above it).
#pragma once

#include <optional>

#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

// The baseline, in font pixels below the pen line: the line under which the ink of most
// of the letters A-Z, a-z and the digits ends (their boxes trimmed to their pixels, so that
// a font of whole cells finds its baseline too; on a tie the highest such line, since a
// baseline lies above the descenders), or 0, the pen line itself, when the font has none
// of them with ink.
int DefaultBaseline(const TBmfFont& font);

// The box covering every glyph's box; empty when no glyph has pixels.
TFontRect UnionBox(const TBmfFont& font);

// The top edge of `H` (cap height) and of `x` (x-height), when they have pixels.
std::optional<int> CapHeightRow(const TBmfFont& font);
std::optional<int> XHeightRow(const TBmfFont& font);

}  // namespace bmf
