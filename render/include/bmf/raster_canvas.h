// A TCanvas over a 32-bit pixel buffer, 0x00RRGGBB per pixel, rows top to bottom with no
// padding: the layout of QImage::Format_RGB32, so the window and the PNG writer wrap it
// without copying.
#pragma once

#include <cstdint>
#include <vector>

#include "bmf/canvas.h"

namespace bmf {

// TColor (red in the low byte) to the buffer's 0x00RRGGBB.
constexpr std::uint32_t RasterPixel(TColor color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

class TRasterCanvas final : public TCanvas {
public:
    TRasterCanvas() = default;
    TRasterCanvas(int width, int height);  // black; negative sizes count as 0

    // Contents become black. Throws std::bad_alloc when the pixels cannot be had, and then
    // keeps its size and contents.
    void Resize(int width, int height);
    // Inline, so that a renderer that knows it draws on this canvas (final) pays no call
    // for a one-pixel square, the common case at scale 1, which is done before any
    // clipping work. The differences are taken modulo 2^32, as the renderer's wrapped
    // coordinates are.
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        if (static_cast<std::uint32_t>(right) - static_cast<std::uint32_t>(left) == 1 &&
            static_cast<std::uint32_t>(bottom) - static_cast<std::uint32_t>(top) == 1 &&
            static_cast<std::uint32_t>(left) < static_cast<std::uint32_t>(Width_) &&
            static_cast<std::uint32_t>(top) < static_cast<std::uint32_t>(Height_)) {
            Pixels_[static_cast<std::size_t>(top) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(left)] =
                RasterPixel(Brush.Color);
            return;
        }
        FillClipped(left, top, right, bottom);
    }
    std::optional<TShownArea> ShownArea() const override { return TShownArea{Width_, Height_}; }

    // What `count` FillRect calls leave for squares of side `scale` side by side in one row,
    // square k at (left + k * scale, top) in pixels[k] (0x00RRGGBB), done in one pass over
    // the canvas rows they cover. The squares must not overlap or wrap: scale > 0, and the
    // row's extent within 32-bit coordinates. The brush is left as it was.
    void FillSquareRow(const std::uint32_t* pixels, std::int32_t count, std::int64_t left, std::int64_t top,
                       std::int32_t scale);

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    const std::uint32_t* Pixels() const { return Pixels_.data(); }
    std::uint32_t* Pixels() { return Pixels_.data(); }
    std::uint32_t Pixel(int x, int y) const { return Pixels_[static_cast<std::size_t>(y) * Width_ + x]; }

private:
    // The general case: clips the rectangle to the canvas and fills what is left.
    void FillClipped(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};

}  // namespace bmf
