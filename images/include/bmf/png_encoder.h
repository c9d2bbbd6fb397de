// PNG files in memory, written with libspng (loaded with the first), so that whoever
// writes one writes it in one safe replace: bmf-tool's pictures, the window's export, the
// atlas pages and sheets of an export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bmf/image.h"
#include "bmf/picture.h"

namespace bmf {

// The zlib level pictures are compressed at: the default balance of size and speed.
inline constexpr int kPngCompressionLevel = 6;
// Sheets, written once and shared, are compressed harder: at level 8 a packed sheet comes
// within a few percent of the smallest zlib makes, in about half the time of level 9.
inline constexpr int kSheetCompressionLevel = 8;

struct TPngEncode {
    std::vector<std::uint8_t> Bytes;  // the file, when Ok()
    std::string Problem;              // why not, as a message says it: "cannot encode the PNG"

    bool Ok() const { return Problem.empty(); }
};

// A palette PNG (colour type 3, 8 bits a pixel): what render and chart write, and the
// window's export. The rows go unfiltered, which suits palette indices.
TPngEncode EncodePng(const TIndexedPicture& picture);

// The image as a PNG file: RGBA as 8-bit RGBA at kPngCompressionLevel, each row behind the
// filter whose bytes look smallest; indexed (a sheet) as a palette PNG of 1, 2, 4 or 8 bits a
// pixel, the fewest that hold its highest index, at kSheetCompressionLevel, with a transparency chunk
// holding the entries' alpha (when any is below 255). `pixelsPerMetre`, when not 0, is
// written as the picture's resolution (pHYs).
TPngEncode EncodePng(const TImage& image, std::uint32_t pixelsPerMetre = 0);

}  // namespace bmf
