#include "bmf/glyph_boxes.h"

#include <algorithm>

namespace bmf {

std::optional<TGlyphBox> GlyphBoxUnion(const TBmfFont& font, std::string_view text, std::uint8_t Scale,
                                       TPenStart start) {
    std::optional<TGlyphBox> all;
    VisitGlyphBoxes(font, text, Scale, start, [&](const TGlyphBox& box) {
        if (!all) {
            all = box;
        } else {
            all->Left = std::min(all->Left, box.Left);
            all->Top = std::min(all->Top, box.Top);
            all->Right = std::max(all->Right, box.Right);
            all->Bottom = std::max(all->Bottom, box.Bottom);
        }
        return true;
    });
    return all;
}

}  // namespace bmf
