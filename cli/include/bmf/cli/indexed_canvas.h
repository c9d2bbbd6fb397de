// A canvas of palette indices, for pictures written as indexed PNGs: a drawing of one
// font has at most 256 colours (black and the palette's 255), so one byte a pixel holds
// it exactly, and the PNG is smaller and quicker to encode than one of 32-bit pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/canvas.h"
#include "bmf/font.h"
#include "bmf/picture.h"

namespace bmf {

class TIndexedCanvas final : public TCanvas {
public:
    TIndexedCanvas(int width, int height);  // black; negative sizes count as 0

    // As TRasterCanvas::FillRect: clipped to the canvas, nothing for an empty rectangle.
    // The brush's colour gets the next free index the first time it is used; past 256
    // colours (a chart's labels over a full palette) the nearest colour in use stands in.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    std::optional<TShownArea> ShownArea() const override { return TShownArea{Picture_.Width, Picture_.Height}; }

    const TIndexedPicture& Picture() const { return Picture_; }
    // The pixel as TRasterCanvas holds it, 0x00RRGGBB.
    std::uint32_t Pixel(int x, int y) const;

private:
    std::uint8_t IndexOf(TColor color);
    std::uint8_t NearestIndex(TColor color) const;

    TIndexedPicture Picture_;
    // Colour -> index, open addressing over 1024 slots for at most 256 colours.
    std::array<std::uint32_t, 1024> Keys_{};  // colour + 1, 0 for a free slot
    std::array<std::uint8_t, 1024> Values_{};
    TColor LastColor_ = clBlack;
    std::uint8_t LastIndex_ = 0;
};

}  // namespace bmf
