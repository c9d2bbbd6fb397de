// A glyph being painted in font pixels: a non-zero index outside the box grows the box,
// within the format's limits, and moves the offsets so that every pixel keeps its place
// on screen. The pencil, the shapes and a pasted block all paint through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

struct TPaintCount {
    std::size_t Changed = 0;  // pixels given another index
    bool BoxChanged = false;  // the box grew: size, offsets and perhaps the advance changed
    std::string Refusal;      // why pixels were left unpainted; empty when none were
};

class TGlyphPainter {
public:
    // A code without a glyph (IsWrittenGlyph false) gets one: its box is the pixels painted
    // and its Advance its width + 1. A glyph whose Advance is at least its box's right edge
    // + 1 keeps that gap: a box grown to the right moves the advance as far (up to 127).
    explicit TGlyphPainter(TBmfGlyph glyph);

    // Paints `index` at each point in turn. Index 0 outside the box changes nothing (there
    // is nothing to erase there). A point the box cannot grow to is skipped, and the last
    // such reason returned; the others are painted.
    TPaintCount Paint(std::span<const TFontPoint> points, std::uint8_t index);
    // The same, all or nothing: when any point would be skipped, nothing is painted.
    TPaintCount PaintAll(std::span<const TFontPoint> points, std::uint8_t index);
    // Paints a block of indices (index 0 included) with its top left at `at`.
    TPaintCount PaintBlock(TFontPoint at, int width, int height, const std::uint8_t* indices);

    const TBmfGlyph& Glyph() const { return Glyph_; }

private:
    // The box grown to hold the accepted points; Accepted_ gets them. False, with the
    // reason, when some point does not fit; with `allOrNothing` the first such stops.
    bool Plan(std::span<const TFontPoint> points, std::uint8_t index, bool allOrNothing, TPaintCount& count);
    void GrowTo(const TFontRect& box);
    std::size_t Set(TFontPoint point, std::uint8_t index);
    int FollowingAdvance(const TFontRect& box) const;

    TBmfGlyph Glyph_;
    bool Creates_ = false;
    int StartRight_ = 0;    // the box's right edge before any painting
    int StartAdvance_ = 0;  // the advance then
    bool Follows_ = false;  // the advance moves with the right edge
    TFontRect Planned_;
    std::vector<TFontPoint> Accepted_;  // reused between calls: a pointer move allocates nothing
};

// Why a glyph could not have `box` (too wide or tall, an offset or, for a new glyph, the
// advance of width + 1 out of range); empty when it could.
std::string BoxRefusal(const TFontRect& box, bool creates);

// The pixels of the line from `from` to `to`, both included (Bresenham), appended to
// `points`. Ends far beyond anything a glyph can reach are first cut back along the line.
void AppendLine(TFontPoint from, TFontPoint to, std::vector<TFontPoint>& points);

}  // namespace bmf
