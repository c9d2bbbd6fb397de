/*
 * Paints a freehand stroke into a painter of its own, joining each new point to the last by a
 * line, and offers the whole stroke as a single edit against the glyph it started from.
 */
#include "bmf/glyph_stroke.h"

#include "glyph_painter.h"

namespace bmf {

TStroke::TStroke(const TBmfFont& font, std::uint8_t code, std::uint8_t index)
    : Code_(code), Index_(index), Before_(font.Glyphs[code]), Painter_(std::make_unique<TGlyphPainter>(Before_)) {}

TStroke::~TStroke() = default;
TStroke::TStroke(TStroke&&) noexcept = default;
TStroke& TStroke::operator=(TStroke&&) noexcept = default;

TStrokeStep TStroke::Add(TFontPoint point) {
    Line_.clear();
    // The first point has no predecessor, so its line runs from the point to itself and a single
    // click still paints.
    AppendLine(Last_.value_or(point), point, Line_);
    Last_ = point;
    TPaintCount count = Painter_->Paint(Line_, Index_);
    Changed_ = Changed_ || count.Changed > 0;
    return {count.Changed, count.BoxChanged, std::move(count.Refusal)};
}

const TBmfGlyph& TStroke::Glyph() const { return Painter_->Glyph(); }

TGlyphsEdit TStroke::Edit() const { return {Code_, {Before_}, {Changed_ ? Painter_->Glyph() : Before_}}; }

}  // namespace bmf
