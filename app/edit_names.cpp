/*
 * Builds the texts and merge ids of undo steps; a step's text combines the metric's name with
 * GlyphsName, so it also tells one glyph from several.
 */
#include "edit_names.h"

#include "feedback.h"

namespace bmf {

QString GlyphsName(std::span<const std::uint8_t> codes) {
    if (codes.size() == 1) return GlyphName(codes.front());
    // An empty span comes here too and gives "0 glyphs".
    return QStringLiteral("%1 glyphs").arg(codes.size());
}

QString MetricName(TGlyphMetric metric) {
    switch (metric) {
        case TGlyphMetric::Width: return QStringLiteral("Width");
        case TGlyphMetric::Height: return QStringLiteral("Height");
        case TGlyphMetric::OffsetX: return QStringLiteral("OffsetX");
        case TGlyphMetric::OffsetY: return QStringLiteral("OffsetY");
        case TGlyphMetric::Advance: return QStringLiteral("Advance");
    }
    return {};
}

QString MetricStepName(TGlyphMetric metric, std::span<const std::uint8_t> codes) {
    return QStringLiteral("set ") + MetricName(metric) + QStringLiteral(" of ") + GlyphsName(codes);
}

// These ids must stay below kExtraAdvanceMergeId, 20, or a metric's steps would share an id with
// those of ExtraAdvance.
int MetricMergeId(TGlyphMetric metric) { return 10 + static_cast<int>(metric); }

}  // namespace bmf
