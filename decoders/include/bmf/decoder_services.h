// What the edge gives the table of formats: outline fonts rendered by FreeType, and bitmap
// fonts as FreeType reads them.
#pragma once

#include "bmf/font_format.h"

namespace bmf {

class TDecoderServices final : public TReadServices {
public:
    TFontRead ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) const override;
    TFontRead ReadBitmapFont(std::span<const std::uint8_t> bytes, const TBitmapOptions& options) const override;
};

}  // namespace bmf
