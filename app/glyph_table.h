// The glyph table: a second window showing all 256 codes of the main window's font as a
// grid, the selected glyph's metrics and a large drawing of it, and the palette. It reads
// the font through the document and follows its signals.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "bmf/font.h"
#include "font_document.h"

class QLabel;
class QListWidget;
class QScrollArea;

namespace bmf {

// What a code's cell shows.
enum class TGlyphKind {
    Drawn,        // a box with pixels
    AdvanceOnly,  // no pixels, but it moves the pen (a space)
    Missing,      // no pixels and no advance: drawing it does nothing but ExtraAdvance
};

TGlyphKind GlyphKind(const TBmfGlyph& glyph);

// The zoom all cells draw at: the largest whole number at which the font's widest or
// tallest glyph fits kCellGlyphSide, and 1 when none fits (the cells then grow).
inline constexpr int kCellGlyphSide = 32;
int CellZoom(const TBmfFont& font);

// The glyph's box, each font pixel `zoom` x `zoom` pixels in the font's palette.
QImage GlyphImage(const TBmfFont& font, const TBmfGlyph& glyph, int zoom);

class TGlyphTable;

// The 16 x 16 cells.
class TGlyphGrid final : public QWidget {
public:
    explicit TGlyphGrid(TGlyphTable& table);

    // Where a code's cell is, and where in it its glyph area; both in the grid's pixels.
    QRect CellRect(int code) const;
    QRect GlyphArea(int code) const;
    int CodeAt(QPoint point) const;  // -1 between or beside the cells
    void Relayout();
    // Redraws the code's cell, or relays out all cells when their size changed with it.
    void GlyphChanged(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int GlyphSide() const;
    void PaintCell(QPainter& painter, int code);

    TGlyphTable& Table_;
    QSize Cell_;
    int GlyphSide_ = kCellGlyphSide;
    int LabelHeight_ = 0;
};

// The selected glyph, large: its box, the pen point it is drawn from and where the pen
// goes next (Advance + ExtraAdvance).
class TGlyphDrawing final : public QWidget {
public:
    explicit TGlyphDrawing(TGlyphTable& table);
    void Relayout();

    // The zoom and the drawing's origin: where the pen point is, in the widget's pixels.
    int Zoom() const { return Zoom_; }
    QPoint PenPoint() const { return PenPoint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGlyphTable& Table_;
    int Zoom_ = 1;
    QPoint PenPoint_;
};

class TGlyphTable final : public QWidget {
public:
    // Shows the document's font, titled after its file, and keeps both current.
    explicit TGlyphTable(const TFontDocument& document, QWidget* parent = nullptr);

    void SelectCode(int code);
    int SelectedCode() const { return Selected_; }
    // Enter or a double click on a cell; the main window types the character.
    std::function<void(std::uint8_t code)> OnInsertCharacter;
    void InsertSelected();

    const TBmfFont& Font() const { return Document_.Font(); }
    unsigned PaletteCount() const { return Document_.Font().PaletteCount; }
    int Zoom() const { return Zoom_; }

    TGlyphGrid* Grid = nullptr;
    QScrollArea* GridArea = nullptr;
    QLabel* Details = nullptr;
    TGlyphDrawing* Drawing = nullptr;
    QListWidget* PaletteList = nullptr;

    // Arrow keys, Home, End, Page Up and Down move the selection; Enter inserts.
    bool HandleKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFont();
    void ShowGlyph(int code);
    void ShowPalette();
    void UpdateTitle();
    void UpdateDetails();
    void UpdatePalette();
    void ShowOutOfMemory();

    const TFontDocument& Document_;
    int Zoom_ = 1;
    int Selected_ = 'A';
};

}  // namespace bmf
