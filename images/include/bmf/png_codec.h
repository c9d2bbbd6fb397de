// PNG files to pixels and back, with libspng, a decoder written for untrusted files. The
// importers see the pixels (image.h), never the file; the sheet export is encoded here.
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

// Refuses a picture larger than kMaxDecodedSide on a side or kMaxDecodedBytes of pixels
// from its header, before any pixel memory is taken.
TPngDecode DecodePng(std::span<const std::uint8_t> bytes);

// The image as a PNG file: RGBA as 8-bit RGBA, indexed as an 8-bit palette PNG whose
// transparency chunk holds the entries' alpha (when any is below 255); or why it cannot be
// encoded.
TPngEncode EncodePng(const TImage& image);

}  // namespace bmf
