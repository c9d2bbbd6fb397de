// Pictures of a raster as text, one character per pixel and a newline after each row, so
// a failing comparison shows both images.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bmf/raster_canvas.h"

namespace bmf::test {

struct TArtColor {
    char Symbol;
    std::uint32_t Pixel;  // 0x00RRGGBB
};

// The case palette's colours, plus 'x' for whatever was on a canvas before a render.
inline const std::vector<TArtColor> kLegend = {
    {'.', 0x000000}, {'R', 0xFF0000}, {'G', 0x00FF00}, {'B', 0x0000FF},
    {'W', 0xFFFFFF}, {'o', 0xFF8003}, {'x', 0x808080},
};
inline constexpr std::uint32_t kStalePixel = 0x808080;

inline char ArtSymbol(std::uint32_t pixel) {
    for (const TArtColor& color : kLegend) {
        if (color.Pixel == pixel) return color.Symbol;
    }
    return '?';
}

// The rectangle (left, top) .. (left + width, top + height) of the canvas, read through
// the raw buffer so the row layout is checked too.
inline std::string Art(const TRasterCanvas& canvas, int left, int top, int width, int height) {
    std::string art;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            art += ArtSymbol(canvas.Pixels()[static_cast<std::size_t>(y) * canvas.Width() + x]);
        }
        art += '\n';
    }
    return art;
}

inline std::string Art(const TRasterCanvas& canvas) { return Art(canvas, 0, 0, canvas.Width(), canvas.Height()); }

inline std::string Rows(const std::vector<std::string>& rows) {
    std::string art;
    for (const std::string& row : rows) art += row + '\n';
    return art;
}

// Paints the whole canvas with the stale colour, bypassing FillRect.
inline void FillStale(TRasterCanvas& canvas) {
    std::fill_n(canvas.Pixels(), static_cast<std::size_t>(canvas.Width()) * canvas.Height(), kStalePixel);
}

}  // namespace bmf::test
