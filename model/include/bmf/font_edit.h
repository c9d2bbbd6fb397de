// Changes to a font as values: what changed, its state before and after, so that one
// function can apply a change forward (do, redo) or backward (undo). The window's undo
// history holds these; loading, importing or starting a font are not edits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "bmf/font.h"

namespace bmf {

// The glyphs of codes First .. First + Before.size() - 1 replaced: a stroke, a resize, a
// move, a paste of several glyphs. Before and After have the same length.
struct TGlyphsEdit {
    std::uint8_t First = 0;
    std::vector<TBmfGlyph> Before;
    std::vector<TBmfGlyph> After;
};

// One palette entry given another colour; the pixels stay as they are.
struct TPaletteEntryEdit {
    std::uint8_t Index = 0;
    TPaletteEntry Before;
    TPaletteEntry After;
};

// The whole palette replaced, with every glyph's pixels renumbered: Renumber maps each
// index of the old palette to the new one, Restore maps back, and both are exact on every
// index in use (a swap, entries removed with the rest moved down). The palette count and
// ColorCount change with it.
struct TPaletteEdit {
    std::array<TPaletteEntry, kPaletteSize> Before{};
    std::array<TPaletteEntry, kPaletteSize> After{};
    unsigned PaletteCountBefore = 0;
    unsigned PaletteCountAfter = 0;
    std::uint8_t ColorCountBefore = 0;
    std::uint8_t ColorCountAfter = 0;
    std::array<std::uint8_t, kPaletteSize> Renumber{};
    std::array<std::uint8_t, kPaletteSize> Restore{};
};

struct TInfoTextEdit {
    std::string Before;
    std::string After;
};

// A header byte: ExtraAdvance, ColorCount or one of the bytes kept as they are.
struct THeaderEdit {
    THeaderField Field = THeaderField::ExtraAdvance;
    std::uint8_t Before = 0;
    std::uint8_t After = 0;
};

using TFontEdit = std::variant<TGlyphsEdit, TPaletteEntryEdit, TPaletteEdit, TInfoTextEdit, THeaderEdit>;

enum class TEditDirection { Forward, Backward };

// Applies the edit: Forward puts the After state in place, Backward the Before state.
// The font must be in the other state, as an undo history keeps it.
void ApplyEdit(TBmfFont& font, const TFontEdit& edit, TEditDirection direction);

// Whether applying the edit changes nothing (a press that painted no pixel).
bool IsNoChange(const TFontEdit& edit);

// Joins `next`, which follows `edit`, into it when both change the same thing (the same
// glyphs, palette entry, text or header byte): `edit` then goes from its Before to next's
// After. Returns false, changing nothing, when they do not match.
bool MergeEdits(TFontEdit& edit, const TFontEdit& next);

// Edits built from a font's current state.
TGlyphsEdit ReplaceGlyph(const TBmfFont& font, std::uint8_t code, TBmfGlyph after);
TGlyphsEdit ReplaceGlyphs(const TBmfFont& font, std::uint8_t first, std::vector<TBmfGlyph> after);
TPaletteEntryEdit SetPaletteEntry(const TBmfFont& font, std::uint8_t index, TPaletteEntry after);
TInfoTextEdit SetInfoText(const TBmfFont& font, std::string after);
THeaderEdit SetHeaderField(const TBmfFont& font, THeaderField field, std::uint8_t after);

// The whole palette replaced: `after` the new entries, `renumber` the new index of each
// old one (applied to every pixel), which must be one to one on the indices in use.
TPaletteEdit ReplacePalette(const TBmfFont& font, const std::array<TPaletteEntry, kPaletteSize>& after,
                            unsigned paletteCountAfter, std::uint8_t colorCountAfter,
                            const std::array<std::uint8_t, kPaletteSize>& renumber);

}  // namespace bmf
