// Pictures as the PNG encoder takes them and image decoders give them: palette indices
// with their colours, or 8-bit red, green, blue and alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

struct TRgbaImage {
    int Width = 0;
    int Height = 0;
    // Width * Height pixels, row by row from the top, each red, green, blue, alpha.
    std::vector<std::uint8_t> Pixels;
};

// What an image decoder gives: the pixels, or why not.
struct TImageDecode {
    std::optional<TRgbaImage> Image;
    std::string Problem;  // "not a PNG image"; empty when Image is there
};

// Pixels as 0x00RRGGBB each (the raster canvas's layout, and Qt's RGB32), bits 24-31
// ignored, as a palette picture with the colours numbered in the order they first
// appear; nothing when there are more than 256.
std::optional<TIndexedPicture> IndexRgb32(int width, int height, std::span<const std::uint32_t> pixels);

// The same pixels as opaque RGBA.
TRgbaImage Rgb32ToRgba(int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace bmf
