// A canvas that keeps every fill with the brush colour it was made with, so tests can
// check exactly what the renderer asked for.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "bmf/canvas.h"

namespace bmf::test {

struct TFill {
    TColor Color = clBlack;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TFill&, const TFill&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const TFill& fill) {
    return out << "{0x" << std::hex << fill.Color << std::dec << ", " << fill.Left << ", " << fill.Top << ", "
               << fill.Right << ", " << fill.Bottom << "}";
}

class TRecordingCanvas final : public TCanvas {
public:
    TRecordingCanvas() = default;
    // A canvas that says it shows only (0, 0, width, height), as the raster canvas does.
    TRecordingCanvas(int width, int height) : Bounded_(true), Width_(width), Height_(height) {}

    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        Fills.push_back({Brush.Color, left, top, right, bottom});
    }
    std::optional<TShownArea> ShownArea() const override {
        return Bounded_ ? std::optional<TShownArea>(TShownArea{Width_, Height_}) : std::nullopt;
    }

    std::vector<TFill> Fills;

private:
    bool Bounded_ = false;
    int Width_ = 0;
    int Height_ = 0;
};

}  // namespace bmf::test
