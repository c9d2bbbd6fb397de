#include "bmf/cli/measure_canvas.h"

#include <algorithm>

#include "bmf/text_renderer.h"

namespace bmf {

void TMeasureCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (!SawBackground_) {
        SawBackground_ = true;
        return;
    }
    if (right <= left || bottom <= top) return;
    MaxRight_ = DrewAnything_ ? std::max(MaxRight_, right) : right;
    MaxBottom_ = DrewAnything_ ? std::max(MaxBottom_, bottom) : bottom;
    DrewAnything_ = true;
}

TWideSize DefaultRenderSize(const TBmfFont& font, std::string_view text, std::uint8_t scale) {
    TMeasureCanvas measure;
    TPen pen;
    RenderText(measure, 0, 0, font, text, scale, pen);
    // Squares wholly left of or above the picture need no room, so the extent never drops
    // below the pen's start: an empty drawing still gets the margin on all four sides.
    std::int64_t right = kPenStart;
    std::int64_t bottom = kPenStart;
    if (measure.DrewAnything()) {
        right = std::max<std::int64_t>(right, measure.MaxRight());
        bottom = std::max<std::int64_t>(bottom, measure.MaxBottom());
    }
    return {right + kPenStart, bottom + kPenStart};
}

}  // namespace bmf
