// What the glyph editor has chosen, apart from the font: the codes selected in the grid and
// the one the canvas shows, the two palette indices the buttons paint with, the tool and
// the guide lines. The views read it beside the document; the window changes it.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "bmf/font.h"
#include "canvas_tool.h"

namespace bmf {

// The lines drawn on the canvas and in the grid's cells.
struct TGuides {
    bool Shown = true;
    // The baseline the user dragged to, rows below the pen line; none: the font's default.
    std::optional<int> Baseline;
};

struct TGlyphEditorState {
    int Shown = 'A';                 // the code on the canvas, the brighter cell
    std::bitset<kCodeCount> Marked;  // the grid's selection, Shown among them
    int Anchor = 'A';                // where Shift's range starts
    std::uint8_t LeftIndex = 1;      // the pen index
    std::uint8_t RightIndex = 0;     // the right button's
    TCanvasTool Tool = TCanvasTool::Pencil;
    TGuides Guides;

    TGlyphEditorState() { Marked.set(static_cast<std::size_t>(Shown)); }
    bool IsMarked(int code) const { return Marked.test(static_cast<std::size_t>(code)); }
    // Ascending.
    std::vector<std::uint8_t> SelectedCodes() const;
    std::uint8_t Index(bool leftButton) const { return leftButton ? LeftIndex : RightIndex; }
};

}  // namespace bmf
