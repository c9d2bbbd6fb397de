/*
 * Walks a pen over the text as the renderer does and merges what each glyph covers into one
 * rectangle. A glyph whose box fits 32-bit coordinates is added whole; one that does not is added
 * square by square, with wrapped edges. The pen carries over from character to character, so each
 * position depends on the advances before it.
 */
#include "bmf/glyph_boxes.h"

#include <algorithm>

#include "bmf/text_renderer.h"

namespace bmf {
namespace {

constexpr std::int64_t kMin = INT32_MIN;
constexpr std::int64_t kMax = INT32_MAX;

// As the renderer wraps its coordinates: modulo 2^32 into the signed 32-bit range.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

class TBoxUnion {
public:
    void Add(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        // A square whose far edge wraps fills nothing and must not stretch the union: at scale 4,
        // left 2147483646 gives right -2147483646.
        if (right <= left || bottom <= top) return;
        if (!Box_) {
            Box_ = TGlyphBox{left, top, right, bottom};
            return;
        }
        Box_->Left = std::min(Box_->Left, left);
        Box_->Top = std::min(Box_->Top, top);
        Box_->Right = std::max(Box_->Right, right);
        Box_->Bottom = std::max(Box_->Bottom, bottom);
    }
    const std::optional<TGlyphBox>& Box() const { return Box_; }

private:
    // Unset until something covers a pixel, so that (0, 0) is not merged in by default.
    std::optional<TGlyphBox> Box_;
};

// Each square where the renderer fills it, for a glyph whose box leaves the 32-bit range.
void AddSquares(TBoxUnion& drawn, const TBmfGlyph& glyph, std::int64_t scale, const TPen& pen) {
    for (std::int32_t j = 0; j < glyph.Height; ++j) {
        const std::int32_t top = Wrap(pen.PenY + std::int64_t{glyph.OffsetY + j} * scale);
        const std::int32_t bottom = Wrap(std::int64_t{top} + scale);
        for (std::int32_t k = 0; k < glyph.Width; ++k) {
            const std::int32_t left = Wrap(pen.PenX + std::int64_t{glyph.OffsetX + k} * scale);
            drawn.Add(left, top, Wrap(std::int64_t{left} + scale), bottom);
        }
    }
}

}  // namespace

std::optional<TGlyphBox> DrawnBox(const TBmfFont& font, std::string_view text, std::uint8_t scale, TPenStart start) {
    TBoxUnion drawn;
    TPen pen{start.X, start.Y};
    for (char c : text) {
        const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(c)];
        const std::int64_t left = pen.PenX + std::int64_t{glyph.OffsetX} * scale;
        const std::int64_t right = left + std::int64_t{glyph.Width} * scale;
        const std::int64_t top = pen.PenY + std::int64_t{glyph.OffsetY} * scale;
        const std::int64_t bottom = top + std::int64_t{glyph.Height} * scale;
        // The excluded edges must fit too: a box ending at 2147483648 goes to AddSquares, where
        // its last column's right edge wraps and that column drops out.
        if (left >= kMin && right <= kMax && top >= kMin && bottom <= kMax) {
            drawn.Add(left, top, right, bottom);
        } else {
            AddSquares(drawn, glyph, scale, pen);
        }
        // Glyphs without pixels move the pen too.
        pen.PenX = Wrap(pen.PenX + (std::int64_t{glyph.Advance} + font.ExtraAdvance) * scale);
    }
    return drawn.Box();
}

}  // namespace bmf
