// Pictures drawn as text art for the importers' tests: one string per row, each character
// a colour of a legend (RGBA) or a palette index (indexed, '0'..'9' and 'a'..'f').
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bmf/image.h"

namespace bmf::test {

// '.' black, '#' white, 'r' red, 'g' green, 'b' blue, 't' transparent, 'h' white at half alpha.
inline const std::map<char, TRgba>& DefaultLegend() {
    static const std::map<char, TRgba> legend = {
        {'.', {0, 0, 0, 255}},   {'#', {255, 255, 255, 255}}, {'r', {255, 0, 0, 255}},    {'g', {0, 255, 0, 255}},
        {'b', {0, 0, 255, 255}}, {'t', {0, 0, 0, 0}},         {'h', {255, 255, 255, 128}}};
    return legend;
}

inline TImage RgbaArt(const std::vector<std::string>& rows, const std::map<char, TRgba>& legend = DefaultLegend()) {
    TImage image;
    image.Width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    image.Height = static_cast<int>(rows.size());
    for (const std::string& row : rows) {
        for (char c : row) {
            const TRgba& colour = legend.at(c);
            image.Pixels.insert(image.Pixels.end(), {colour.Red, colour.Green, colour.Blue, colour.Alpha});
        }
    }
    return image;
}

inline TImage IndexedArt(const std::vector<std::string>& rows, std::vector<TRgba> palette) {
    TImage image;
    image.Kind = TImageKind::Indexed;
    image.Width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    image.Height = static_cast<int>(rows.size());
    image.Palette = std::move(palette);
    for (const std::string& row : rows) {
        for (char c : row) image.Pixels.push_back(static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10));
    }
    return image;
}

}  // namespace bmf::test
