// A canvas that draws nothing and remembers where the drawing reaches, so that a
// picture's size and placement come from the very RenderText call that then draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/canvas.h"
#include "bmf/font.h"

namespace bmf {

// A rectangle in the window's coordinates (the pen starting at 32, 32), right and bottom
// excluded; 64 bits, so that no size of one overflows.
struct TBox {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
    std::int64_t Width() const { return Right - Left; }
    std::int64_t Height() const { return Bottom - Top; }
};

class TMeasureCanvas final : public TCanvas {
public:
    // The first fill is the background and is not counted; of the others, only those
    // that cover at least one pixel.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

    // The union of the squares filled; nothing when none was.
    const std::optional<TBox>& Drawn() const { return Drawn_; }

private:
    bool SawBackground_ = false;
    std::optional<TBox> Drawn_;
};

// The union of everything the text draws, as the window draws it; nothing for a drawing
// without a pixel (an empty text, scale 0, glyphs without pixels).
std::optional<TBox> DrawnBox(const TBmfFont& font, std::string_view text, std::uint8_t scale);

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
// 32-bit range, which keeps every fill's part inside the target as it was. It names no
// shown area, so the renderer skips no glyph: all that it draws is meant to be seen.
class TMovedCanvas final : public TCanvas {
public:
    TMovedCanvas(TCanvas& target, std::int64_t dx, std::int64_t dy) : Target_(target), Dx_(dx), Dy_(dy) {}

    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;

private:
    TCanvas& Target_;
    std::int64_t Dx_;
    std::int64_t Dy_;
};

}  // namespace bmf
