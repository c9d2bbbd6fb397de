// The glyph window, the font's editor: a grid of all 256 codes, the selected glyph's
// metrics, its editing canvas and the palette, with a menu bar. It reads the font through
// the document, changes it only through the document's edits, and follows its signals.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "bmf/font.h"
#include "font_document.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;

namespace bmf {

class TGlyphCanvas;

// What a code's cell shows.
enum class TGlyphKind {
    Drawn,        // a box with pixels
    AdvanceOnly,  // no pixels, but it moves the pen (a space)
    Missing,      // no pixels and no advance: drawing it does nothing but ExtraAdvance
};

TGlyphKind GlyphKind(const TBmfGlyph& glyph);

// How large the cells draw every glyph: Num / Den screen pixels a font pixel, the largest
// whole number at which the font's widest or tallest glyph fits the cells' glyph side, or,
// for a glyph larger than that side, smaller than 1, so that the cells keep their size.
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
    explicit TGlyphGrid(TGlyphTable& table);

    // Where a code's cell is, and where in it its glyph area; both in the grid's pixels.
    QRect CellRect(int code) const;
    QRect GlyphArea(int code) const;
    int CodeAt(QPoint point) const;  // -1 between or beside the cells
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

    TGlyphTable& Table_;
    QSize Cell_;
    int GlyphSide_ = kCellGlyphSide;
    int LabelHeight_ = 0;
};

class TGlyphTable final : public QMainWindow {
public:
    // Shows the document's font, titled after its file, and keeps both current.
    explicit TGlyphTable(TFontDocument& document, QWidget* parent = nullptr);
    ~TGlyphTable() override;

    void SelectCode(int code);
    int SelectedCode() const { return Selected_; }
    // Enter or a double click on a cell; the main window types the character.
    std::function<void(std::uint8_t code)> OnInsertCharacter;
    void InsertSelected();

    const TBmfFont& Font() const { return Document_.Font(); }
    TFontDocument& Document() { return Document_; }
    unsigned PaletteCount() const { return Document_.Font().PaletteCount; }
    TCellScale CellScale() const { return Scale_; }
    // The cells' glyph side: kCellGlyphSide, or what Ctrl+wheel chose; `steps` up or down.
    int GridSide() const { return GridSide_; }
    void ZoomGrid(int steps);

    // The palette indices the canvas paints with: the left button's (the pen index,
    // 1 at first) and the right button's (0 at first). A click on a palette entry chooses.
    std::uint8_t LeftIndex() const { return LeftIndex_; }
    std::uint8_t RightIndex() const { return RightIndex_; }
    void ChooseIndex(Qt::MouseButton button, std::uint8_t index);

    // The status line along the bottom: refusals and what the canvas has to say.
    void ShowMessage(const QString& message);
    QString Message() const;

    TGlyphGrid* Grid = nullptr;
    QScrollArea* GridArea = nullptr;
    QLabel* Details = nullptr;
    TGlyphCanvas* Canvas = nullptr;
    QLabel* PaintIndices = nullptr;  // which index each button paints
    QListWidget* PaletteList = nullptr;
    // File and Edit hold the main window's entries; View the canvas's zoom.
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QAction* ZoomInItem = nullptr;   // Ctrl+=
    QAction* ZoomOutItem = nullptr;  // Ctrl+-
    QAction* FitItem = nullptr;      // Ctrl+0

    // Arrow keys, Home, End, Page Up and Down move the selection; Enter inserts.
    bool HandleKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    QWidget* CreatePanel();
    void ShowFont();
    void ShowGlyph(int code);
    void ShowPalette();
    void UpdateTitle();
    void UpdateDetails();
    void UpdatePalette();
    void UpdatePaintIndices();
    void ShowOutOfMemory();

    TFontDocument& Document_;
    TCellScale Scale_;
    int GridSide_ = kCellGlyphSide;
    int Selected_ = 'A';
    std::uint8_t LeftIndex_ = 1;
    std::uint8_t RightIndex_ = 0;
    // Each glyph's highest palette index, so that a change of one glyph needs no scan of all.
    std::array<std::uint8_t, kCodeCount> Highest_{};
    QLabel* StatusLine_ = nullptr;
};

}  // namespace bmf
