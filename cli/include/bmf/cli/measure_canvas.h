// Measuring and moving a drawing: a picture's size and placement come from where the very
// RenderText call that then draws it reaches (bmf/glyph_boxes.h), and a canvas moves that
// drawing into the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/canvas.h"
#include "bmf/font.h"
#include "bmf/glyph_boxes.h"

namespace bmf {

struct TWideSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

// The window's picture: the smallest that holds everything the text draws, and at least
// the pen's start, plus the pen's 32-pixel margin again on the right and below. May exceed
// the limits.
TWideSize WindowRenderSize(const TBmfFont& font, std::string_view text, std::uint8_t scale);

// Forwards each fill to another canvas, moved by (dx, dy): a drawing made for the window's
// pen lands elsewhere pixel for pixel. Coordinates are moved in 64 bits and held to the
// 32-bit range, which keeps every fill's part inside the target as it was. It shows the
// target's shown area moved back, so that the renderer skips the glyphs that would land
// outside the target, as it does when drawing on the target itself.
class TMovedCanvas final : public TCanvas {
public:
    TMovedCanvas(TCanvas& target, std::int64_t dx, std::int64_t dy) : Target_(target), Dx_(dx), Dy_(dy) {}

    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    std::optional<TShownArea> ShownArea() const override;

private:
    TCanvas& Target_;
    std::int64_t Dx_;
    std::int64_t Dy_;
};

}  // namespace bmf
