// Glyphs written as text art in tests, in the pixel alphabet of the text form and of
// bmf-tool's listings (model/include/bmf/pixel_art.h): one string per row, '.' for palette
// index 0, '1'..'9', 'a'..'z' for 10..35 and 'A'..'Z' for 36..61.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmf/pixel_art.h"

namespace bmf::test {

struct TGlyphArt {
    std::uint8_t Width = 0;  // the first row's length
    std::uint8_t Height = 0;
    std::vector<std::uint8_t> Pixels;  // row by row
};

// Throws std::invalid_argument for a character outside the alphabet, which fails the test
// that wrote it.
inline TGlyphArt ParseGlyphArt(const std::vector<std::string>& rows) {
    TGlyphArt art{
        static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size()), static_cast<std::uint8_t>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (char c : row) {
            const std::optional<std::uint8_t> index = PixelIndex(c);
            if (!index) throw std::invalid_argument("glyph art: '" + std::string(1, c) + "' is not a pixel");
            art.Pixels.push_back(*index);
        }
    }
    return art;
}

// The rows of `width` x `height` indices as text art, the inverse of ParseGlyphArt; an
// index beyond the alphabet (62 and up) shows as '?'.
inline std::vector<std::string> GlyphArtRows(int width, int height, const std::uint8_t* pixels) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += PixelChar(pixels[y * width + x]).value_or('?');
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bmf::test
