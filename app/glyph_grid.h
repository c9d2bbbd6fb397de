// The glyph window's grid of all 256 codes, 16 to a row: each cell draws its glyph in the
// font's colours at one scale for all cells, with the code and the character below.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "bmf/font.h"
#include "font_document.h"
#include "glyph_editor_state.h"

namespace bmf {

inline constexpr int kGridColumns = 16;

// What a code's cell shows.
enum class TGlyphKind {
    Drawn,        // a box with pixels
    AdvanceOnly,  // no pixels, but it moves the pen (a space)
    Missing,      // no pixels and no advance: drawing it does nothing but ExtraAdvance
};

TGlyphKind GlyphKind(const TBmfGlyph& glyph);

// How large the cells draw every glyph: Num / Den screen pixels a font pixel, the largest
// whole number at which the union box of all glyphs (UnionBox: each glyph at its offsets)
// fits the cells' glyph side, or, for a box larger than that side, smaller than 1, so that
// the cells keep their size.
struct TCellScale {
    int Num = 1;
    int Den = 1;
    int Of(int fontPixels) const { return fontPixels * Num / Den; }
    friend bool operator==(const TCellScale&, const TCellScale&) = default;
};

// The side of a cell's glyph area at first; Ctrl+wheel on the grid picks another.
inline constexpr int kCellGlyphSide = 32;
TCellScale CellScale(const TBmfFont& font, int side = kCellGlyphSide);

// The glyph's box, each font pixel scale x scale pixels in the font's palette (at a scale
// below 1, the pixel nearest each screen pixel).
QImage GlyphImage(const TBmfFont& font, const TBmfGlyph& glyph, TCellScale scale);

class TGlyphTable;

// The 16 x 16 cells.
class TGlyphGrid final : public QWidget {
public:
    // Reads the font and the selection; a click or a key asks the window to change them.
    TGlyphGrid(const TFontDocument& document, const TGlyphEditorState& state, TGlyphTable& window);

    // Where a code's cell is, and where in it its glyph area; both in the grid's pixels.
    QRect CellRect(int code) const;
    QRect GlyphArea(int code) const;
    int CodeAt(QPoint point) const;  // -1 between or beside the cells
    // Where the glyph's box is drawn in its cell: at its offsets from the pen line that
    // all cells share.
    QPoint GlyphPlace(int code) const;
    void Relayout();
    // The grid's width for `side`: what the grid area keeps room for.
    int WidthFor(int side) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize CellSize(int side) const;
    void PaintCell(QPainter& painter, int code);
    QPoint UnionPlace(int code) const;
    void PaintCellGuides(QPainter& painter, int code, const QRect& glyphBox) const;

    const TFontDocument& Document_;
    const TGlyphEditorState& State_;
    TGlyphTable& Window_;
    QSize Cell_;
    int GlyphSide_ = kCellGlyphSide;
    int LabelHeight_ = 0;
};

}  // namespace bmf
