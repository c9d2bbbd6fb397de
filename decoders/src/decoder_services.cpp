/*
 * Passes the outline font request of TReadServices on to the FreeType rasteriser.
 */
#include "bmf/decoder_services.h"

#include "bmf/outline_rasteriser.h"

namespace bmf {

TFontRead TDecoderServices::ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) const {
    // The qualifier is needed: the bare name would find this method again and recurse.
    return bmf::ReadOutlineFont(bytes, options);
}

}  // namespace bmf
