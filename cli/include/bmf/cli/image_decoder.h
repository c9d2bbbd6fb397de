// What bmf-tool gives the readers of formats that hold or name images: Qt's decoders.
#pragma once

#include "bmf/font_format.h"

namespace bmf {

class TQtReadServices final : public TReadServices {
public:
    // Any image Qt reads (PNG, BMP, GIF, ...) as RGBA, or "not an image Qt can read".
    TImageDecode DecodeImage(std::span<const std::uint8_t> bytes) const override;
};

}  // namespace bmf
