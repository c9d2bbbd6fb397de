// Linux console fonts, PSF1 and PSF2 (.psf, .psfu): read as cells, written as PSF2 with a
// Unicode table of the code page. The rules are in docs/interchange.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_read.h"
#include "bmf/outcome.h"

namespace bmf {

// Each glyph is its W x H cell, OffsetX 0, the cell's top at the pen line, Advance W. With a
// Unicode table each code takes the glyph of its code-page character; without one, glyph N
// is code N for the first 256.
TFontRead ReadPsf(std::span<const std::uint8_t> bytes);

struct TPsfWrite {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> Warnings;
};

// PSF2: one cell, the union of the glyphs' boxes, 256 glyphs (glyph N is code N) and a table
// that gives glyph N the code page's character for N. A union wider or taller than 32 is refused.
TOutcome<TPsfWrite> WritePsf(const TBmfFont& font);

}  // namespace bmf
