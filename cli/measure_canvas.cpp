#include "bmf/cli/measure_canvas.h"

#include <algorithm>

#include "bmf/text_renderer.h"

namespace bmf {

TWideSize WindowRenderSize(const TBmfFont& font, std::string_view text, std::uint8_t scale) {
    // Squares wholly left of or above the picture need no room, so the extent never drops
    // below the pen's start: an empty drawing still gets the margin on all four sides.
    std::int64_t right = kPenStart;
    std::int64_t bottom = kPenStart;
    if (const std::optional<TGlyphBox> drawn = DrawnBox(font, text, scale)) {
        right = std::max(right, drawn->Right);
        bottom = std::max(bottom, drawn->Bottom);
    }
    return {right + kPenStart, bottom + kPenStart};
}

namespace {

std::int32_t Held(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void TMovedCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    Target_.Brush = Brush;
    Target_.FillRect(Held(left + Dx_), Held(top + Dy_), Held(right + Dx_), Held(bottom + Dy_));
}

std::optional<TShownArea> TMovedCanvas::ShownArea() const {
    std::optional<TShownArea> shown = Target_.ShownArea();
    if (shown) {
        shown->Left -= Dx_;
        shown->Top -= Dy_;
    }
    return shown;
}

}  // namespace bmf
