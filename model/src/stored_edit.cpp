/*
 * Turns font edits into a compact form for a history of steps, and applies, restores, merges and
 * measures that form. A glyph edit keeps only the glyphs that differ, each as a patch, a reframe
 * or two whole glyphs; other edits are stored as they are. Patches and reframes hold only part of
 * the pixels and take the rest from the glyph in the font, so a step must be crossed from exactly
 * the state on its other side. The public functions visit the variant, and overloads choose the
 * work for the type it holds.
 */
#include "bmf/stored_edit.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace bmf {
namespace {

using TKind = TStoredGlyphChange::TKind;

// The copy has a box size but no pixels, so Row and Pixel must not be used on it.
TBmfGlyph Metrics(const TBmfGlyph& glyph) {
    TBmfGlyph metrics;
    metrics.Width = glyph.Width;
    metrics.Height = glyph.Height;
    metrics.OffsetX = glyph.OffsetX;
    metrics.OffsetY = glyph.OffsetY;
    metrics.Advance = glyph.Advance;
    return metrics;
}

// The columns [First, Last) of a row of `to` that a row of `from` moved by `shift` covers.
struct TSpan {
    int First = 0;
    int Last = 0;
};

TSpan Covered(int fromWidth, int toWidth, int shift) {
    // From 5 columns into 8 with a shift of 2 this gives [2, 7), and with a shift of -2 it gives
    // [0, 3).
    TSpan span{std::max(0, shift), std::min(toWidth, fromWidth + shift)};
    // Without any overlap the span gets length 0 instead of a negative one.
    if (span.Last < span.First) span.Last = span.First;
    return span;
}

const std::uint8_t* Row(const TBmfGlyph& glyph, int y) {
    return glyph.Pixels.data() + static_cast<std::size_t>(y) * glyph.Width;
}

bool AllZero(const std::uint8_t* first, const std::uint8_t* last) {
    return std::all_of(first, last, [](std::uint8_t pixel) { return pixel == 0; });
}

// Whether `after` is `before` moved by (shiftX, shiftY) into its box, 0 where `before`
// does not reach. Row by row: a resize of a large glyph is compared at memcmp's pace.
bool IsReframe(const TBmfGlyph& before, const TBmfGlyph& after, int shiftX, int shiftY) {
    // Only `after` is checked in full. Pixels of `before` that fall outside the new box may have
    // any value, as Reframe saves those in Cut.
    const TSpan span = Covered(before.Width, after.Width, shiftX);
    for (int y = 0; y < after.Height; ++y) {
        const std::uint8_t* row = Row(after, y);
        const int by = y - shiftY;
        // This row gets nothing from `before`, so it must be all 0.
        if (by < 0 || by >= before.Height || span.First == span.Last) {
            if (!AllZero(row, row + after.Width)) return false;
            continue;
        }
        // Subtracting the shift turns a column of `after` back into the column of `before` it came
        // from.
        const std::uint8_t* from = Row(before, by) + (span.First - shiftX);
        if (std::memcmp(row + span.First, from, static_cast<std::size_t>(span.Last - span.First)) != 0 ||
            !AllZero(row, row + span.First) || !AllZero(row + span.Last, row + after.Width)) {
            return false;
        }
    }
    return true;
}

// Going forward needs only the shift, so the pixels stored are those that `after` has lost. The
// caller must have found IsReframe true for the same shift, or the forward result would differ
// from `after`.
TStoredGlyphChange Reframe(const TBmfGlyph& before, const TBmfGlyph& after, int shiftX, int shiftY) {
    TStoredGlyphChange change;
    change.Kind = TKind::Reframe;
    change.Before = Metrics(before);
    change.After = Metrics(after);
    change.ShiftX = shiftX;
    change.ShiftY = shiftY;
    // The columns of `before` that land inside `after`, on a row that lands inside it.
    const TSpan kept = Covered(after.Width, before.Width, -shiftX);
    // Cut is filled row by row, the left part before the right, and Crossed reads it back in that
    // order. Trimming 5 columns to 3 with a shift of -1 keeps [1, 4), so each kept row adds its
    // columns 0 and 4.
    for (int y = 0; y < before.Height; ++y) {
        const std::uint8_t* row = Row(before, y);
        const bool rowKept = y + shiftY >= 0 && y + shiftY < after.Height;
        if (!rowKept) {
            change.Cut.insert(change.Cut.end(), row, row + before.Width);
            continue;
        }
        change.Cut.insert(change.Cut.end(), row, row + kept.First);
        change.Cut.insert(change.Cut.end(), row + kept.Last, row + before.Width);
    }
    // Bytes counts capacity, so spare room would weigh on the history's budget.
    change.Cut.shrink_to_fit();
    return change;
}

// The area of one box where the pixels differ, with both sides' pixels.
TStoredGlyphChange Patch(const TBmfGlyph& before, const TBmfGlyph& after) {
    TStoredGlyphChange change;
    change.Kind = TKind::Patch;
    change.Before = Metrics(before);
    change.After = Metrics(after);
    // Rows are visited downward, so `top` is set once and `bottom` is simply the last row with a
    // difference.
    int left = after.Width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < after.Height; ++y) {
        for (int x = 0; x < after.Width; ++x) {
            if (before.Pixel(x, y) == after.Pixel(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // Only the metrics differ; the patch keeps its empty area, and Crossed still sets the offsets
    // and the advance.
    if (top < 0) return change;
    change.Left = left;
    change.Top = top;
    change.Width = right - left + 1;
    change.Height = bottom - top + 1;
    // The area is the rectangle around all differences, equal pixels included: changes at (1, 1)
    // and (4, 3) store 4 * 3 = 12 pixels for each side.
    const std::size_t area = static_cast<std::size_t>(change.Width) * change.Height;
    change.BeforePixels.reserve(area);
    change.AfterPixels.reserve(area);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            change.BeforePixels.push_back(before.Pixel(x, y));
            change.AfterPixels.push_back(after.Pixel(x, y));
        }
    }
    return change;
}

TStoredGlyphChange StoreChange(const TBmfGlyph& before, const TBmfGlyph& after) {
    // Both glyphs have the same box here, which Patch relies on when it reads them at the same
    // coordinates.
    if (before.Width == after.Width && before.Height == after.Height) return Patch(before, after);
    // A resize keeps the top left; a trim moves the pixels as far as the offsets move.
    if (IsReframe(before, after, 0, 0)) return Reframe(before, after, 0, 0);
    // Pixels that keep their place on screen move against the offset: if OffsetX goes from 2 to 4,
    // the shift is -2 and old column 2 becomes column 0.
    const int shiftX = before.OffsetX - after.OffsetX;
    const int shiftY = before.OffsetY - after.OffsetY;
    if (IsReframe(before, after, shiftX, shiftY)) return Reframe(before, after, shiftX, shiftY);
    // Neither short form can reproduce the change, so both glyphs are kept complete.
    TStoredGlyphChange change;
    change.Before = before;
    change.After = after;
    return change;
}

// Width and Height are left out because a patch does not change the box.
void SetMetrics(TBmfGlyph& glyph, const TBmfGlyph& metrics) {
    glyph.OffsetX = metrics.OffsetX;
    glyph.OffsetY = metrics.OffsetY;
    glyph.Advance = metrics.Advance;
}

// The glyph on the other side of `change` from `glyph`, which is on the side `direction`
// leaves.
TBmfGlyph Crossed(const TStoredGlyphChange& change, const TBmfGlyph& glyph, TEditDirection direction) {
    const bool forward = direction == TEditDirection::Forward;
    // For a patch or a reframe `target` holds metrics only; its pixels have to be rebuilt below.
    const TBmfGlyph& target = forward ? change.After : change.Before;
    switch (change.Kind) {
        case TKind::Whole: return target;
        case TKind::Patch: {
            // Pixels outside the patch come from `glyph`, which is why it must be the side being
            // left.
            TBmfGlyph result = glyph;
            SetMetrics(result, target);
            const std::vector<std::uint8_t>& pixels = forward ? change.AfterPixels : change.BeforePixels;
            // The pixels were stored row by row over the same area, so one running position
            // matches them.
            std::size_t at = 0;
            for (int y = change.Top; y < change.Top + change.Height; ++y) {
                for (int x = change.Left; x < change.Left + change.Width; ++x) result.SetPixel(x, y, pixels[at++]);
            }
            return result;
        }
        case TKind::Reframe: {
            TBmfGlyph result = Metrics(target);
            // Starting from 0 fills the places that the old box does not reach, just as IsReframe
            // required of them.
            std::vector<std::uint8_t> pixels(result.PixelCount(), 0);
            if (forward) {
                // Each row of `glyph` moved by the shift; what falls outside goes.
                const TSpan span = Covered(glyph.Width, result.Width, change.ShiftX);
                for (int y = 0; y < glyph.Height && span.First < span.Last; ++y) {
                    const int ry = y + change.ShiftY;
                    if (ry < 0 || ry >= result.Height) continue;
                    std::copy(Row(glyph, y) + (span.First - change.ShiftX), Row(glyph, y) + (span.Last - change.ShiftX),
                              pixels.begin() + static_cast<std::ptrdiff_t>(ry) * result.Width + span.First);
                }
            } else {
                // Rows and columns that `glyph` still holds come from it, the rest from Cut,
                // in the order Reframe took them.
                const TSpan kept = Covered(glyph.Width, result.Width, -change.ShiftX);
                // `cut` only moves forward, so each row must take exactly as many pixels as
                // Reframe stored for it, or all later rows would be displaced. In the trim from 5
                // columns to 3 with a shift of -1, column 0 comes from Cut, columns 1 to 3 from
                // columns 0 to 2 of `glyph`, and column 4 from Cut.
                const std::uint8_t* cut = change.Cut.data();
                for (int y = 0; y < result.Height; ++y) {
                    std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * result.Width;
                    const int gy = y + change.ShiftY;
                    if (gy < 0 || gy >= glyph.Height) {
                        std::copy_n(cut, result.Width, row);
                        cut += result.Width;
                        continue;
                    }
                    std::copy_n(cut, kept.First, row);
                    cut += kept.First;
                    std::copy(Row(glyph, gy) + (kept.First + change.ShiftX),
                              Row(glyph, gy) + (kept.Last + change.ShiftX), row + kept.First);
                    std::copy_n(cut, result.Width - kept.Last, row + kept.Last);
                    cut += result.Width - kept.Last;
                }
            }
            result.SetBox(result.Width, result.Height, TGlyphPixels(std::move(pixels)));
            return result;
        }
    }
    return target;
}

TStoredEdit Store(const TGlyphsEdit& edit) {
    TStoredGlyphsEdit stored;
    stored.First = edit.First;
    // Unchanged glyphs are left out of Changes, so the number of codes is kept apart; Restore and
    // MergeStoredEdit need it.
    stored.Count = edit.After.size();
    for (std::size_t n = 0; n < edit.After.size() && n < edit.Before.size() && edit.First + n < kCodeCount; ++n) {
        if (edit.Before[n] == edit.After[n]) continue;
        TStoredGlyphChange change = StoreChange(edit.Before[n], edit.After[n]);
        change.Code = static_cast<std::uint8_t>(edit.First + n);
        stored.Changes.push_back(std::move(change));
    }
    stored.Changes.shrink_to_fit();
    return stored;
}

// Taken for every edit type but TGlyphsEdit, for which the plain overload above is the better
// match.
template <typename TEdit>
TStoredEdit Store(const TEdit& edit) {
    return edit;
}

void Apply(TBmfFont& font, const TStoredGlyphsEdit& edit, TEditDirection direction) {
    for (const TStoredGlyphChange& change : edit.Changes) {
        TBmfGlyph& glyph = font.Glyphs[change.Code];
        // The font's glyph serves as the source and then takes the result, so applying a step
        // twice in the same direction is not valid.
        glyph = Crossed(change, glyph, direction);
    }
}

template <typename TEdit>
void Apply(TBmfFont& font, const TEdit& edit, TEditDirection direction) {
    ApplyEdit(font, TFontEdit(edit), direction);
}

// `after` must be the font as it stands right after this edit, because the stored form lacks the
// pixels that did not change.
TFontEdit Restore(const TStoredGlyphsEdit& edit, const TBmfFont& after) {
    TGlyphsEdit restored;
    restored.First = edit.First;
    for (std::size_t n = 0; n < edit.Count && edit.First + n < kCodeCount; ++n) {
        restored.After.push_back(after.Glyphs[edit.First + n]);
    }
    // Both sides start equal, and only the codes listed in Changes are then taken back.
    restored.Before = restored.After;
    for (const TStoredGlyphChange& change : edit.Changes) {
        const std::size_t n = change.Code - edit.First;
        restored.Before[n] = Crossed(change, restored.After[n], TEditDirection::Backward);
    }
    return restored;
}

// These edits carry both sides themselves, so the font is not used and callers may pass an empty
// one.
template <typename TEdit>
TFontEdit Restore(const TEdit& edit, const TBmfFont&) {
    return edit;
}

// A view owns no buffer, so it adds nothing to the size.
std::size_t GlyphBytes(const TBmfGlyph& glyph) { return glyph.Pixels.IsView() ? 0 : glyph.Pixels.capacity(); }

std::size_t Bytes(const TStoredGlyphsEdit& edit) {
    std::size_t bytes = edit.Changes.capacity() * sizeof(TStoredGlyphChange);
    for (const TStoredGlyphChange& change : edit.Changes) {
        bytes += GlyphBytes(change.Before) + GlyphBytes(change.After) + change.BeforePixels.capacity() +
                 change.AfterPixels.capacity() + change.Cut.capacity();
    }
    return bytes;
}
std::size_t Bytes(const TInfoTextEdit& edit) { return edit.Before.capacity() + edit.After.capacity(); }
// The remaining edit types add nothing here; StoredEditBytes counts them by sizeof(TStoredEdit)
// alone.
template <typename TEdit>
std::size_t Bytes(const TEdit&) {
    return 0;
}

}  // namespace

TStoredEdit StoreEdit(const TFontEdit& edit) {
    return std::visit([](const auto& change) { return Store(change); }, edit);
}

void ApplyStoredEdit(TBmfFont& font, const TStoredEdit& edit, TEditDirection direction) {
    std::visit([&](const auto& change) { Apply(font, change, direction); }, edit);
}

TFontEdit RestoreEdit(const TStoredEdit& edit, const TBmfFont& after) {
    return std::visit([&](const auto& change) { return Restore(change, after); }, edit);
}

// Of two glyph steps, next's Before is this one's After: this one's Before is rebuilt from
// it, so that the joined step goes from there to next's After.
bool MergeStoredEdit(TStoredEdit& edit, const TFontEdit& next) {
    const auto* glyphs = std::get_if<TStoredGlyphsEdit>(&edit);
    const auto* nextGlyphs = std::get_if<TGlyphsEdit>(&next);
    if (glyphs != nullptr || nextGlyphs != nullptr) {
        // Glyph steps join only with glyph steps over the same run of codes; otherwise `edit` is
        // left as it was.
        if (glyphs == nullptr || nextGlyphs == nullptr || glyphs->First != nextGlyphs->First ||
            glyphs->Count != nextGlyphs->Before.size() || nextGlyphs->Before.size() != nextGlyphs->After.size()) {
            return false;
        }
        TGlyphsEdit joined;
        joined.First = glyphs->First;
        joined.Before = nextGlyphs->Before;
        joined.After = nextGlyphs->After;
        for (const TStoredGlyphChange& change : glyphs->Changes) {
            const std::size_t n = change.Code - glyphs->First;
            joined.Before[n] = Crossed(change, joined.Before[n], TEditDirection::Backward);
        }
        // Storing again picks the form anew for the joined change, and a glyph that is back at its
        // first state drops out. `glyphs` points into `edit` and must not be used after this
        // assignment.
        edit = Store(joined);
        return true;
    }
    // Glyph edits have returned above, and Restore ignores the font for the others, so an empty
    // font will do.
    TFontEdit mine = RestoreEdit(edit, TBmfFont{});
    if (!MergeEdits(mine, next)) return false;
    edit = StoreEdit(mine);
    return true;
}

bool IsStoredNoChange(const TStoredEdit& edit) {
    // Store skips equal glyphs, so an empty list means that no glyph changed.
    if (const auto* glyphs = std::get_if<TStoredGlyphsEdit>(&edit)) return glyphs->Changes.empty();
    return IsNoChange(RestoreEdit(edit, TBmfFont{}));
}

// Tells how many steps to drop from the front until the rest fits the budget. The last step stays
// even when it is too large alone: sizes 50, 40 and 30 with a budget of 60 drop two, and a single
// 100 with a budget of 10 drops none. The loop tests dropped + 1 against the size, so an empty
// list gives 0 without wrapping below zero.
std::size_t StepsOverBudget(std::span<const std::size_t> stepBytes, std::size_t budget) {
    std::size_t total = 0;
    for (const std::size_t bytes : stepBytes) total += bytes;
    std::size_t dropped = 0;
    while (dropped + 1 < stepBytes.size() && total > budget) total -= stepBytes[dropped++];
    return dropped;
}

std::size_t StoredEditBytes(const TStoredEdit& edit) {
    // The fixed part is counted once for the variant; Bytes adds only the storage that the edit
    // owns outside it.
    return sizeof(TStoredEdit) + std::visit([](const auto& change) { return Bytes(change); }, edit);
}

}  // namespace bmf
