// PNG files in memory, written with zlib directly, so that whoever writes one writes it in
// one safe replace. libspng's encoder (png_codec.h) writes the sheets.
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
// window's export. Every row behind filter "none", which suits such pictures.
TPngEncode EncodePng(const TIndexedPicture& picture);

// An RGBA image (TImageKind::Rgba) as a PNG of colour type 6, each row behind the filter
// whose bytes look smallest, as libpng picks them (and with its chunking of the data), so
// that a picture comes out byte for byte as Qt's writer made it: the atlas pages of the
// .fnt export have always been so. `pixelsPerMetre`, when not 0, is written as the
// picture's resolution (pHYs).
TPngEncode EncodeFilteredPng(const TImage& image, std::uint32_t pixelsPerMetre = 0);

}  // namespace bmf
