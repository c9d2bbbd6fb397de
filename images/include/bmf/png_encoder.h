// PNG files in memory, so that whoever writes one writes it in one safe replace. Every
// PNG the window and bmf-tool write is encoded here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bmf/picture.h"

namespace bmf {

// The zlib level pictures are compressed at: the default balance of size and speed.
inline constexpr int kPngCompressionLevel = 6;

struct TPngEncode {
    std::vector<std::uint8_t> Bytes;  // the file; empty when the encoding failed
    bool Ok() const { return !Bytes.empty(); }
    // Why it failed, as a message says it.
    static constexpr const char* kProblem = "cannot encode the PNG";
};

// A palette PNG (colour type 3, 8 bits a pixel): what render and chart write, and the
// window's export. Every row behind filter "none", which suits such pictures.
TPngEncode EncodePng(const TIndexedPicture& picture);

// An RGBA PNG (colour type 6, 8 bits a channel), each row behind the filter whose bytes
// look smallest, as libpng picks them (and with its chunking of the data), so that a
// picture comes out byte for byte as Qt's writer made it. `pixelsPerMetre`, when not 0,
// is written as the picture's resolution (pHYs).
TPngEncode EncodePng(const TRgbaImage& image, std::uint32_t pixelsPerMetre = 0);

}  // namespace bmf
