/*
 * Builds, applies, merges and compares reversible changes to an indexed-colour bitmap font. The
 * builders read the font's present values into an edit's before side and leave the font untouched,
 * so an edit has to be built before the change it describes is made. ApplyEdit then writes the
 * after side when going forward and the before side when going backward. The dispatch through
 * std::visit picks an overload by the type held in the variant, so a new kind of edit needs its
 * own Apply, NoChange and Merge.
 */
#include "bmf/font_edit.h"

#include <utility>

namespace bmf {
namespace {

bool Forward(TEditDirection direction) { return direction == TEditDirection::Forward; }

void Apply(TBmfFont& font, const TGlyphsEdit& edit, TEditDirection direction) {
    const std::vector<TBmfGlyph>& glyphs = Forward(direction) ? edit.After : edit.Before;
    // The second condition drops glyphs past the last code: with First 250 and ten glyphs, codes
    // 250 to 255 are written and the other four are ignored.
    for (std::size_t n = 0; n < glyphs.size() && edit.First + n < kCodeCount; ++n) {
        font.Glyphs[edit.First + n] = glyphs[n];
    }
}

void Apply(TBmfFont& font, const TPaletteEntryEdit& edit, TEditDirection direction) {
    font.Palette[edit.Index] = Forward(direction) ? edit.After : edit.Before;
}

void Apply(TBmfFont& font, const TPaletteEdit& edit, TEditDirection direction) {
    const bool forward = Forward(direction);
    font.Palette = forward ? edit.After : edit.Before;
    font.PaletteCount = forward ? edit.PaletteCountAfter : edit.PaletteCountBefore;
    font.ColorCount = forward ? edit.ColorCountAfter : edit.ColorCountBefore;
    // Pixels store palette indices, so they have to be renumbered in the same step as the palette,
    // or the glyphs would show other colours. Going backward uses the inverse map that
    // ReplacePalette worked out.
    const std::array<std::uint8_t, kPaletteSize>& map = forward ? edit.Renumber : edit.Restore;
    for (TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.PixelCount() == 0) continue;
        for (std::uint8_t& pixel : glyph.Pixels) pixel = map[pixel];
    }
}

void Apply(TBmfFont& font, const TInfoTextEdit& edit, TEditDirection direction) {
    font.InfoText = Forward(direction) ? edit.After : edit.Before;
}

void Apply(TBmfFont& font, const THeaderEdit& edit, TEditDirection direction) {
    font.SetHeader(edit.Field, Forward(direction) ? edit.After : edit.Before);
}

bool NoChange(const TGlyphsEdit& edit) { return edit.Before == edit.After; }
bool NoChange(const TPaletteEntryEdit& edit) { return edit.Before == edit.After; }
bool NoChange(const TPaletteEdit& edit) {
    for (int index = 0; index < kPaletteSize; ++index) {
        // A renumbering that moves an index counts as a change even between equal palettes,
        // because Apply would rewrite pixels with it.
        if (edit.Renumber[index] != index) return false;
    }
    return edit.Before == edit.After && edit.PaletteCountBefore == edit.PaletteCountAfter &&
           edit.ColorCountBefore == edit.ColorCountAfter;
}
bool NoChange(const TInfoTextEdit& edit) { return edit.Before == edit.After; }
bool NoChange(const THeaderEdit& edit) { return edit.Before == edit.After; }

// The merged edit keeps the first Before and takes the last After, so one undo passes over both
// steps. Only the position and length are compared, not the glyphs themselves, so the caller must
// pass edits that directly follow each other.
bool Merge(TGlyphsEdit& edit, const TGlyphsEdit& next) {
    if (edit.First != next.First || edit.After.size() != next.Before.size()) return false;
    edit.After = next.After;
    return true;
}
bool Merge(TPaletteEntryEdit& edit, const TPaletteEntryEdit& next) {
    if (edit.Index != next.Index) return false;
    edit.After = next.After;
    return true;
}
// Renumberings compose; a second palette edit is rare enough to stay a step of its own.
bool Merge(TPaletteEdit&, const TPaletteEdit&) { return false; }
bool Merge(TInfoTextEdit& edit, const TInfoTextEdit& next) {
    edit.After = next.After;
    return true;
}
bool Merge(THeaderEdit& edit, const THeaderEdit& next) {
    if (edit.Field != next.Field) return false;
    edit.After = next.After;
    return true;
}

}  // namespace

void ApplyEdit(TBmfFont& font, const TFontEdit& edit, TEditDirection direction) {
    std::visit([&](const auto& change) { Apply(font, change, direction); }, edit);
}

bool IsNoChange(const TFontEdit& edit) {
    return std::visit([](const auto& change) { return NoChange(change); }, edit);
}

bool MergeEdits(TFontEdit& edit, const TFontEdit& next) {
    // With equal indices both variants hold the same type, so the std::get below cannot throw.
    if (edit.index() != next.index()) return false;
    return std::visit(
        [&next](auto& change) {
            using TChange = std::decay_t<decltype(change)>;
            return Merge(change, std::get<TChange>(next));
        },
        edit);
}

TGlyphsEdit ReplaceGlyph(const TBmfFont& font, std::uint8_t code, TBmfGlyph after) {
    return {code, {font.Glyphs[code]}, {std::move(after)}};
}

TGlyphsEdit ReplaceGlyphs(const TBmfFont& font, std::uint8_t first, std::vector<TBmfGlyph> after) {
    // The run is cut at the last code: first 250 with ten glyphs keeps six. Before is then sized
    // from the cut vector, so both sides cover the same codes.
    if (after.size() > static_cast<std::size_t>(kCodeCount - first)) after.resize(kCodeCount - first);
    TGlyphsEdit edit{first, {}, std::move(after)};
    edit.Before.assign(font.Glyphs.begin() + first,
                       font.Glyphs.begin() + first + static_cast<std::ptrdiff_t>(edit.After.size()));
    return edit;
}

TPaletteEntryEdit SetPaletteEntry(const TBmfFont& font, std::uint8_t index, TPaletteEntry after) {
    return {index, font.Palette[index], after};
}

TInfoTextEdit SetInfoText(const TBmfFont& font, std::string after) { return {font.InfoText, std::move(after)}; }

THeaderEdit SetHeaderField(const TBmfFont& font, THeaderField field, std::uint8_t after) {
    return {field, font.Header(field), after};
}

TPaletteEdit ReplacePalette(const TBmfFont& font, const std::array<TPaletteEntry, kPaletteSize>& after,
                            unsigned paletteCountAfter, std::uint8_t colorCountAfter,
                            const std::array<std::uint8_t, kPaletteSize>& renumber) {
    TPaletteEdit edit;
    edit.Before = font.Palette;
    edit.After = after;
    edit.PaletteCountBefore = font.PaletteCount;
    edit.PaletteCountAfter = paletteCountAfter;
    edit.ColorCountBefore = font.ColorCount;
    edit.ColorCountAfter = colorCountAfter;
    edit.Renumber = renumber;
    // The inverse on the image, exact for the indices in use: they are written last, so
    // an unused index that shares their new number does not take it. An index nothing maps
    // to maps to itself.
    std::array<bool, kPaletteSize> used{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        for (std::uint8_t pixel : glyph.Pixels) used[pixel] = true;
    }
    for (int index = 0; index < kPaletteSize; ++index) edit.Restore[index] = static_cast<std::uint8_t>(index);
    // Unused indices go first so that used ones overwrite them. If unused 1 and used 3 both become
    // 1, the first pass sets Restore[1] to 1 and the second sets it to 3, which brings the old
    // pixels back. This needs the used indices to keep distinct new numbers.
    for (const bool inUse : {false, true}) {
        for (int index = 0; index < kPaletteSize; ++index) {
            if (used[index] == inUse) edit.Restore[renumber[index]] = static_cast<std::uint8_t>(index);
        }
    }
    return edit;
}

}  // namespace bmf
