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
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    std::optional<TShownArea> ShownArea() const override { return TShownArea{Width_, Height_}; }

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    const std::uint32_t* Pixels() const { return Pixels_.data(); }
    std::uint32_t* Pixels() { return Pixels_.data(); }
    std::uint32_t Pixel(int x, int y) const { return Pixels_[static_cast<std::size_t>(y) * Width_ + x]; }

private:
    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};

}  // namespace bmf
