#include "bmf/decoder_services.h"

#include "bmf/bitmap_face_reader.h"
#include "bmf/outline_rasteriser.h"

namespace bmf {

// A .ttf or .otf of strikes alone is a bitmap font: read as one, it needs no --size when it
// has one strike, and gives every code it has.
TFontRead TDecoderServices::ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) const {
    if (IsBitmapOnlyFace(bytes, options.Face)) {
        TBitmapOptions bitmap;
        if (options.Size > 0) bitmap.Size = options.Size;
        bitmap.Face = options.Face;
        bitmap.Codes = options.Codes;
        return ReadBitmapFace(bytes, bitmap);
    }
    if (options.Size == 0) return FailedRead("an outline font needs --size PX");
    return bmf::ReadOutlineFont(bytes, options);
}

TFontRead TDecoderServices::ReadBitmapFont(std::span<const std::uint8_t> bytes, const TBitmapOptions& options) const {
    return ReadBitmapFace(bytes, options);
}

}  // namespace bmf
