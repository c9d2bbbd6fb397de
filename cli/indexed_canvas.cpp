/*
 * Draws filled rectangles into a picture of one byte a pixel, whose palette grows as new brush
 * colours arrive. FillRect clips the rectangle, asks IndexOf for the brush colour's palette index
 * and writes that index into the rows. IndexOf tries the last colour it resolved, then a hash
 * table with linear probing, and turns to NearestIndex once the palette holds 256 colours. Pixel
 * goes the other way, from the stored index back to a colour.
 */
#include "bmf/cli/indexed_canvas.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bmf/raster_canvas.h"

namespace bmf {
namespace {

std::size_t Slot(TColor color) { return (color * 2654435761u) >> 22; }  // 10 bits: 0..1023

}  // namespace

TIndexedCanvas::TIndexedCanvas(int width, int height) {
    Picture_.Width = std::max(width, 0);
    Picture_.Height = std::max(height, 0);
    // Rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    Picture_.Stride = (static_cast<std::size_t>(Picture_.Width) + 3) / 4 * 4;
    Picture_.Pixels.assign(Picture_.Stride * static_cast<std::size_t>(Picture_.Height), 0);
    Picture_.Palette.push_back(clBlack);
    // Keys are stored as the colour plus one, so that zero can mean a free slot.
    Keys_[Slot(clBlack)] = clBlack + 1;
}

// Compares squared distances over the three low bytes of the colours; the strict comparison keeps
// the lowest index on a tie.
std::uint8_t TIndexedCanvas::NearestIndex(TColor color) const {
    const auto channel = [](TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    std::size_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t index = 0; index < Picture_.Palette.size(); ++index) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
            const long d = channel(color, shift) - channel(Picture_.Palette[index], shift);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t TIndexedCanvas::IndexOf(TColor color) {
    if (color == LastColor_) return LastIndex_;
    std::size_t slot = Slot(color);
    while (Keys_[slot] != 0 && Keys_[slot] != color + 1) slot = (slot + 1) % Keys_.size();
    if (Keys_[slot] == 0) {
        // A full palette adds no key, so an absent colour's probe still ends at a free slot.
        if (Picture_.Palette.size() == 256) return NearestIndex(color);
        Keys_[slot] = color + 1;
        Values_[slot] = static_cast<std::uint8_t>(Picture_.Palette.size());
        Picture_.Palette.push_back(color);
    }
    LastColor_ = color;
    LastIndex_ = Values_[slot];
    return LastIndex_;
}

void TIndexedCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(right, Picture_.Width);
    const std::int32_t y1 = std::min(bottom, Picture_.Height);
    // Leaving before IndexOf keeps a rectangle wholly outside the picture from using up a palette
    // entry.
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint8_t index = IndexOf(Brush.Color);
    std::uint8_t* row = Picture_.Pixels.data() + static_cast<std::size_t>(y0) * Picture_.Stride + x0;
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    if (width == 1) {
        for (std::int32_t y = y0; y < y1; ++y, row += Picture_.Stride) *row = index;
        return;
    }
    for (std::int32_t y = y0; y < y1; ++y, row += Picture_.Stride) std::memset(row, index, width);
}

std::uint32_t TIndexedCanvas::Pixel(int x, int y) const {
    return RasterPixel(Picture_.Palette[Picture_.Pixels[static_cast<std::size_t>(y) * Picture_.Stride + x]]);
}

}  // namespace bmf
