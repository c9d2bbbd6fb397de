/*
 * Reads and changes the box, offset and advance values of glyphs, and the font's extra advance.
 * Each setter checks the new value against the format's range first and returns a refusal text if
 * it does not fit; otherwise it returns an edit for the caller to apply. A change to several
 * glyphs is refused as a whole when one of them would leave the range.
 */
#include "bmf/glyph_metrics.h"

#include <vector>

#include "glyph_span.h"

namespace bmf {
namespace {

constexpr int kLowest = -128;
constexpr int kHighest = 127;

// The casts would wrap a value outside the range, so callers pass it through MetricRefusal first.
// Width and Height go through Resize because the pixel array has to change with the box.
void Set(TBmfGlyph& glyph, TGlyphMetric metric, int value) {
    switch (metric) {
        case TGlyphMetric::Width: glyph.Resize(static_cast<std::uint8_t>(value), glyph.Height); break;
        case TGlyphMetric::Height: glyph.Resize(glyph.Width, static_cast<std::uint8_t>(value)); break;
        case TGlyphMetric::OffsetX: glyph.OffsetX = static_cast<std::int8_t>(value); break;
        case TGlyphMetric::OffsetY: glyph.OffsetY = static_cast<std::int8_t>(value); break;
        case TGlyphMetric::Advance: glyph.Advance = static_cast<std::int8_t>(value); break;
    }
}

}  // namespace

int MetricValue(const TBmfGlyph& glyph, TGlyphMetric metric) {
    switch (metric) {
        case TGlyphMetric::Width: return glyph.Width;
        case TGlyphMetric::Height: return glyph.Height;
        case TGlyphMetric::OffsetX: return glyph.OffsetX;
        case TGlyphMetric::OffsetY: return glyph.OffsetY;
        case TGlyphMetric::Advance: return glyph.Advance;
    }
    return 0;
}

// An empty string means the value is accepted. Width and height share the range 0..255, while the
// offsets and the advance are signed bytes.
std::string MetricRefusal(TGlyphMetric metric, int value) {
    switch (metric) {
        case TGlyphMetric::Width:
            if (value > kMaxGlyphSide) return "the glyph would be wider than 255 pixels";
            return value < 0 ? "Width would leave 0..255" : "";
        case TGlyphMetric::Height:
            if (value > kMaxGlyphSide) return "the glyph would be taller than 255 pixels";
            return value < 0 ? "Height would leave 0..255" : "";
        case TGlyphMetric::OffsetX: return value < kLowest || value > kHighest ? "OffsetX would leave -128..127" : "";
        case TGlyphMetric::OffsetY: return value < kLowest || value > kHighest ? "OffsetY would leave -128..127" : "";
        case TGlyphMetric::Advance: return value < kLowest || value > kHighest ? "Advance would leave -128..127" : "";
    }
    return {};
}

// Wraps the code in a span of one, so that single and multiple changes follow the same path.
TEditResult SetMetric(const TBmfFont& font, std::uint8_t code, TGlyphMetric metric, int value) {
    return SetMetric(font, std::span<const std::uint8_t>(&code, 1), metric, value);
}

TEditResult SetMetric(const TBmfFont& font, std::span<const std::uint8_t> codes, TGlyphMetric metric, int value) {
    std::string refusal = MetricRefusal(metric, value);
    if (!refusal.empty()) return TEditResult::Refuse(std::move(refusal));
    return {EditGlyphSet(font, codes, [&](TBmfGlyph& glyph) { Set(glyph, metric, value); })};
}

TEditResult StepMetric(const TBmfFont& font, std::span<const std::uint8_t> codes, TGlyphMetric metric, int delta) {
    // A glyph without pixels still counts if it has an advance, as a space does.
    const auto hasGlyph = [&](std::uint8_t code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        return glyph.PixelCount() > 0 || glyph.Advance != 0;
    };
    std::vector<std::uint8_t> stepped;
    for (const std::uint8_t code : codes) {
        if (hasGlyph(code)) stepped.push_back(code);
    }
    // Blank codes are stepped only when the selection holds nothing else. Otherwise narrowing a
    // selection by 1 would take a blank code's width from 0 to -1 and refuse the whole step.
    if (stepped.empty()) stepped.assign(codes.begin(), codes.end());
    // All results are checked before the edit is built: one glyph with an offset of 127 refuses a
    // step of +1 for the whole selection.
    for (const std::uint8_t code : stepped) {
        std::string refusal = MetricRefusal(metric, MetricValue(font.Glyphs[code], metric) + delta);
        if (!refusal.empty()) return TEditResult::Refuse(std::move(refusal));
    }
    return {
        EditGlyphSet(font, stepped, [&](TBmfGlyph& glyph) { Set(glyph, metric, MetricValue(glyph, metric) + delta); })};
}

TEditResult SetOffsets(const TBmfFont& font, std::uint8_t code, int offsetX, int offsetY) {
    for (const auto& [metric, value] :
         {std::pair{TGlyphMetric::OffsetX, offsetX}, std::pair{TGlyphMetric::OffsetY, offsetY}}) {
        std::string refusal = MetricRefusal(metric, value);
        if (!refusal.empty()) return TEditResult::Refuse(std::move(refusal));
    }
    TBmfGlyph glyph = font.Glyphs[code];
    glyph.OffsetX = static_cast<std::int8_t>(offsetX);
    glyph.OffsetY = static_cast<std::int8_t>(offsetY);
    // Both offsets go into one edit, so a move is undone in one step.
    return {ReplaceGlyph(font, code, std::move(glyph))};
}

TEditResult SetExtraAdvance(const TBmfFont& font, int value) {
    if (value < kLowest || value > kHighest) return TEditResult::Refuse("ExtraAdvance would leave -128..127");
    // The header field is passed as an unsigned byte, and the cast keeps the bits of a negative
    // value: -1 becomes 255.
    return {SetHeaderField(font, THeaderField::ExtraAdvance, static_cast<std::uint8_t>(value))};
}

}  // namespace bmf
