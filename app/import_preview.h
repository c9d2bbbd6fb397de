// The import dialog's picture of a font before it is taken: what the window's text box says
// on the first line, then every glyph the font defines in code order, 16 to a line, each
// line drawn by RenderText at one scale and placed so that nothing of it is cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"
#include "bmf/raster_canvas.h"

namespace bmf {

inline constexpr int kPreviewMargin = 8;      // black pixels around the lines
inline constexpr int kPreviewMaxSide = 4096;  // the picture is cut beyond this
inline constexpr int kPreviewColumns = 16;

// The lines the preview draws: `sample` when it is not empty, then the defined codes.
std::vector<std::string> PreviewLines(const TBmfFont& font, std::string_view sample);

// The lines one below the other, kPreviewMargin from the edges and `scale` pixels apart,
// on black; a line that draws nothing takes no room. At most kPreviewMaxSide a side.
// Throws std::bad_alloc when the pixels cannot be had.
TRasterCanvas RenderPreview(const TBmfFont& font, std::string_view sample, std::uint8_t scale);

}  // namespace bmf
