#include "glyph_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <new>

#include "bmf/code_page.h"
#include "bmf/font_guides.h"
#include "bmf/raster_canvas.h"
#include "feedback.h"
#include "glyph_window.h"
#include "memory_guard.h"

namespace bmf {
namespace {

constexpr int kColumns = kGridColumns;
constexpr int kCellPadding = 3;

const QColor kGridBackground(0x10, 0x10, 0x10);
const QColor kCellBackground(0x24, 0x24, 0x24);
const QColor kSelectedCell(0x2F, 0x5F, 0xAF);
const QColor kMarkedCell(0x24, 0x3C, 0x66);
const QColor kMissingArea(0x3A, 0x3A, 0x3A);
const QColor kMissingCross(0x60, 0x60, 0x60);
const QColor kAdvanceArrow(0x90, 0x90, 0x90);
const QColor kCodeText(0xB0, 0xB0, 0xB0);
const QColor kCellPenLine(0x50, 0x50, 0x50);
const QColor kCellBaseline(0x30, 0x80, 0x48);

bool HasPixels(const TBmfGlyph& glyph) { return glyph.PixelCount() > 0; }

// What a cell shows below the code: the character, caret notation for the C0 controls
// and DEL (^@, ^A ... ^?, which every font can show), a dot for the other characters that
// print nothing.
QString CellCharacter(std::uint8_t code) {
    if (code < 0x20 || code == 0x7F) return QStringLiteral("^") + QChar(static_cast<char16_t>(code ^ 0x40));
    const QString name = CharacterName(code);
    return name.startsWith(QChar('\'')) ? name.mid(1, name.size() - 2) : QString(QChar(0x00B7));
}

}  // namespace

TGlyphKind GlyphKind(const TBmfGlyph& glyph) {
    if (HasPixels(glyph)) return TGlyphKind::Drawn;
    return glyph.Advance != 0 ? TGlyphKind::AdvanceOnly : TGlyphKind::Missing;
}

TCellScale CellScale(const TBmfFont& font, int side) {
    const TFontRect box = UnionBox(font);
    const int largest = std::max(box.Width, box.Height);
    if (box.IsEmpty()) return {};
    if (largest > side) return {side, largest};
    return {side / largest, 1};
}

QImage GlyphImage(const TBmfFont& font, const TBmfGlyph& glyph, TCellScale scale) {
    if (!HasPixels(glyph) || scale.Num < 1 || scale.Den < 1) return {};
    QImage image(std::max(1, scale.Of(glyph.Width)), std::max(1, scale.Of(glyph.Height)), QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const int row = std::min(y * scale.Den / scale.Num, glyph.Height - 1);
        const std::uint8_t* pixels = glyph.Pixels.data() + static_cast<std::size_t>(row) * glyph.Width;
        for (int x = 0; x < image.width(); ++x) {
            const int column = std::min(x * scale.Den / scale.Num, glyph.Width - 1);
            line[x] = 0xFF000000u | RasterPixel(font.PaletteColor(pixels[column]));
        }
    }
    return image;
}

// ---- the grid

TGlyphGrid::TGlyphGrid(const TFontDocument& document, const TGlyphEditorState& state, TGlyphTable& window)
    : Document_(document), State_(state), Window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TGlyphGrid::CellSize(int side) const {
    const QFontMetrics metrics = fontMetrics();
    const int labelHeight = 2 * metrics.height();
    const int width = std::max(side, metrics.horizontalAdvance(QStringLiteral("WWW"))) + 2 * kCellPadding;
    return {width, side + labelHeight + 3 * kCellPadding};
}

int TGlyphGrid::WidthFor(int side) const { return kColumns * (CellSize(side).width() + 1) + 1; }

// Every cell has the table's glyph side, whatever the glyphs: larger ones are drawn smaller.
void TGlyphGrid::Relayout() {
    GlyphSide_ = Window_.GridSide();
    LabelHeight_ = 2 * fontMetrics().height();
    Cell_ = CellSize(GlyphSide_);
    setFixedSize(WidthFor(GlyphSide_), kColumns * (Cell_.height() + 1) + 1);
    update();
}

QRect TGlyphGrid::CellRect(int code) const {
    const int column = code % kColumns;
    const int row = code / kColumns;
    return {1 + column * (Cell_.width() + 1), 1 + row * (Cell_.height() + 1), Cell_.width(), Cell_.height()};
}

QRect TGlyphGrid::GlyphArea(int code) const {
    const QRect cell = CellRect(code);
    return {cell.left() + (cell.width() - GlyphSide_) / 2, cell.top() + kCellPadding, GlyphSide_, GlyphSide_};
}

int TGlyphGrid::CodeAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / (Cell_.width() + 1);
    const int row = point.y() / (Cell_.height() + 1);
    if (column >= kColumns || row >= kCodeCount / kColumns) return -1;
    const int code = row * kColumns + column;
    return CellRect(code).contains(point) ? code : -1;
}

// Every cell places the font's union box alike, centred in the glyph area, so that each
// glyph stands at its offsets on one pen line shared by all cells.
QPoint TGlyphGrid::UnionPlace(int code) const {
    const QRect area = GlyphArea(code);
    const TFontRect& box = Window_.CellUnion();
    const TCellScale scale = Window_.CellScale();
    return {area.left() + (area.width() - scale.Of(box.Width)) / 2,
            area.top() + (area.height() - scale.Of(box.Height)) / 2};
}

QPoint TGlyphGrid::GlyphPlace(int code) const {
    const TBmfGlyph& glyph = Document_.Font().Glyphs[code];
    const TFontRect& box = Window_.CellUnion();
    const TCellScale scale = Window_.CellScale();
    return UnionPlace(code) + QPoint(scale.Of(glyph.OffsetX - box.Left), scale.Of(glyph.OffsetY - box.Top));
}

// The pen line and the baseline across the glyph area, outside the glyph's box.
void TGlyphGrid::PaintCellGuides(QPainter& painter, int code, const QRect& glyphBox) const {
    const QRect area = GlyphArea(code);
    if (!State_.Guides.Shown) return;
    const TFontRect& box = Window_.CellUnion();
    const TCellScale scale = Window_.CellScale();
    const int top = UnionPlace(code).y();
    painter.save();
    painter.setClipRegion(QRegion(area).subtracted(QRegion(glyphBox)));
    const auto line = [&](int row, const QColor& color) {
        const int y = top + scale.Of(row - box.Top);
        if (y < area.top() || y > area.bottom()) return;
        painter.setPen(color);
        painter.drawLine(area.left(), y, area.right(), y);
    };
    line(0, kCellPenLine);
    line(Window_.Baseline(), kCellBaseline);
    painter.restore();
}

void TGlyphGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kGridBackground);
    // A paint cut short keeps the cells it drew and says nothing (it is not an action of the
    // user's); hence a guard of its own rather than the application's, which reports.
    RunGuarded(
        [&] {
            for (int code = 0; code < kCodeCount; ++code) {
                if (CellRect(code).intersects(event->rect())) PaintCell(painter, code);
            }
        },
        [] {});
}

void TGlyphGrid::PaintCell(QPainter& painter, int code) {
    const TBmfFont& font = Document_.Font();
    const TBmfGlyph& glyph = font.Glyphs[code];
    const QRect cell = CellRect(code);
    painter.fillRect(cell, code == State_.Shown    ? kSelectedCell
                           : State_.IsMarked(code) ? kMarkedCell
                                                   : kCellBackground);
    const QRect area = GlyphArea(code);
    switch (GlyphKind(glyph)) {
        case TGlyphKind::Drawn: {
            painter.fillRect(area, Qt::black);
            const QImage image = GlyphImage(font, glyph, Window_.CellScale());
            const QPoint at = GlyphPlace(code);
            PaintCellGuides(painter, code, QRect(at, image.size()));
            painter.drawImage(at, image);
            break;
        }
        case TGlyphKind::AdvanceOnly: {
            // Black like a drawn cell, with an arrow: the pen moves, nothing is drawn.
            painter.fillRect(area, Qt::black);
            painter.setPen(kAdvanceArrow);
            const int y = area.center().y();
            const int left = area.left() + area.width() / 5;
            const int right = area.right() - area.width() / 5;
            painter.drawLine(left, y, right, y);
            painter.drawLine(right - 4, y - 4, right, y);
            painter.drawLine(right - 4, y + 4, right, y);
            break;
        }
        case TGlyphKind::Missing:
            painter.fillRect(area, kMissingArea);
            painter.setPen(kMissingCross);
            painter.drawLine(area.topLeft(), area.bottomRight());
            painter.drawLine(area.topRight(), area.bottomLeft());
            break;
    }
    const int lineHeight = LabelHeight_ / 2;
    const QRect codeLine(cell.left(), area.bottom() + 1 + kCellPadding, cell.width(), lineHeight);
    painter.setPen(kCodeText);
    painter.drawText(codeLine, Qt::AlignCenter, QStringLiteral("%1").arg(code, 2, 16, QChar('0')).toUpper());
    painter.setPen(Qt::white);
    painter.drawText(codeLine.translated(0, lineHeight), Qt::AlignCenter,
                     CellCharacter(static_cast<std::uint8_t>(code)));
}

// Ctrl+click adds a code to the selection or takes it away, Shift+click selects the codes
// from the last one selected alone.
void TGlyphGrid::mousePressEvent(QMouseEvent* event) {
    const int code = CodeAt(event->position().toPoint());
    if (code < 0) return;
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        Window_.ExtendTo(code);
    } else if ((event->modifiers() & Qt::ControlModifier) != 0) {
        Window_.ToggleCode(code);
    } else {
        Window_.SelectCode(code);
    }
}

void TGlyphGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int code = CodeAt(event->position().toPoint());
    if (code < 0) return;
    Window_.SelectCode(code);
    Window_.InsertSelected();
}

// Besides the table's keys, a printable character typed here selects its code, when the
// code page has one for it.
void TGlyphGrid::keyPressEvent(QKeyEvent* event) {
    if (Window_.HandleKey(*event)) return;
    const QString text = event->text();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        const std::u32string typed = text.toStdU32String();
        const TEncodedText encoded = EncodeText(typed);
        if (typed.size() == 1 && encoded.Ok() && encoded.Bytes.size() == 1) {
            Window_.SelectCode(static_cast<std::uint8_t>(encoded.Bytes[0]));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Ctrl+wheel zooms the cells; the wheel alone scrolls the grid.
void TGlyphGrid::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) == 0 || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    Window_.ZoomGrid(event->angleDelta().y() > 0 ? 1 : -1);
}

}  // namespace bmf
