// Bitmap fonts through FreeType (PCF, OpenType bitmap, Windows FON/FNT, TrueType of strikes
// only): one strike's glyphs exactly as the file has them, handed to BuildBitmapFont
// (bitmap_face.h).
#pragma once

#include <cstdint>
#include <span>

#include "bmf/bitmap_face.h"
#include "bmf/font_read.h"

namespace bmf {

// The face's glyphs for the options' codes, or why not: not a font, a damaged one, a face
// it does not have, a size that is not one of its strikes or several strikes and no size.
TFontRead ReadBitmapFace(std::span<const std::uint8_t> bytes, const TBitmapOptions& options);

// Whether the face opens and has bitmap strikes and no outlines.
bool IsBitmapOnlyFace(std::span<const std::uint8_t> bytes, int face);

}  // namespace bmf
