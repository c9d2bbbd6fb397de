// RenderText with a fuzzed font, text and scale on a small canvas: every square it draws,
// however far off or however large, must be clipped to the canvas.
#include <cstddef>
#include <cstdint>

#include "bmf/bmf_reader.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "seed_corpus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bmf::TRenderInput input = bmf::SplitRenderInput(data, size);
    bmf::TBmfFont font;
    bmf::DecodeFont(font, input.Font);
    bmf::TRasterCanvas canvas(64, 48);
    bmf::TPen pen;
    bmf::RenderText(canvas, canvas.Width(), canvas.Height(), font, input.Text, input.Scale, pen);
    return 0;
}
