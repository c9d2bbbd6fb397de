// An edit as an undo history keeps it: only the glyphs it changes, and of each only what
// cannot be had from the font itself. The history applies a step only to the font in the
// state on the other side of it, so one side of a glyph's change can be rebuilt from the
// other: a stroke keeps just the area it changed, a resize or a trim only the pixels the
// smaller box cut off. A step that resizes every glyph of a large font then costs the
// pixels it cut, not two copies of the font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_edit.h"

namespace bmf {

// One glyph's change. Before and After hold the metrics (and, for Whole, the pixels).
struct TStoredGlyphChange {
    enum class TKind {
        Whole,    // both glyphs whole: the boxes have nothing to rebuild one from the other
        Patch,    // the same box: Area's pixels before and after, the rest unchanged
        Reframe,  // After's pixels are Before's moved by Shift into the new box, 0 where it
                  // did not reach; Cut holds Before's pixels that fell outside, row by row
    };
    std::uint8_t Code = 0;
    TKind Kind = TKind::Whole;
    TBmfGlyph Before;
    TBmfGlyph After;
    int Left = 0, Top = 0, Width = 0, Height = 0;  // Patch: the area, in the box
    std::vector<std::uint8_t> BeforePixels;        // Patch: the area's pixels before
    std::vector<std::uint8_t> AfterPixels;         // Patch: and after
    int ShiftX = 0, ShiftY = 0;                    // Reframe
    std::vector<std::uint8_t> Cut;                 // Reframe
};

// A TGlyphsEdit of codes First .. First + Count - 1, of which Changes are the glyphs that
// differ, in code order.
struct TStoredGlyphsEdit {
    std::uint8_t First = 0;
    std::size_t Count = 0;
    std::vector<TStoredGlyphChange> Changes;
};

using TStoredEdit = std::variant<TStoredGlyphsEdit, TPaletteEntryEdit, TPaletteEdit, TInfoTextEdit, THeaderEdit>;

// The edit as the history keeps it.
TStoredEdit StoreEdit(const TFontEdit& edit);

// Applies it as ApplyEdit applies the edit it was made from: Forward on the font in the
// Before state gives the After state, Backward the other way.
void ApplyStoredEdit(TBmfFont& font, const TStoredEdit& edit, TEditDirection direction);

// The whole edit again, from the font in the After state.
TFontEdit RestoreEdit(const TStoredEdit& edit, const TBmfFont& after);

// Joins `next`, the edit that follows it, into it as MergeEdits does; false, changing
// nothing, when they do not match.
bool MergeStoredEdit(TStoredEdit& edit, const TFontEdit& next);

// Whether applying it changes nothing.
bool IsStoredNoChange(const TStoredEdit& edit);

// About how many bytes the stored edit holds, its own size included.
std::size_t StoredEditBytes(const TStoredEdit& edit);

// How many of the oldest steps a history of steps holding `stepBytes` bytes (oldest
// first) drops to hold at most `budget`: as few as do, but never the newest step.
std::size_t StepsOverBudget(std::span<const std::size_t> stepBytes, std::size_t budget);

}  // namespace bmf
