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

// The general case: clips the rectangle to the canvas and fills what is left. Kept out of
// line so that the one-pixel path in FillRect needs no stack frame.
[[gnu::noinline]] void FillClipped(std::uint32_t* pixels, std::int32_t canvasWidth, std::int32_t canvasHeight,
                                   std::uint32_t value, std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) {
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(right, canvasWidth);
    const std::int32_t y1 = std::min(bottom, canvasHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    std::uint32_t* row = pixels + static_cast<std::size_t>(y0) * canvasWidth + x0;
    if (width == static_cast<std::size_t>(canvasWidth)) {  // whole rows are one run of pixels
        FillPixels(row, width * static_cast<std::size_t>(y1 - y0), value);
        return;
    }
    for (std::int32_t y = y0; y < y1; ++y, row += canvasWidth) FillPixels(row, width, value);
}

}  // namespace

void TRasterCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // One pixel inside the canvas, the common case at scale 1, before any clipping work.
    // The differences are taken modulo 2^32, as the renderer's wrapped coordinates are.
    if (static_cast<std::uint32_t>(right) - static_cast<std::uint32_t>(left) == 1 &&
        static_cast<std::uint32_t>(bottom) - static_cast<std::uint32_t>(top) == 1 &&
        static_cast<std::uint32_t>(left) < static_cast<std::uint32_t>(Width_) &&
        static_cast<std::uint32_t>(top) < static_cast<std::uint32_t>(Height_)) {
        Pixels_[static_cast<std::size_t>(top) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(left)] =
            RasterPixel(Brush.Color);
        return;
    }
    FillClipped(Pixels_.data(), Width_, Height_, RasterPixel(Brush.Color), left, top, right, bottom);
}

}  // namespace bmf
