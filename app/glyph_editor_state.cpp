/*
 * Collects the marked codes by testing each code from 0 up, so no sort is needed.
 */
#include "glyph_editor_state.h"

namespace bmf {

std::vector<std::uint8_t> TGlyphEditorState::SelectedCodes() const {
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < kCodeCount; ++code) {
        if (IsMarked(code)) codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

}  // namespace bmf
