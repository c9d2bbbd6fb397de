// Pictures of palette indices as bmf-tool draws them, and the window's 32-bit drawing
// turned into one or into RGBA (image.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bmf/image.h"

namespace bmf {

// Red in bits 0-7, green in bits 8-15, blue in bits 16-23, as TColor.
using TPictureColor = std::uint32_t;

struct TIndexedPicture {
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;              // bytes a row, a multiple of 4
    std::vector<std::uint8_t> Pixels;    // Stride * Height, row by row from the top
    std::vector<TPictureColor> Palette;  // the colour of each index in use, at most 256
};

// Pixels as 0x00RRGGBB each (the raster canvas's layout, and Qt's RGB32), bits 24-31
// ignored, as a palette picture with the colours numbered in the order they first
// appear; nothing when there are more than 256.
std::optional<TIndexedPicture> IndexRgb32(int width, int height, std::span<const std::uint32_t> pixels);

// The same pixels as opaque RGBA.
TImage Rgb32ToRgba(int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace bmf
