/*
 * Converts packed 32-bit pixels either to a palette picture with padded rows or to RGBA bytes
 * without padding. Both functions need at least width * height values in the span.
 */
#include "bmf/picture.h"

#include <unordered_map>

namespace bmf {
namespace {

// Swaps red and blue and leaves green in place: 0xFF8000 becomes 0x0080FF.
TPictureColor FromRgb32(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace

std::optional<TIndexedPicture> IndexRgb32(int width, int height, std::span<const std::uint32_t> pixels) {
    TIndexedPicture picture;
    picture.Width = width;
    picture.Height = height;
    // Rounds up to a multiple of 4: a width of 5 gives 8. The padding bytes stay 0.
    picture.Stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    picture.Pixels.assign(picture.Stride * static_cast<std::size_t>(height), 0);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu;
            // Runs of one colour are the rule: the last one found is asked first.
            if (pixel != last || indexOf.empty()) {
                auto found = indexOf.find(pixel);
                if (found == indexOf.end()) {
                    // Stops at the 257th colour, which also keeps every index within a byte.
                    if (picture.Palette.size() == 256) return std::nullopt;
                    found = indexOf.emplace(pixel, static_cast<std::uint8_t>(picture.Palette.size())).first;
                    picture.Palette.push_back(FromRgb32(pixel));
                }
                // `last` starts as black without having an index, hence the test for an empty map
                // above: a black first pixel must still be entered.
                last = pixel;
                lastIndex = found->second;
            }
            picture.Pixels[static_cast<std::size_t>(y) * picture.Stride + x] = lastIndex;
        }
    }
    return picture;
}

TImage Rgb32ToRgba(int width, int height, std::span<const std::uint32_t> pixels) {
    TImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // The cast drops the bits above each channel, so bits 24-31 never reach the output.
        for (const int shift : {16, 8, 0}) image.Pixels.push_back(static_cast<std::uint8_t>(pixels[i] >> shift));
        image.Pixels.push_back(255);
    }
    return image;
}

}  // namespace bmf
