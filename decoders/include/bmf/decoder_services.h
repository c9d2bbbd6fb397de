// What the edge gives the table of formats: outline fonts rendered by FreeType.
#pragma once

#include "bmf/font_format.h"

namespace bmf {

class TDecoderServices final : public TReadServices {
public:
    TFontRead ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) const override;
};

}  // namespace bmf
