// A pencil stroke, press to release, built up one pointer position at a time: each Add
// paints the line from the previous position, growing the box where a pixel falls outside
// it, so the canvas can repaint after every move; Edit gives the one undo step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bmf/font.h"
#include "bmf/font_edit.h"

namespace bmf {

// A font pixel relative to the pen point, x to the right and y downward: column c, row r
// of a glyph's box is (OffsetX + c, OffsetY + r).
struct TFontPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TFontPoint&, const TFontPoint&) = default;
};

// What one Add did.
struct TStrokeStep {
    std::size_t Changed = 0;  // pixels given the stroke's index
    bool BoxChanged = false;  // the box grew: size and offsets (and a new glyph's Advance)
    // Why some pixels were left unpainted ("the glyph would be wider than 255 pixels");
    // empty when none were. The rest of the step is painted all the same.
    std::string Refusal;
};

class TStroke {
public:
    // A stroke with palette index `index` (0 erases) on the glyph of `code` as the font has
    // it now; later changes of the font do not reach it.
    TStroke(const TBmfFont& font, std::uint8_t code, std::uint8_t index);

    // Paints the line from the previous position to `point` (the first call `point` alone).
    // A non-zero index outside the box grows it, moving the offsets so that nothing moves
    // on screen; a code without a glyph gets one whose Advance is its width + 1. Index 0
    // outside the box changes nothing. A pixel the box cannot grow to (beyond 255 x 255,
    // an offset or that advance outside -128..127) is left unpainted and named.
    TStrokeStep Add(TFontPoint point);

    const TBmfGlyph& Glyph() const { return Glyph_; }
    std::uint8_t Code() const { return Code_; }
    std::uint8_t Index() const { return Index_; }
    bool Changed() const { return Changed_; }
    // The whole stroke as one edit of its glyph; IsNoChange when no pixel changed.
    TGlyphsEdit Edit() const;

private:
    bool Paint(TFontPoint point, TStrokeStep& step);

    std::uint8_t Code_;
    std::uint8_t Index_;
    TBmfGlyph Before_;
    TBmfGlyph Glyph_;
    bool Creates_;
    std::optional<TFontPoint> Last_;
    bool Changed_ = false;
};

}  // namespace bmf
