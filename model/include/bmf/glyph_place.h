// Places on a glyph as the editing canvas names them: font pixels relative to the pen
// point, x to the right and y downward, so that a pixel at column c and row r of the box
// is at (OffsetX + c, OffsetY + r). Every editing operation takes its points and
// rectangles in these terms; the box may move under them, the screen does not.
#pragma once

#include <algorithm>

#include "bmf/font.h"

namespace bmf {

struct TFontPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TFontPoint&, const TFontPoint&) = default;
};

// Left, Top, then Width x Height pixels; empty when either is 0 or less.
struct TFontRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    int Right() const { return Left + Width; }   // one past the last column
    int Bottom() const { return Top + Height; }  // one past the last row
    bool Contains(TFontPoint p) const { return p.X >= Left && p.Y >= Top && p.X < Right() && p.Y < Bottom(); }
    friend bool operator==(const TFontRect&, const TFontRect&) = default;
};

// The glyph's box in font pixels; empty for a glyph without pixels.
inline TFontRect BoxOf(const TBmfGlyph& glyph) {
    if (glyph.PixelCount() == 0) return {glyph.OffsetX, glyph.OffsetY, 0, 0};
    return {glyph.OffsetX, glyph.OffsetY, glyph.Width, glyph.Height};
}

// The rectangle with both points as opposite corners, both inside it (a drag's extent).
inline TFontRect RectBetween(TFontPoint a, TFontPoint b) {
    const int left = std::min(a.X, b.X);
    const int top = std::min(a.Y, b.Y);
    return {left, top, std::max(a.X, b.X) - left + 1, std::max(a.Y, b.Y) - top + 1};
}

// The part of `a` inside `b`; empty when they do not overlap.
inline TFontRect Intersect(const TFontRect& a, const TFontRect& b) {
    const int left = std::max(a.Left, b.Left);
    const int top = std::max(a.Top, b.Top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top || a.IsEmpty() || b.IsEmpty()) return {};
    return {left, top, right - left, bottom - top};
}

}  // namespace bmf
