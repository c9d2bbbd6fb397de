// Shared by the editing tests: the font they start from, the round trip every edit must
// make (applied, undone to the same bytes, redone to the same font) and glyphs compared as
// text art with their metrics.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bmf/bmf_writer.h"
#include "bmf/edit_result.h"
#include "bmf/font_edit.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/glyph_art.h"
#include "support/same_font.h"

namespace bmf::test {

// Red, green, blue and grey; 'A' a small box off the pen point, 'B' a single pixel, 'C'
// lopsided inside a margin of index 0, 'D' all index 0 and ' ' a space (advance only).
inline TBmfFont EditFont() {
    return Decoded(FontBuilder()
                       .Header(0, 0, 0, 1, 0, 5, 0)
                       .Color(63, 0, 0)
                       .Color(0, 63, 0)
                       .Color(0, 0, 63)
                       .Color(32, 32, 32)
                       .Info("edit")
                       .Glyph('A', 1, -2, 5, {".1.", "1.1", "111"})
                       .Glyph('B', 0, 0, 2, {"2"})
                       .Glyph('C', 0, -3, 4, {"....", "12..", "3..."})
                       .Glyph('D', 3, 3, 6, {"..", ".."})
                       .Glyph(' ', 0, 0, 4, {})
                       .Bytes());
}

// A glyph as the tests write it: metrics and text art.
struct TGlyphLook {
    int OffsetX = 0;
    int OffsetY = 0;
    int Advance = 0;
    std::vector<std::string> Rows;
    friend bool operator==(const TGlyphLook&, const TGlyphLook&) = default;
};

inline void PrintTo(const TGlyphLook& look, std::ostream* out) {
    *out << "offsets " << look.OffsetX << ", " << look.OffsetY << ", advance " << look.Advance;
    for (const std::string& row : look.Rows) *out << "\n  " << row;
}

inline TGlyphLook LookOf(const TBmfGlyph& glyph) {
    return {glyph.OffsetX, glyph.OffsetY, glyph.Advance, GlyphArtRows(glyph.Width, glyph.Height, glyph.Pixels.data())};
}

// Applies the edit to `font`, undoes it and redoes it: the undo gives back the font's bytes
// and every field, the redo the font of the first application. Leaves `font` edited.
inline ::testing::AssertionResult RoundTrips(TBmfFont& font, const TFontEdit& edit) {
    const TBmfFont start = font;
    const std::vector<std::uint8_t> bytes = EncodeFont(font);
    ApplyEdit(font, edit, TEditDirection::Forward);
    const TBmfFont done = font;
    ApplyEdit(font, edit, TEditDirection::Backward);
    if (EncodeFont(font) != bytes) return ::testing::AssertionFailure() << "undone, the bytes differ";
    if (::testing::AssertionResult same = EqualFonts(font, start); !same) return same << "(undone)";
    ApplyEdit(font, edit, TEditDirection::Forward);
    if (::testing::AssertionResult same = EqualFonts(font, done); !same) return same << "(redone)";
    return ::testing::AssertionSuccess();
}

// A result that must be refused with `reason` and carry an edit that changes nothing.
inline ::testing::AssertionResult RefusedWith(const TEditResult& result, const std::string& reason) {
    if (result.Refusal != reason) return ::testing::AssertionFailure() << "refusal \"" << result.Refusal << "\"";
    if (!IsNoChange(result.Edit)) return ::testing::AssertionFailure() << "a refused result changes something";
    return ::testing::AssertionSuccess();
}

}  // namespace bmf::test
