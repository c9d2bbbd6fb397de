// Compares two pictures pixel by pixel and says where they first differ, so that a test
// that compares whole images fails with one readable line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace bmf::test {

// Empty when `actual(x, y)` equals `expected(x, y)` (0x00RRGGBB) for every pixel of the
// width x height picture that `ignored(x, y)` does not exclude; else the first pixel that
// differs, row by row, and how many do.
template <typename TActual, typename TExpected, typename TIgnored>
std::string PixelDifference(int width, int height, TActual actual, TExpected expected, TIgnored ignored) {
    std::string first;
    long count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ignored(x, y)) continue;
            const std::uint32_t got = actual(x, y);
            const std::uint32_t wanted = expected(x, y);
            if (got == wanted) continue;
            if (count++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06x, expected %06x", x, y, unsigned{got},
                              unsigned{wanted});
                first = text;
            }
        }
    }
    return count <= 1 ? first : first + " (" + std::to_string(count) + " pixels differ)";
}

template <typename TActual, typename TExpected>
std::string PixelDifference(int width, int height, TActual actual, TExpected expected) {
    return PixelDifference(width, height, actual, expected, [](int, int) { return false; });
}

}  // namespace bmf::test
