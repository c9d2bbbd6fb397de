// What an editing operation gives back: the edit to push onto the undo history, or the
// reason it is refused. Operations read the font and change nothing themselves, so a
// refusal leaves everything as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "bmf/font_edit.h"

namespace bmf {

struct TEditResult {
    TEditResult() = default;
    // Implicit, so that an edit is a result.
    TEditResult(TFontEdit edit) : Edit(std::move(edit)) {}  // NOLINT(google-explicit-constructor)

    // The edit, when not refused. It may change nothing (IsNoChange), as a click that
    // paints a pixel its own colour; such an edit is not pushed. A refused result holds
    // an empty TGlyphsEdit, which changes nothing either.
    TFontEdit Edit;
    // Why the operation was refused, a phrase for the message line ("the glyph would be
    // wider than 255 pixels"); empty when it was not.
    std::string Refusal;

    bool Refused() const { return !Refusal.empty(); }

    static TEditResult Refuse(std::string reason) {
        TEditResult result;
        result.Refusal = std::move(reason);
        return result;
    }
};

// The glyph of `code` as the result's edit leaves it, for a shape's preview while it is
// dragged; nullptr when the result is refused or its edit does not change glyphs that far.
inline const TBmfGlyph* EditedGlyph(const TEditResult& result, std::uint8_t code) {
    const auto* glyphs = std::get_if<TGlyphsEdit>(&result.Edit);
    if (result.Refused() || glyphs == nullptr || code < glyphs->First ||
        std::size_t(code - glyphs->First) >= glyphs->After.size()) {
        return nullptr;
    }
    return &glyphs->After[code - glyphs->First];
}

}  // namespace bmf
