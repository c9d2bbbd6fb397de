// Fonts the command tests share.
#pragma once

#include <cstdint>
#include <vector>

#include "support/font_builder.h"

namespace bmf::test {

// Two colours, an info text and two glyphs: a file every command accepts.
inline std::vector<std::uint8_t> SmallFont() {
    return FontBuilder()
        .ColorCount(3)
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Info("AB")
        .Glyph('A', 0, -2, 3, {"12", "21"})
        .Glyph('B', 0, -1, 2, {"1"})
        .Bytes();
}

inline std::vector<std::uint8_t> NotAFont() { return {'A', 'B', 'C', 'D', 'E', 'F'}; }

}  // namespace bmf::test
