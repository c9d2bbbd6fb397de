/*
 * Compares glyph boxes with the window's edges and with control rectangles, and derives pen starts
 * from the bounds of the whole drawing. CutSides looks at boxes one by one for a given start,
 * while StartShowingAll measures once from the default start and shifts it. Either shift ends in
 * Clamped, so a start stays within 32 bits.
 */
#include "drawing_place.h"

#include <algorithm>

#include "bmf/glyph_boxes.h"

namespace bmf {
namespace {

bool Meets(const TGlyphBox& box, const QRect& rect) {
    // The far edges are exclusive: a box from 10 to 20 misses a rectangle at x 20. Adding in 64
    // bits keeps x plus width from overflowing.
    return box.Left < std::int64_t{rect.x()} + rect.width() && box.Right > rect.x() &&
           box.Top < std::int64_t{rect.y()} + rect.height() && box.Bottom > rect.y();
}

bool MeetsAny(const TGlyphBox& box, std::span<const QRect> rects) {
    return std::any_of(rects.begin(), rects.end(), [&](const QRect& rect) { return Meets(box, rect); });
}

std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

TCutSides CutSides(const TBmfFont& font, std::string_view text, std::uint8_t scale, TPenStart start, QSize area,
                   std::span<const QRect> topControls, std::span<const QRect> leftControls) {
    TCutSides cut;
    VisitGlyphBoxes(font, text, scale, start, [&](const TGlyphBox& box) {
        cut.Top = cut.Top || (box.Top < 0 && box.Left < area.width()) || MeetsAny(box, topControls);
        cut.Left = cut.Left || (box.Left < 0 && box.Top < area.height()) || MeetsAny(box, leftControls);
        // False once both sides are cut, since further boxes cannot change the answer.
        return !(cut.Top && cut.Left);
    });
    return cut;
}

TPenStart StartShowingAll(const TBmfFont& font, std::string_view text, std::uint8_t scale) {
    const TPenStart home;
    const auto all = DrawnBox(font, text, scale, home);
    // With no drawn box there is nothing to move.
    if (!all) return home;
    // If the drawing reaches left to -8 from a start at 32, dx is 40 and its left lands on 32.
    return MovedStart(home, std::max<std::int64_t>(0, home.X - all->Left),
                      std::max<std::int64_t>(0, home.Y - all->Top));
}

TPenStart MovedStart(TPenStart start, std::int64_t dx, std::int64_t dy) {
    return {Clamped(start.X + dx), Clamped(start.Y + dy)};
}

}  // namespace bmf
