// A pencil stroke, press to release, built up one pointer position at a time: each Add
// paints the line from the previous position and costs only that line (plus a copy of the
// box when it grows), so the window can repaint after every move; Edit gives the one undo
// step of the whole stroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_edit.h"
#include "bmf/glyph_place.h"

namespace bmf {

class TGlyphPainter;

// What one Add did.
struct TStrokeStep {
    std::size_t Changed = 0;  // pixels given the pen index by this step
    bool BoxChanged = false;  // the box grew: Width, Height, the offsets (and a new glyph's Advance) changed
    // Why some pixels of this step were left unpainted ("the glyph would be wider than 255
    // pixels"); empty when none were. The rest of the step is painted all the same.
    std::string Refusal;
};

class TStroke {
public:
    // A stroke with palette index `index` (0 erases) on the glyph of `code` as the font has
    // it now. The font is not kept: later changes to it do not reach the stroke.
    TStroke(const TBmfFont& font, std::uint8_t code, std::uint8_t index);
    ~TStroke();
    TStroke(TStroke&&) noexcept;
    TStroke& operator=(TStroke&&) noexcept;

    // Paints every pixel of the line from the previous position to `point` (the first call
    // paints `point` alone), in font pixels relative to the pen point (glyph_place.h).
    // A non-zero index outside the box grows it (up to 255 x 255) and moves the offsets so
    // that nothing moves on screen; a code without a glyph gets one whose Advance is its
    // width + 1. Index 0 outside the box changes nothing. A pixel the box cannot grow to
    // (a size beyond 255, an offset or that advance outside -128..127) is left unpainted
    // and named in the step's Refusal.
    TStrokeStep Add(TFontPoint point);

    // The glyph as painted so far, for the canvas and the main drawing to show.
    const TBmfGlyph& Glyph() const;
    std::uint8_t Code() const { return Code_; }
    std::uint8_t Index() const { return Index_; }
    // Whether any pixel changed (a stroke can only change a pixel to its one index).
    bool Changed() const { return Changed_; }

    // The stroke as one edit of its glyph, from the glyph at the press to the glyph now;
    // IsNoChange when no pixel changed, and then nothing is pushed.
    TGlyphsEdit Edit() const;

private:
    std::uint8_t Code_;
    std::uint8_t Index_;
    TBmfGlyph Before_;
    std::unique_ptr<TGlyphPainter> Painter_;
    std::optional<TFontPoint> Last_;
    std::vector<TFontPoint> Line_;  // reused between moves
    bool Changed_ = false;
};

}  // namespace bmf
