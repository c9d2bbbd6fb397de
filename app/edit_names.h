// How the glyph window names its undo steps ("set Width of 'A'", "delete 3 glyphs") and
// which steps join into one when they follow each other.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "bmf/glyph_metrics.h"

namespace bmf {

// One code as GlyphName gives it ("'A'", "code 0x1F"), or "3 glyphs" for several.
QString GlyphsName(std::span<const std::uint8_t> codes);

// "Width", "Height", "OffsetX", "OffsetY", "Advance", as the format names them.
QString MetricName(TGlyphMetric metric);

// "set Width of 'A'".
QString MetricStepName(TGlyphMetric metric, std::span<const std::uint8_t> codes);

// The undo history's merge ids: successive steps of one metric (whether from a spin box,
// Alt+Left or Alt+Right, or a drag of the advance line) join when they change the same
// glyphs; so do successive changes of ExtraAdvance.
int MetricMergeId(TGlyphMetric metric);
inline constexpr int kExtraAdvanceMergeId = 20;

}  // namespace bmf
