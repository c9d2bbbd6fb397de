// Pictures as plain pixel arrays, and finding one inside another, so that a test can show
// that a glyph appears in a chart or a preview exactly, wherever the layout put it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace bmf::test {

struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, row by row

    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // The rectangle (x, y, width, height), which must lie inside the picture.
    TPicture Crop(int x, int y, int width, int height) const {
        TPicture part{width, height, {}};
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) part.Pixels.push_back(At(column, row));
        }
        return part;
    }
};

// The top-left corners (x, y), row by row, at which `needle` appears pixel for pixel.
inline std::vector<std::pair<int, int>> FindPicture(const TPicture& haystack, const TPicture& needle) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y + needle.Height <= haystack.Height; ++y) {
        for (int x = 0; x + needle.Width <= haystack.Width; ++x) {
            bool same = true;
            for (int row = 0; row < needle.Height && same; ++row) {
                for (int column = 0; column < needle.Width && same; ++column) {
                    same = haystack.At(x + column, y + row) == needle.At(column, row);
                }
            }
            if (same) found.emplace_back(x, y);
        }
    }
    return found;
}

}  // namespace bmf::test
