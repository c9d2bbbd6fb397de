// A text rendered into a fresh raster canvas, as the window draws it: the pen from its
// start at (32, 32), the background over the drawing area. The expected picture of many
// tests; they link bmf::render.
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

// A canvas of width x height with the text drawn on it; `pen`, when given, gets the pen as
// the drawing left it.
inline TRasterCanvas RenderedCanvas(const TBmfFont& font, std::string_view text, std::uint8_t scale, int width,
                                    int height, std::optional<TRenderArea> area = {}, TPen* pen = nullptr) {
    TRasterCanvas canvas(width, height);
    TPen drawn;
    RenderText(canvas, area ? area->Width : width, area ? area->Height : height, font, text, scale, drawn);
    if (pen != nullptr) *pen = drawn;
    return canvas;
}

}  // namespace bmf::test
