// PNG files to pixels, with libspng, a decoder written for untrusted files. The importers
// see the pixels (image.h), never the file; png_encoder.h writes them back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bmf/image.h"
#include "bmf/png_encoder.h"

namespace bmf {

struct TPngDecode {
    std::optional<TImage> Image;  // indexed for a PNG with a colour table, RGBA for any other
    std::string Error;            // why there is none: "not a PNG file", "the PNG is cut short", ...
};

// Refuses a picture larger than kMaxDecodedSide on a side or `maxPixelBytes` of pixels
// from its header, before any pixel memory is taken: an import of several pictures passes
// what the ones before left of kMaxDecodedBytes. A file must hold its IEND chunk whole.
TPngDecode DecodePng(std::span<const std::uint8_t> bytes, std::size_t maxPixelBytes = kMaxDecodedBytes);

}  // namespace bmf
