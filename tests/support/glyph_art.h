// Glyphs written as text art in tests: one string per row, '.' for palette index 0 and
// '1'..'9' for those indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmf::test {

struct TGlyphArt {
    std::uint8_t Width = 0;  // the first row's length
    std::uint8_t Height = 0;
    std::vector<std::uint8_t> Pixels;  // row by row
};

inline TGlyphArt ParseGlyphArt(const std::vector<std::string>& rows) {
    TGlyphArt art{static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size()), static_cast<std::uint8_t>(rows.size()),
                  {}};
    for (const std::string& row : rows) {
        for (char c : row) art.Pixels.push_back(c == '.' ? 0 : static_cast<std::uint8_t>(c - '0'));
    }
    return art;
}

// The rows of `width` x `height` indices as text art, the inverse of ParseGlyphArt for
// indices up to 9.
inline std::vector<std::string> GlyphArtRows(int width, int height, const std::uint8_t* pixels) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t index = pixels[y * width + x];
            row += index == 0 ? '.' : static_cast<char>('0' + index);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bmf::test
