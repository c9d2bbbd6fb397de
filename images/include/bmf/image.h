// A decoded picture as the importers see it: the sheet and .fnt readers take pixels, never
// PNG bytes, so that they can be tested and fuzzed on pixels made in code. Decoding lives
// at the edge (decoders/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmf {

struct TRgba {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Alpha = 255;
    friend bool operator==(const TRgba&, const TRgba&) = default;
};

enum class TImageKind {
    Rgba,     // 4 bytes a pixel: red, green, blue, alpha
    Indexed,  // 1 byte a pixel, an index into Palette
};

struct TImage {
    int Width = 0;
    int Height = 0;
    TImageKind Kind = TImageKind::Rgba;
    // Row by row from the top, without padding: Width * Height pixels of the kind's size.
    std::vector<std::uint8_t> Pixels;
    // Indexed: the colour table, alpha from the PNG's transparency chunk (255 where it has none).
    std::vector<TRgba> Palette;

    std::size_t PixelSize() const { return Kind == TImageKind::Rgba ? 4 : 1; }
    const std::uint8_t* At(int x, int y) const {
        return Pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) *
                   PixelSize();
    }
};

// What an import decodes at most: a side of 16384 pixels and 256 MiB of pixels, checked
// before anything is allocated.
inline constexpr int kMaxDecodedSide = 16384;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{256} * 1024 * 1024;

}  // namespace bmf
