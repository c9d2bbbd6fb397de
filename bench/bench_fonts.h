// The fonts the benchmarks draw, load and save, built in code.
#pragma once

#include <cstdint>
#include <string>

#include "bmf/font.h"

namespace bmf::bench {

inline constexpr int kCanvasWidth = 1920;
inline constexpr int kCanvasHeight = 1080;

// Every code a 16x16 glyph whose pixels all use a non-zero index. The advance of 7 keeps
// a whole line of 255 of them on a 1920-pixel canvas, so no fill is clipped away.
TBmfFont SmallSquaresFont();
inline constexpr int kSmallSide = 16;
inline constexpr std::int8_t kSmallAdvance = 7;

// The bytes 1..255: 255 glyphs, 65,280 pixels.
std::string SmallSquaresText();

// 'A' is 15x34 at offset (-1, -1) with advance 15: at scale 32 four of them cover a
// 1920x1080 canvas edge to edge, each canvas pixel once.
TBmfFont LargeSquaresFont();
inline constexpr const char* kLargeSquaresText = "AAAA";
inline constexpr std::uint8_t kLargeScale = 32;

// The largest font the format holds: 255 palette triples, a 255-byte info text and all
// 256 codes with 255x255 pixels (about 16.6 MB once encoded).
TBmfFont LargestFont();
std::string LargestInfoText();

// One glyph, CODE, of 255x255 pixels of index 1 with the given advance, in a font of two
// colours (1 white, 2 red), so that a stroke with index 2 changes every pixel it crosses.
TBmfFont SolidGlyphFont(unsigned char code, std::int8_t advance);

}  // namespace bmf::bench
