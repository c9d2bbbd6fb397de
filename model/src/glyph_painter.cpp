/*
 * Paints points, lines and blocks into a private copy of one glyph, enlarging its box where the
 * drawing goes outside it. Point painting first plans which points fit and how large the box
 * becomes, then grows the box once, then sets the pixels. Block painting checks the joined box as
 * a whole instead. Coordinates are relative to the pen point, so the glyph's offsets are
 * subtracted to reach a pixel. The advance is adjusted whenever the box grows, by rules fixed when
 * the painter is made.
 */
#include "glyph_painter.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "bmf/glyph_metrics.h"

namespace bmf {
namespace {

// The smallest rectangle holding `box` and `point`.
TFontRect Union(const TFontRect& box, TFontPoint point) {
    // An empty box has no place of its own, so the result is the single pixel at the point.
    if (box.IsEmpty()) return {point.X, point.Y, 1, 1};
    const int left = std::min(box.Left, point.X);
    const int top = std::min(box.Top, point.Y);
    return {left, top, std::max(box.Right(), point.X + 1) - left, std::max(box.Bottom(), point.Y + 1) - top};
}

TFontRect Union(const TFontRect& a, const TFontRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int left = std::min(a.Left, b.Left);
    const int top = std::min(a.Top, b.Top);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

// No glyph reaches further from the pen point than this; a line's ends beyond it are cut
// back, so that a pointer far outside costs no long walk over pixels that cannot be painted.
constexpr int kReach = 1024;

bool Within(TFontPoint p) { return std::abs(p.X) <= kReach && std::abs(p.Y) <= kReach; }

// The part of the segment inside the reach square (Liang-Barsky); false when none is.
bool CutToReach(TFontPoint& from, TFontPoint& to) {
    const double x0 = from.X, y0 = from.Y, dx = double(to.X) - x0, dy = double(to.Y) - y0;
    double low = 0, high = 1;
    // Each p and q pair stands for one edge of the square, and q / p is the fraction of the
    // segment at which it crosses that edge. From (0, 0) to (2048, 0), the right edge gives 1024 /
    // 2048 = 0.5, so the line ends at (1024, 0).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + kReach, kReach - x0, y0 + kReach, kReach - y0};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge, so it is either wholly outside or not limited by
        // it; dividing by zero is avoided too.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            low = std::max(low, t);
        else
            high = std::min(high, t);
    }
    if (low > high) return false;
    from = {static_cast<int>(std::lround(x0 + low * dx)), static_cast<int>(std::lround(y0 + low * dy))};
    to = {static_cast<int>(std::lround(x0 + high * dx)), static_cast<int>(std::lround(y0 + high * dy))};
    return true;
}

}  // namespace

std::string BoxRefusal(const TFontRect& box, bool creates) {
    for (const auto& [metric, value] :
         {std::pair{TGlyphMetric::Width, box.Width}, std::pair{TGlyphMetric::Height, box.Height},
          std::pair{TGlyphMetric::OffsetX, box.Left}, std::pair{TGlyphMetric::OffsetY, box.Top}}) {
        std::string refusal = MetricRefusal(metric, value);
        if (!refusal.empty()) return refusal;
    }
    // A new glyph gets an advance of its width plus one, which has to fit a signed byte: 126
    // columns give 127 and pass, 127 columns are refused.
    return creates ? MetricRefusal(TGlyphMetric::Advance, box.Width + 1) : std::string();
}

void AppendLine(TFontPoint from, TFontPoint to, std::vector<TFontPoint>& points) {
    if ((!Within(from) || !Within(to)) && !CutToReach(from, to)) return;
    const int dx = std::abs(to.X - from.X);
    const int dy = -std::abs(to.Y - from.Y);
    const int stepX = from.X < to.X ? 1 : -1;
    const int stepY = from.Y < to.Y ? 1 : -1;
    // Bresenham's walk with dy held negative, so one error term serves every direction. From (0,
    // 0) to (3, 1) it adds (0, 0), (1, 0), (2, 1) and (3, 1). Both ends are included, and equal
    // ends give one point.
    int error = dx + dy;
    for (TFontPoint p = from;;) {
        points.push_back(p);
        if (p == to) break;
        // Both tests use the value from before either step; this lets x and y move together on a
        // diagonal.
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

// The advance follows the box's right edge when it stood at least one pixel past it, as a
// new glyph's does: a wider drawing then keeps its gap to the next glyph.
TGlyphPainter::TGlyphPainter(TBmfGlyph glyph)
    : Glyph_(std::move(glyph)),
      Creates_(!IsWrittenGlyph(Glyph_)),
      StartRight_(Glyph_.OffsetX + Glyph_.Width),
      StartAdvance_(Glyph_.Advance) {
    // With offset 0, width 5 and advance 6 the glyph qualifies, since 6 >= 5 + 1. Growing it to
    // width 8 then gives advance 9.
    Follows_ = !Creates_ && Glyph_.PixelCount() > 0 && StartAdvance_ >= StartRight_ + 1;
}

int TGlyphPainter::FollowingAdvance(const TFontRect& box) const {
    // At most the format's 127: the drawing is never refused for the advance's sake.
    return std::min(StartAdvance_ + std::max(0, box.Right() - StartRight_), 127);
}

bool TGlyphPainter::Plan(std::span<const TFontPoint> points, std::uint8_t index, bool allOrNothing,
                         TPaintCount& count) {
    Accepted_.clear();
    TFontRect box = BoxOf(Glyph_);
    bool all = true;
    for (const TFontPoint point : points) {
        if (!box.Contains(point)) {
            // Index 0 outside the box is already blank, so erasing there does not enlarge the
            // glyph.
            if (index == 0) continue;
            // Each accepted point enlarges the box that the next one is tested against, so the
            // order of points decides which are refused near the size limit.
            const TFontRect grown = Union(box, point);
            std::string refusal = BoxRefusal(grown, Creates_);
            if (!refusal.empty()) {
                count.Refusal = std::move(refusal);
                all = false;
                // This early return leaves Planned_ as it was, so the caller must not paint from a
                // failed plan.
                if (allOrNothing) return false;
                continue;
            }
            box = grown;
        }
        Accepted_.push_back(point);
    }
    Planned_ = box;
    return all;
}

void TGlyphPainter::GrowTo(const TFontRect& box) {
    const TFontRect old = BoxOf(Glyph_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(box.Width) * box.Height, 0);
    for (int row = 0; row < old.Height && !old.IsEmpty(); ++row) {
        const std::uint8_t* from = Glyph_.Pixels.data() + static_cast<std::size_t>(row) * old.Width;
        // `box` must contain the old box, or this position would fall outside the new array. If
        // the left edge moves from 2 to 0, the old pixels land two columns further right in the
        // array and so stay in place on the glyph.
        const std::size_t at = static_cast<std::size_t>(old.Top - box.Top + row) * box.Width + (old.Left - box.Left);
        std::copy_n(from, old.Width, pixels.begin() + static_cast<std::ptrdiff_t>(at));
    }
    Glyph_.SetBox(static_cast<std::uint8_t>(box.Width), static_cast<std::uint8_t>(box.Height), std::move(pixels));
    Glyph_.OffsetX = static_cast<std::int8_t>(box.Left);
    Glyph_.OffsetY = static_cast<std::int8_t>(box.Top);
    if (Creates_) Glyph_.Advance = static_cast<std::int8_t>(box.Width + 1);
    if (Follows_) Glyph_.Advance = static_cast<std::int8_t>(FollowingAdvance(box));
}

std::size_t TGlyphPainter::Set(TFontPoint point, std::uint8_t index) {
    const int column = point.X - Glyph_.OffsetX;
    const int row = point.Y - Glyph_.OffsetY;
    // Skipping equal pixels makes the count one of real changes, so a point listed twice counts
    // once. The point must already lie inside the box.
    if (Glyph_.Pixel(column, row) == index) return 0;
    Glyph_.SetPixel(column, row, index);
    return 1;
}

TPaintCount TGlyphPainter::Paint(std::span<const TFontPoint> points, std::uint8_t index) {
    TPaintCount count;
    Plan(points, index, false, count);
    if (!(Planned_ == BoxOf(Glyph_))) {
        GrowTo(Planned_);
        count.BoxChanged = true;
    }
    for (const TFontPoint point : Accepted_) count.Changed += Set(point, index);
    return count;
}

TPaintCount TGlyphPainter::PaintAll(std::span<const TFontPoint> points, std::uint8_t index) {
    TPaintCount count;
    if (!Plan(points, index, true, count)) return count;
    // The first plan did not touch the glyph, so Paint plans again from the same box and accepts
    // the same points.
    return Paint(points, index);
}

TPaintCount TGlyphPainter::PaintBlock(TFontPoint at, int width, int height, const std::uint8_t* indices) {
    TPaintCount count;
    const TFontRect block{at.X, at.Y, width, height};
    if (block.IsEmpty()) return count;
    // The whole block joins the box, including cells of index 0, and those cells also erase what
    // lies under them. A refusal comes before any pixel is set.
    const TFontRect box = Union(BoxOf(Glyph_), block);
    count.Refusal = BoxRefusal(box, Creates_);
    if (!count.Refusal.empty()) return count;
    if (!(box == BoxOf(Glyph_))) {
        GrowTo(box);
        count.BoxChanged = true;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            count.Changed += Set({at.X + column, at.Y + row}, indices[static_cast<std::size_t>(row) * width + column]);
        }
    }
    return count;
}

}  // namespace bmf
