// A glyph box in BDF's frame, shared by the BDF reader and writer. Private to the formats library.
#pragma once

#include "bmf/font.h"

namespace bmf {

// x to the right of the origin, y up from the base line.
struct TBdfBox {
    long Width = 0;
    long Height = 0;
    long X = 0;
    long Y = 0;
};

// BMF's OffsetY is the box's top below the pen line; BDF's y is the box's bottom above it.
inline TBdfBox BoxOf(const TBmfGlyph& glyph) {
    return {glyph.Width, glyph.Height, glyph.OffsetX, -(long{glyph.OffsetY} + glyph.Height)};
}

}  // namespace bmf
