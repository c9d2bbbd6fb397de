// The import dialog's picture of a sheet: the PNG as decoded, scaled to fit the widget
// (by whole steps where it is smaller, nearest neighbour), with the cells a grid import cuts
// drawn over it, so that a wrong cell size, margin or gutter shows before the import.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "bmf/image.h"

namespace bmf {

// The grid of a sheet as the options give it (--cell, --margin, --gutter).
struct TSheetGrid {
    int CellWidth = 1;
    int CellHeight = 1;
    int MarginX = 0;
    int MarginY = 0;
    int GutterX = 0;
    int GutterY = 0;
};

// The picture as Qt draws it: indexed sheets keep their colour table. Null for an empty one.
QImage SheetImage(const TImage& image);

class TSheetView final : public QWidget {
public:
    explicit TSheetView(QWidget* parent = nullptr);

    // The sheet and the grid to draw over it, or in box mode (--detect) the glyphs' boxes.
    void Show(QImage sheet, std::optional<TSheetGrid> grid, std::vector<QRect> boxes = {});
    void Clear();
    const QImage& Sheet() const { return Sheet_; }
    const std::vector<QRect>& Boxes() const { return Boxes_; }

    // The whole cells from the margin on, as the grid import cuts them.
    int Columns() const;
    int Rows() const;
    // A cell in sheet pixels, and where a rectangle of sheet pixels lies in the widget.
    QRect CellRect(int column, int row) const;
    QRect ShownRect(const QRect& sheetRect) const;
    // How many widget pixels a sheet pixel takes.
    double Scale() const;

    // The colour of the cells' outlines.
    static inline const QColor kGridColor{0x00, 0xC8, 0xFF};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF Origin() const;

    QImage Sheet_;
    QImage Scaled_;  // Sheet_ at the size last shown
    std::optional<TSheetGrid> Grid_;
    std::vector<QRect> Boxes_;
};

}  // namespace bmf
