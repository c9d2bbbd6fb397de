// The shape tools on one glyph: line, rectangle, flood fill and the colour picker. Shapes
// paint as the pencil does (a non-zero index outside the box grows it, a code without a
// glyph gets one), but land whole or not at all: a shape with a pixel the box cannot grow
// to is refused. The window previews a shape by showing EditedGlyph of the result.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bmf/edit_result.h"
#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

// The pixels of the line from `from` to `to`, both ends included, in the order drawn
// (Bresenham). Ends far beyond the reach of any glyph are first cut back along the line.
std::vector<TFontPoint> LinePoints(TFontPoint from, TFontPoint to);

// `to` moved so that the line from `from` runs at 0, 45 or 90 degrees, whichever is
// nearest its direction (the line tool with Shift): across, the same row; up or down, the
// same column; diagonal, as many columns as rows, their mean rounded up.
TFontPoint ConstrainLine(TFontPoint from, TFontPoint to);

// A line of `index` from `from` to `to` on the glyph of `code`.
TEditResult PaintLine(const TBmfFont& font, std::uint8_t code, TFontPoint from, TFontPoint to, std::uint8_t index);

enum class TShapeFill { Outline, Filled };

// The rectangle with `corner` and `opposite` as corners, both included: its one-pixel
// outline, or filled.
TEditResult PaintRectangle(const TBmfFont& font, std::uint8_t code, TFontPoint corner, TFontPoint opposite,
                           std::uint8_t index, TShapeFill fill);

// Gives `index` to the pixel at `at` and every pixel joined to it through pixels of the
// same index, left, right, up or down, within the box. Outside the box it changes nothing.
TEditResult FloodFill(const TBmfFont& font, std::uint8_t code, TFontPoint at, std::uint8_t index);

// The palette index at `at` (the colour picker); nothing outside the box.
std::optional<std::uint8_t> PickIndex(const TBmfFont& font, std::uint8_t code, TFontPoint at);

}  // namespace bmf
