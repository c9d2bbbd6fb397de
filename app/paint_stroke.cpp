/*
 * Paints a pencil stroke into a private copy of one glyph. Add turns each pointer move into a line
 * of points and gives them to Paint one by one; Paint enlarges the box when a point falls outside
 * it, or records why it cannot. Before_ keeps the glyph as it was, so that Edit can pair it with
 * the result.
 */
#include "paint_stroke.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bmf/bmf_writer.h"

namespace bmf {
namespace {

// No glyph reaches further from the pen point than this.
constexpr int kReach = 1024;

// In font pixels relative to the pen point; the right and bottom edges, Left + Width and Top +
// Height, lie just outside.
struct TBox {
    int Left, Top, Width, Height;
};

TBox BoxOf(const TBmfGlyph& glyph) {
    // A glyph without pixels may still have one side set, say 0 x 5. Both become 0 here, because
    // Grown takes Width 0 to mean an empty box.
    if (glyph.PixelCount() == 0) return {glyph.OffsetX, glyph.OffsetY, 0, 0};
    return {glyph.OffsetX, glyph.OffsetY, glyph.Width, glyph.Height};
}

// The smallest box holding both. With Left 0, Width 5 and a point at X = -2, left is -2 and the
// width max(5, -1) + 2 = 7.
TBox Grown(const TBox& box, TFontPoint point) {
    if (box.Width == 0) return {point.X, point.Y, 1, 1};
    const int left = std::min(box.Left, point.X);
    const int top = std::min(box.Top, point.Y);
    return {left, top, std::max(box.Left + box.Width, point.X + 1) - left,
            std::max(box.Top + box.Height, point.Y + 1) - top};
}

// Why a glyph cannot have the box; empty when it can.
std::string Refusal(const TBox& box, bool creates) {
    if (box.Width > kMaxGlyphSide) return "the glyph would be wider than 255 pixels";
    if (box.Height > kMaxGlyphSide) return "the glyph would be taller than 255 pixels";
    if (box.Left < -128 || box.Left > 127) return "OffsetX would be outside -128..127";
    if (box.Top < -128 || box.Top > 127) return "OffsetY would be outside -128..127";
    // A new glyph's Advance is its width + 1, so its width stops at 126, well before the 255 of an
    // existing glyph.
    if (creates && box.Width + 1 > 127) return "Advance would be outside -128..127";
    return {};
}

// Bresenham's line, both ends included. Ends far beyond any glyph are held to a square
// that every glyph fits, so that a pointer far outside costs no long walk.
void Line(TFontPoint from, TFontPoint to, std::vector<TFontPoint>& points) {
    const auto hold = [](TFontPoint p) {
        return TFontPoint{std::clamp(p.X, -kReach, kReach), std::clamp(p.Y, -kReach, kReach)};
    };
    from = hold(from);
    to = hold(to);
    const int dx = std::abs(to.X - from.X);
    const int dy = -std::abs(to.Y - from.Y);
    const int stepX = from.X < to.X ? 1 : -1;
    const int stepY = from.Y < to.Y ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The points are (0,0), (1,0),
    // (2,1) and (3,1): both tests below can hold in one round, which gives the diagonal step.
    int error = dx + dy;
    for (TFontPoint p = from;;) {
        points.push_back(p);
        if (p == to) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += stepY;
        }
    }
}

}  // namespace

// Before_ is declared ahead of Glyph_ and Creates_, which are initialised from it. Creates_ then
// stays fixed, so a new glyph's Advance follows its width through the whole stroke.
TStroke::TStroke(const TBmfFont& font, std::uint8_t code, std::uint8_t index)
    : Code_(code), Index_(index), Before_(font.Glyphs[code]), Glyph_(Before_), Creates_(!IsWrittenGlyph(Before_)) {}

TStrokeStep TStroke::Add(TFontPoint point) {
    std::vector<TFontPoint> points;
    // Each later line starts on the point that ended the one before; if that was painted, Paint
    // finds the index already there and does not count it twice.
    Line(Last_.value_or(point), point, points);
    Last_ = point;
    TStrokeStep step;
    for (const TFontPoint p : points) step.Changed += Paint(p, step) ? 1 : 0;
    Changed_ = Changed_ || step.Changed > 0;
    return step;
}

bool TStroke::Paint(TFontPoint point, TStrokeStep& step) {
    // Read anew for each point, as the previous one may have grown the box.
    TBox box = BoxOf(Glyph_);
    const bool inside = point.X >= box.Left && point.Y >= box.Top && point.X < box.Left + box.Width &&
                        point.Y < box.Top + box.Height;
    if (!inside) {
        if (Index_ == 0) return false;
        const TBox grown = Grown(box, point);
        std::string refusal = Refusal(grown, Creates_);
        if (!refusal.empty()) {
            step.Refusal = std::move(refusal);
            return false;
        }
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(grown.Width) * grown.Height, 0);
        for (int row = 0; row < box.Height; ++row) {
            const std::uint8_t* from = Glyph_.Pixels.data() + static_cast<std::size_t>(row) * box.Width;
            // Where the old row begins in the new box. If the box grew from width 5 to 7 by two
            // columns on the left, old row 1 goes to 1 * 7 + 2 = 9.
            const std::size_t at =
                static_cast<std::size_t>(box.Top - grown.Top + row) * grown.Width + (box.Left - grown.Left);
            std::copy_n(from, box.Width, pixels.begin() + static_cast<std::ptrdiff_t>(at));
        }
        Glyph_.SetBox(static_cast<std::uint8_t>(grown.Width), static_cast<std::uint8_t>(grown.Height),
                      std::move(pixels));
        Glyph_.OffsetX = static_cast<std::int8_t>(grown.Left);
        Glyph_.OffsetY = static_cast<std::int8_t>(grown.Top);
        if (Creates_) Glyph_.Advance = static_cast<std::int8_t>(grown.Width + 1);
        step.BoxChanged = true;
    }
    const int column = point.X - Glyph_.OffsetX;
    const int row = point.Y - Glyph_.OffsetY;
    // Growth never ends here: the added pixel is 0 and Index_ is not, so a grown box comes with at
    // least one changed pixel and Edit keeps it.
    if (Glyph_.Pixel(column, row) == Index_) return false;
    Glyph_.SetPixel(column, row, Index_);
    return true;
}

TGlyphsEdit TStroke::Edit() const { return {Code_, {Before_}, {Changed_ ? Glyph_ : Before_}}; }

}  // namespace bmf
