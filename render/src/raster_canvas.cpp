#include "bmf/raster_canvas.h"

#include <algorithm>
#include <cstring>

namespace bmf {

TRasterCanvas::TRasterCanvas(int width, int height) { Resize(width, height); }

// The pixels first: when they cannot be had, the canvas keeps its size and its contents.
void TRasterCanvas::Resize(int width, int height) {
    const int newWidth = std::max(width, 0);
    const int newHeight = std::max(height, 0);
    Pixels_.assign(static_cast<std::size_t>(newWidth) * newHeight, 0);
    Width_ = newWidth;
    Height_ = newHeight;
}

namespace {

// Fills `count` pixels from `first`. Black, the background of every render, goes to
// memset, which the C library runs about twice as fast as a loop of 32-bit stores.
void FillPixels(std::uint32_t* first, std::size_t count, std::uint32_t value) {
    if (value == 0) {
        std::memset(first, 0, count * sizeof(std::uint32_t));
    } else {
        std::fill_n(first, count, value);
    }
}

}  // namespace

// Kept out of line, so that the one-pixel path of FillRect needs no stack frame.
[[gnu::noinline]] void TRasterCanvas::FillClipped(std::int32_t left, std::int32_t top, std::int32_t right,
                                                  std::int32_t bottom) {
    const std::uint32_t value = RasterPixel(Brush.Color);
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(right, Width_);
    const std::int32_t y1 = std::min(bottom, Height_);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    std::uint32_t* row = Pixels_.data() + static_cast<std::size_t>(y0) * Width_ + x0;
    if (width == static_cast<std::size_t>(Width_)) {  // whole rows are one run of pixels
        FillPixels(row, width * static_cast<std::size_t>(y1 - y0), value);
        return;
    }
    for (std::int32_t y = y0; y < y1; ++y, row += Width_) FillPixels(row, width, value);
}

void TRasterCanvas::FillSquareRow(const std::uint32_t* pixels, std::int32_t count, std::int64_t left, std::int64_t top,
                                  std::int32_t scale) {
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(top + scale, Height_);
    // The squares wholly left of the canvas, and those from its right edge on, show nothing.
    const bool inside = left >= 0 && left + std::int64_t{count} * scale <= Width_;
    const std::int64_t first = inside || left >= 0 ? 0 : std::min<std::int64_t>(count, -left / scale);
    const std::int64_t end =
        inside ? count : std::min<std::int64_t>(count, left >= Width_ ? 0 : (Width_ - left + scale - 1) / scale);
    if (y0 >= y1 || first >= end) return;
    const std::int64_t x0 = std::max<std::int64_t>(left + first * scale, 0);
    const std::int64_t x1 = std::min<std::int64_t>(left + end * scale, Width_);
    std::uint32_t* row = Pixels_.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(Width_);
    // The first row square by square, then the same run of pixels copied to the others.
    std::uint32_t* out = row + x0;
    for (std::int64_t k = first; k < end; ++k) {
        const std::int64_t squareEnd = std::min<std::int64_t>(left + (k + 1) * scale, Width_);
        const std::int64_t squareStart = std::max<std::int64_t>(left + k * scale, 0);
        out = std::fill_n(out, squareEnd - squareStart, pixels[k]);
    }
    const auto runBytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    for (std::int64_t y = y0 + 1; y < y1; ++y) {
        std::memcpy(Pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) + x0, row + x0,
                    runBytes);
    }
}

}  // namespace bmf
