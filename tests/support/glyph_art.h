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

}  // namespace bmf::test
