#include "bmf/raster_canvas.h"

#include <algorithm>

namespace bmf {

TRasterCanvas::TRasterCanvas(int width, int height) { Resize(width, height); }

void TRasterCanvas::Resize(int width, int height) {
    Width_ = std::max(width, 0);
    Height_ = std::max(height, 0);
    Pixels_.assign(static_cast<std::size_t>(Width_) * Height_, 0);
}

void TRasterCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(right, Width_);
    const std::int32_t y1 = std::min(bottom, Height_);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t value = RasterPixel(Brush.Color);
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    std::uint32_t* row = Pixels_.data() + static_cast<std::size_t>(y0) * Width_ + x0;
    if (width == 1 && y1 - y0 == 1) {  // the common case at scale 1
        *row = value;
        return;
    }
    for (std::int32_t y = y0; y < y1; ++y, row += Width_) std::fill_n(row, width, value);
}

}  // namespace bmf
