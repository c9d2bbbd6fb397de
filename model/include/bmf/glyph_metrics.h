// A glyph's metrics set by number (the spin boxes, dragging the advance line or the pen
// point), on one glyph or on several at once, and the font's ExtraAdvance. Values outside
// the format's ranges are refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bmf/edit_result.h"
#include "bmf/font.h"

namespace bmf {

enum class TGlyphMetric { Width, Height, OffsetX, OffsetY, Advance };

// The metric's value in the glyph.
int MetricValue(const TBmfGlyph& glyph, TGlyphMetric metric);

// Why `value` does not fit the metric (Width and Height 0..255, the others -128..127), as
// "the glyph would be wider than 255 pixels" or "OffsetX would leave -128..127"; empty
// when it fits.
std::string MetricRefusal(TGlyphMetric metric, int value);

// The metric of the glyph of `code` set to `value`. Width and Height keep the pixels at the
// top left: a larger box gets index 0 at the right or bottom, a smaller one drops what falls
// outside. One glyph's successive changes of one metric merge (MergeEdits) into one step.
TEditResult SetMetric(const TBmfFont& font, std::uint8_t code, TGlyphMetric metric, int value);

// The same value for every glyph of `codes` (the grid's selection, any order, repeats
// allowed), as one edit over the codes from the lowest to the highest. Refused as a whole
// when the value does not fit; no codes give an edit that changes nothing.
TEditResult SetMetric(const TBmfFont& font, std::span<const std::uint8_t> codes, TGlyphMetric metric, int value);

// The metric of every glyph of `codes` moved by `delta` from its own value (a step of a
// spin box or a key on several glyphs), as one edit. Codes without a glyph (no pixels, no
// advance) are passed over unless every code is one, so that a step on all 256 codes
// makes no glyphs of the empty ones. Refused as a whole when a glyph's new value does not
// fit, with the reason for the first that does not.
TEditResult StepMetric(const TBmfFont& font, std::span<const std::uint8_t> codes, TGlyphMetric metric, int delta);

// Both offsets at once (dragging the pen point): the pixels stay in the box, the box moves
// against the pen point.
TEditResult SetOffsets(const TBmfFont& font, std::uint8_t code, int offsetX, int offsetY);

// The font's ExtraAdvance, -128..127.
TEditResult SetExtraAdvance(const TBmfFont& font, int value);

}  // namespace bmf
