// Outline fonts (.ttf, .otf, .ttc) rasterised by FreeType at one pixel size: the edge of the
// outline import, which hands FreeType's bitmaps to BuildOutlineFont (outline_font.h).
#pragma once

#include <cstdint>
#include <span>

#include "bmf/import_read.h"
#include "bmf/outcome.h"
#include "bmf/outline_font.h"

namespace bmf {

// The face's glyphs for the options' codes as FreeType renders them, or why not (not a
// font, a damaged one, a face or a size it does not have).
TOutcome<TOutlineFace> RasteriseOutlineFace(std::span<const std::uint8_t> bytes, const TOutlineOptions& options);

// The font of those glyphs; an error when there are none to be had.
TFontRead ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options);

}  // namespace bmf
