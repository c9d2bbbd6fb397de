#include "sheet_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace bmf {
namespace {

// How many cells of `cell` fit whole from `margin` with `gutter` between them, as the
// reader counts them.
int CellsThatFit(int side, int margin, int cell, int gutter) {
    const long long room = static_cast<long long>(side) - margin;
    if (cell < 1 || room < cell) return 0;
    return static_cast<int>((room - cell) / (static_cast<long long>(cell) + gutter) + 1);
}

// Outlines closer than this many widget pixels would hide the sheet: the grid is left out,
// which also bounds the outlines drawn by the widget's area.
constexpr double kLeastShownCell = 3.0;

}  // namespace

QImage SheetImage(const TImage& image) {
    if (image.Width <= 0 || image.Height <= 0) return {};
    const bool indexed = image.Kind == TImageKind::Indexed;
    QImage sheet(image.Width, image.Height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGBA8888);
    if (sheet.isNull()) return {};
    if (indexed) {
        QList<QRgb> table;
        for (const TRgba& color : image.Palette) table << qRgba(color.Red, color.Green, color.Blue, color.Alpha);
        // An index beyond the table (the reader refuses it) shows as black.
        while (table.size() < 256) table << qRgb(0, 0, 0);
        sheet.setColorTable(table);
    }
    const std::size_t row = static_cast<std::size_t>(image.Width) * image.PixelSize();
    for (int y = 0; y < image.Height; ++y) std::memcpy(sheet.scanLine(y), image.At(0, y), row);
    return sheet;
}

TSheetView::TSheetView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sheet"));
    setMinimumSize(120, 120);
}

void TSheetView::Show(QImage sheet, std::optional<TSheetGrid> grid, std::vector<QRect> boxes) {
    Sheet_ = std::move(sheet);
    Scaled_ = QImage();
    Grid_ = grid;
    Boxes_ = std::move(boxes);
    update();
}

void TSheetView::Clear() { Show({}, std::nullopt); }

int TSheetView::Columns() const {
    if (!Grid_) return 0;
    return CellsThatFit(Sheet_.width(), Grid_->MarginX, Grid_->CellWidth, Grid_->GutterX);
}

int TSheetView::Rows() const {
    if (!Grid_) return 0;
    return CellsThatFit(Sheet_.height(), Grid_->MarginY, Grid_->CellHeight, Grid_->GutterY);
}

QRect TSheetView::CellRect(int column, int row) const {
    if (!Grid_) return {};
    return {Grid_->MarginX + column * (Grid_->CellWidth + Grid_->GutterX),
            Grid_->MarginY + row * (Grid_->CellHeight + Grid_->GutterY), Grid_->CellWidth, Grid_->CellHeight};
}

// A sheet smaller than the widget grows by whole steps, so that every sheet pixel is a
// square of one size; a larger one shrinks to fit.
double TSheetView::Scale() const {
    if (Sheet_.isNull()) return 1.0;
    const double fit =
        std::min(static_cast<double>(width()) / Sheet_.width(), static_cast<double>(height()) / Sheet_.height());
    return fit >= 1.0 ? std::floor(fit) : fit;
}

QPointF TSheetView::Origin() const {
    const double scale = Scale();
    return {std::floor((width() - Sheet_.width() * scale) / 2), std::floor((height() - Sheet_.height() * scale) / 2)};
}

QRect TSheetView::ShownRect(const QRect& sheetRect) const {
    const double scale = Scale();
    const QPointF origin = Origin();
    const auto at = [&](double from, int value) { return static_cast<int>(std::floor(from + value * scale)); };
    const int left = at(origin.x(), sheetRect.left());
    const int top = at(origin.y(), sheetRect.top());
    return QRect(QPoint(left, top), QPoint(at(origin.x(), sheetRect.left() + sheetRect.width()) - 1,
                                           at(origin.y(), sheetRect.top() + sheetRect.height()) - 1));
}

// Each cell's outline lies on its border squares' outer pixels, so that a gutter shows as
// the sheet between two outlines.
void TSheetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    if (Sheet_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Scaled once for each size, not on every paint: a sheet may have 16384 pixels a side.
    const QRect shown = ShownRect(Sheet_.rect());
    if (Scaled_.size() != shown.size()) {
        Scaled_ = Sheet_.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    painter.drawImage(shown.topLeft(), Scaled_);
    // A pen of one pixel outlines a rectangle one pixel larger than it: each is drawn inside.
    std::vector<QRect> outlines;
    for (const QRect& box : Boxes_) outlines.push_back(ShownRect(box).adjusted(0, 0, -1, -1));
    const int columns = Columns();
    const int rows = Rows();
    const double scale = Scale();
    if (columns > 0 && rows > 0 && Grid_->CellWidth * scale >= kLeastShownCell &&
        Grid_->CellHeight * scale >= kLeastShownCell) {
        outlines.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                outlines.push_back(ShownRect(CellRect(column, row)).adjusted(0, 0, -1, -1));
            }
        }
    }
    if (outlines.empty()) return;
    painter.setPen(QPen(kGridColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(outlines.data(), static_cast<int>(outlines.size()));
}

}  // namespace bmf
