// The lines a font maker draws against, derived from the glyphs themselves: the baseline
// most letters and digits stand on, the union box of all glyphs, and the cap-height and
// x-height of `H` and `x`. Rows count in font pixels below the pen line (negative above it).
#pragma once

#include <optional>

#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

// The row under which most boxes of the letters A-Z, a-z and the digits end (the bottom
// edge shared by most of them; among equally common edges the one nearest the pen line,
// the higher one when two are as near), or 0, the pen line, when the font draws none of them.
int DefaultBaseline(const TBmfFont& font);

// The box covering every glyph's box; empty when no glyph has pixels.
TFontRect UnionBox(const TBmfFont& font);

// The top edge of `H` (cap height) and of `x` (x-height), when they have pixels.
std::optional<int> CapHeightRow(const TBmfFont& font);
std::optional<int> XHeightRow(const TBmfFont& font);

}  // namespace bmf
