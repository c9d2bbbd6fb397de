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

struct TPngEncode {
    std::vector<std::uint8_t> Bytes;  // the file, when Ok()
    std::string Problem;              // why not, as a message says it: "cannot encode the PNG"

    bool Ok() const { return Problem.empty(); }
};

// A palette PNG (colour type 3, 8 bits a pixel): what render and chart write, and the
// window's export. The rows go unfiltered, which suits palette indices.
TPngEncode EncodePng(const TIndexedPicture& picture);

// The image as a PNG file: RGBA as 8-bit RGBA, each row behind the filter whose bytes look
// smallest; indexed as an 8-bit palette PNG whose transparency chunk holds the entries'
// alpha (when any is below 255). `pixelsPerMetre`, when not 0, is written as the picture's
// resolution (pHYs).
TPngEncode EncodePng(const TImage& image, std::uint32_t pixelsPerMetre = 0);

}  // namespace bmf
