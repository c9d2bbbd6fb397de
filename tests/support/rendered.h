// A text rendered into a fresh raster canvas, as the window draws it: the pen from its
// start, (32, 32) unless moved, the background over the drawing area. The expected picture
// of many tests; they link bmf::render.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bmf/font.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"

namespace bmf::test {

// The drawing area when it is not the whole canvas (the renderer clips to the canvas, not
// to the area).
struct TRenderArea {
    int Width = 0;
    int Height = 0;
};

// What a drawing may change from the window's: the area, the pen's start, and where to
// leave the pen as the drawing left it.
struct TRenderSetup {
    std::optional<TRenderArea> Area = {};  // the whole canvas when not given
    TPenStart Start = {};
    TPen* Pen = nullptr;
};

// A canvas of width x height with the text drawn on it.
inline TRasterCanvas RenderedCanvas(const TBmfFont& font, std::string_view text, std::uint8_t scale, int width,
                                    int height, const TRenderSetup& setup = {}) {
    TRasterCanvas canvas(width, height);
    TPen drawn;
    const TRenderArea area = setup.Area.value_or(TRenderArea{width, height});
    RenderText(canvas, area.Width, area.Height, font, text, scale, drawn, setup.Start);
    if (setup.Pen != nullptr) *setup.Pen = drawn;
    return canvas;
}

}  // namespace bmf::test
