#include "import_preview.h"

#include <algorithm>
#include <optional>

#include "bmf/bmf_writer.h"
#include "bmf/glyph_boxes.h"
#include "bmf/text_renderer.h"

namespace bmf {
namespace {

// Where a coordinate of the picture lies in the renderer's 32-bit space; the picture is
// at most kPreviewMaxSide a side, so nothing it shows is held at the edges.
std::int32_t Held(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::vector<std::string> PreviewLines(const TBmfFont& font, std::string_view sample) {
    std::vector<std::string> lines;
    if (!sample.empty()) lines.emplace_back(sample);
    std::string codes;
    for (int code = 0; code < kCodeCount; ++code) {
        if (!IsWrittenGlyph(font.Glyphs[code])) continue;
        codes.push_back(static_cast<char>(code));
        if (codes.size() == kPreviewColumns) {
            lines.push_back(codes);
            codes.clear();
        }
    }
    if (!codes.empty()) lines.push_back(std::move(codes));
    return lines;
}

// Each line's drawn box, from the glyph boxes, says where its pen starts: the box's left
// edge at the margin and its top below the line before. The renders draw no background of
// their own (an empty area), so that no line covers another.
TRasterCanvas RenderPreview(const TBmfFont& font, std::string_view sample, std::uint8_t scale) {
    struct TPlaced {
        std::string Text;
        TPenStart Start;
    };
    std::vector<TPlaced> placed;
    std::int64_t width = 0;
    std::int64_t height = kPreviewMargin;
    for (std::string& line : PreviewLines(font, sample)) {
        const std::optional<TGlyphBox> box = DrawnBox(font, line, scale);
        if (!box) continue;
        if (!placed.empty()) height += scale;
        const TPenStart start{Held(kPenStart + kPreviewMargin - box->Left), Held(kPenStart + height - box->Top)};
        placed.push_back({std::move(line), start});
        width = std::max(width, box->Width());
        height += box->Height();
        if (height >= kPreviewMaxSide) break;
    }
    const auto side = [](std::int64_t extent) {
        return static_cast<int>(std::min<std::int64_t>(extent, kPreviewMaxSide));
    };
    TRasterCanvas picture(side(width + 2 * kPreviewMargin), side(height + kPreviewMargin));
    for (const TPlaced& line : placed) {
        TPen pen;
        RenderText(picture, 0, 0, font, line.Text, scale, pen, line.Start);
    }
    return picture;
}

}  // namespace bmf
