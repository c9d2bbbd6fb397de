// Where the window's drawing lies against its edges and controls: whether part of it is
// hidden at the top or the left, where to move it so that all of it shows, and moves held
// to the pen's 32-bit range.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>
#include <string_view>

#include "bmf/font.h"
#include "bmf/text_renderer.h"

namespace bmf {

struct TCutSides {
    bool Top = false;
    bool Left = false;
    bool Any() const { return Top || Left; }
};

// Which sides hide glyph boxes of the drawing RenderText makes from `start` on an area of
// `area`: at the top, the top edge and `topControls` (the text box and the button); at the
// left, the left edge and `leftControls` (the scroll bar). A box wholly past the right or
// the bottom edge counts for neither: a line runs on past the right edge by design.
TCutSides CutSides(const TBmfFont& font, std::string_view text, std::uint8_t scale, TPenStart start, QSize area,
                   std::span<const QRect> topControls, std::span<const QRect> leftControls);

// The start at which the whole drawing lies right of and below (32, 32), where the pen
// starts by default, clear of every control: (32, 32) itself unless glyphs reach above or
// left of it, else moved right and down just as far as they reach.
TPenStart StartShowingAll(const TBmfFont& font, std::string_view text, std::uint8_t scale);

// `start` moved by (dx, dy), held to the 32-bit range.
TPenStart MovedStart(TPenStart start, std::int64_t dx, std::int64_t dy);

}  // namespace bmf
