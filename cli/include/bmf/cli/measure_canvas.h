// A canvas that draws nothing and remembers how far the drawing reaches, so that render's
// default picture size comes from the very RenderText call that then draws it.
#pragma once

#include <cstdint>
#include <string_view>

#include "bmf/canvas.h"
#include "bmf/cli/image_size.h"
#include "bmf/font.h"

namespace bmf {

class TMeasureCanvas final : public TCanvas {
public:
    // The first fill is the background and is not counted; of the others, only those
    // that cover at least one pixel.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

    bool DrewAnything() const { return DrewAnything_; }
    std::int32_t MaxRight() const { return MaxRight_; }
    std::int32_t MaxBottom() const { return MaxBottom_; }

private:
    bool SawBackground_ = false;
    bool DrewAnything_ = false;
    std::int32_t MaxRight_ = 0;
    std::int32_t MaxBottom_ = 0;
};

struct TWideSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

// The smallest picture that holds everything the text draws, and at least the pen's start,
// plus the pen's 32-pixel margin again on the right and below. May exceed the limits.
TWideSize DefaultRenderSize(const TBmfFont& font, std::string_view text, std::uint8_t scale);

}  // namespace bmf
