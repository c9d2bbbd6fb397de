// The chart's label font: the hex digits 0-9 and A-F, 3 x 5 pixels each, drawn in code so
// that a chart is the same picture on every machine, whatever fonts it has.
#pragma once

#include <cstdint>
#include <string_view>

#include "bmf/canvas.h"

namespace bmf {

inline constexpr int kLabelDigitWidth = 3;
inline constexpr int kLabelDigitHeight = 5;

// A chart's labels: light grey beneath a glyph, dim grey for a code the font lacks.
inline constexpr TColor kLabelColor = 0xC0C0C0;
inline constexpr TColor kMissingLabelColor = 0x606060;

// The digit's pixels, row by row, '#' set and '.' clear; nothing for a character that is
// not a hex digit (0-9, A-F).
std::string_view LabelDigit(char digit);

// The width of a label of `digits` digits, one label pixel apart, each label pixel a
// square of `pixel` picture pixels.
std::int32_t LabelWidth(std::size_t digits, std::int32_t pixel);
inline std::int32_t LabelHeight(std::int32_t pixel) { return kLabelDigitHeight * pixel; }

// Fills the set pixels of `text`'s digits in `color`, the label's top left at (x, y);
// the pixels between them are left as they are.
void DrawLabel(TCanvas& canvas, std::int32_t x, std::int32_t y, std::string_view text, std::int32_t pixel,
               TColor color);

}  // namespace bmf
