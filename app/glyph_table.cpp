/*
 * Builds a window that shows a bitmap font as a grid of cells, one for a code, next to the
 * selected glyph's metrics, a large drawing of it with its pen points, and the palette. The window
 * holds the selection and the zoom shared by the cells; the grid and the drawing keep a reference
 * to it, read font, zoom and selection through that, and store nothing but their own layout.
 * Changes in the document arrive as signals at ShowFont, ShowGlyph, ShowPalette and UpdateTitle,
 * while clicks and keys end in SelectCode or InsertSelected. The zoom has to be current before the
 * grid's Relayout, and the grid's Relayout has to run before cell positions are asked for.
 */
#include "glyph_table.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <new>

#include "bmf/code_page.h"
#include "bmf/raster_canvas.h"
#include "feedback.h"
#include "memory_guard.h"

namespace bmf {
namespace {

// Relayout uses this as the number of rows too, which is right as long as the codes fill a 16 x 16
// square.
constexpr int kColumns = 16;
constexpr int kCellPadding = 3;
constexpr int kDrawingSide = 240;  // the large drawing's zoom fits its glyph into this
// Keeps tiny glyphs from filling the whole drawing: a code with no pixels and no advance spans 2
// units, and 240 / 2 = 120 is cut to 32.
constexpr int kMaxDrawingZoom = 32;

const QColor kGridBackground(0x10, 0x10, 0x10);
const QColor kCellBackground(0x24, 0x24, 0x24);
const QColor kSelectedCell(0x2F, 0x5F, 0xAF);
const QColor kMissingArea(0x3A, 0x3A, 0x3A);
const QColor kMissingCross(0x60, 0x60, 0x60);
const QColor kAdvanceArrow(0x90, 0x90, 0x90);
const QColor kCodeText(0xB0, 0xB0, 0xB0);
const QColor kBoxOutline(0x80, 0x80, 0x80);
const QColor kPenLine(0x40, 0x40, 0x40);
const QColor kPenPoint(0x00, 0xC0, 0xFF);
const QColor kNextPen(0xFF, 0x40, 0xFF);
const QColor kBeyondPalette(0xE0, 0x60, 0x20);

// The layouts, the palette scan and GlyphImage ask this first, so a glyph without pixels adds
// neither its box nor its offsets to a size.
bool HasPixels(const TBmfGlyph& glyph) { return glyph.PixelCount() > 0; }

// What a cell shows below the code: the character, caret notation for the C0 controls
// and DEL (^@, ^A ... ^?, which every font can show), a dot for the other characters that
// print nothing.
QString CellCharacter(std::uint8_t code) {
    // Flipping bit 0x40 gives the letter after the caret: 0x01 becomes 0x41, 'A', and 0x7F becomes
    // 0x3F, '?'.
    if (code < 0x20 || code == 0x7F) return QStringLiteral("^") + QChar(static_cast<char16_t>(code ^ 0x40));
    const QString name = CharacterName(code);
    // A name that starts with a quote is taken as one character between two quotes: 'A' has size
    // 3, so mid(1, 1) leaves A. Other names give way to U+00B7, the middle dot.
    return name.startsWith(QChar('\'')) ? name.mid(1, name.size() - 2) : QString(QChar(0x00B7));
}

// Flags the indices first and collects them in a second pass, so the result is ascending and free
// of duplicates: pixels 5, 0, 5, 1 give 0, 1, 5. The flags are indexed by the pixel value
// unchecked, so kPaletteSize must cover what a pixel can hold.
std::vector<std::uint8_t> IndicesUsed(const TBmfGlyph& glyph) {
    std::array<bool, kPaletteSize> used{};
    if (HasPixels(glyph)) {
        for (std::uint8_t index : glyph.Pixels) used[index] = true;
    }
    std::vector<std::uint8_t> indices;
    for (int index = 0; index < kPaletteSize; ++index) {
        if (used[index]) indices.push_back(static_cast<std::uint8_t>(index));
    }
    return indices;
}

QString JoinIndices(const std::vector<std::uint8_t>& indices) {
    QStringList parts;
    for (std::uint8_t index : indices) parts << QString::number(index);
    return parts.join(QStringLiteral(", "));
}

// The palette list's last entry: the larger of the palette count and the highest index in use.
unsigned LastPaletteEntry(const TBmfFont& font, unsigned paletteCount) {
    // The result is an index, not a number of entries, and the count itself is a listed index.
    // With a count of 10 and a glyph that uses 12, the result is 12 and the list has 13 rows, 0 to
    // 12.
    unsigned last = paletteCount;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (HasPixels(glyph)) last = std::max<unsigned>(last, HighestPaletteIndex(glyph));
    }
    // Palette is indexed up to this value, so a count of kPaletteSize or more must not run past
    // its end.
    return std::min<unsigned>(last, kPaletteSize - 1);
}

}  // namespace

// Pixels decide before the advance does: a glyph with pixels and an advance of 0 is still Drawn.
// The font's ExtraAdvance plays no part.
TGlyphKind GlyphKind(const TBmfGlyph& glyph) {
    if (HasPixels(glyph)) return TGlyphKind::Drawn;
    return glyph.Advance != 0 ? TGlyphKind::AdvanceOnly : TGlyphKind::Missing;
}

// One zoom for all cells, from the longest side of any glyph box with pixels. The division drops
// the rest: a longest side of 12 gives 32 / 12 = 2. A side of 40 gives 0, which is raised to 1,
// and TGlyphGrid::GlyphSide then enlarges the cells instead. A font without pixels gets 1, which
// also avoids dividing by zero.
int CellZoom(const TBmfFont& font) {
    int largest = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (HasPixels(glyph)) largest = std::max({largest, int{glyph.Width}, int{glyph.Height}});
    }
    return largest == 0 ? 1 : std::max(1, kCellGlyphSide / largest);
}

// Walks the screen pixels and looks up the font pixel under each by division: at zoom 3, x = 7
// reads column 2. No pixels or a zoom below 1 gives a null image, whose width and height are 0.
QImage GlyphImage(const TBmfFont& font, const TBmfGlyph& glyph, int zoom) {
    if (!HasPixels(glyph) || zoom < 1) return {};
    QImage image(glyph.Width * zoom, glyph.Height * zoom, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing; this turns it into the
    // same exception as other failed allocations, before scanLine is used.
    if (image.isNull()) throw std::bad_alloc();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const std::uint8_t* row = glyph.Pixels.data() + static_cast<std::size_t>(y / zoom) * glyph.Width;
        // Format_RGB32 keeps 32 bits a pixel with the top byte set to 0xFF, hence the OR.
        for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | RasterPixel(font.PaletteColor(row[x / zoom]));
    }
    return image;
}

// ---- the grid

TGlyphGrid::TGlyphGrid(TGlyphTable& table) : Table_(table) {
    // Focus by click as well as by Tab, so that the movement keys work right after a cell is
    // clicked.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The side of every cell's glyph area: kCellGlyphSide, or the largest glyph at the zoom
// when that does not fit.
int TGlyphGrid::GlyphSide() const {
    // Measured afresh from the font at the window's present zoom. A longest side of 12 at zoom 2
    // needs 24 and the side stays 32; one of 40 at zoom 1 makes it 40.
    int largest = 0;
    for (const TBmfGlyph& glyph : Table_.Font().Glyphs) {
        if (HasPixels(glyph)) largest = std::max({largest, int{glyph.Width}, int{glyph.Height}});
    }
    return std::max(kCellGlyphSide, largest * Table_.Zoom());
}

// Derives all cell measures from the font, the window's zoom and the label font. The window sets
// its zoom first, since GlyphSide multiplies by it.
void TGlyphGrid::Relayout() {
    GlyphSide_ = GlyphSide();
    const QFontMetrics metrics = fontMetrics();
    LabelHeight_ = 2 * metrics.height();
    // The label can be wider than the glyph area, so the cell takes the wider of the two.
    const int width = std::max(GlyphSide_, metrics.horizontalAdvance(QStringLiteral("WWW"))) + 2 * kCellPadding;
    // The three paddings lie above the glyph area, between it and the code, and below the
    // character.
    Cell_ = QSize(width, GlyphSide_ + LabelHeight_ + 3 * kCellPadding);
    // One pixel of background lies before, between and after the cells: with cells 38 wide, 16 *
    // 39 + 1 = 625. The fixed size is what the scroll area scrolls over.
    setFixedSize(kColumns * (Cell_.width() + 1) + 1, kColumns * (Cell_.height() + 1) + 1);
    update();
}

void TGlyphGrid::GlyphChanged(int code) {
    // The side can change while the zoom does not: a longest side going from 40 to 45 keeps zoom 1
    // but needs larger cells, and then all cells move. Otherwise one cell is repainted.
    if (GlyphSide() != GlyphSide_) {
        Relayout();
        return;
    }
    update(CellRect(code));
}

// Codes run along the rows: 65 is column 1, row 4, and with cells 38 wide its left edge is at 1 +
// 39 = 40. Cell_ must have been set by Relayout.
QRect TGlyphGrid::CellRect(int code) const {
    const int column = code % kColumns;
    const int row = code / kColumns;
    return {1 + column * (Cell_.width() + 1), 1 + row * (Cell_.height() + 1), Cell_.width(), Cell_.height()};
}

QRect TGlyphGrid::GlyphArea(int code) const {
    const QRect cell = CellRect(code);
    // Centred across the cell because the label may have made the cell wider than the glyph area.
    return {cell.left() + (cell.width() - GlyphSide_) / 2, cell.top() + kCellPadding, GlyphSide_, GlyphSide_};
}

// The inverse of CellRect. Relayout must have run: a default QSize is -1 wide, which would make
// the divisor 0.
int TGlyphGrid::CodeAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / (Cell_.width() + 1);
    const int row = point.y() / (Cell_.height() + 1);
    if (column >= kColumns || row >= kCodeCount / kColumns) return -1;
    const int code = row * kColumns + column;
    // The division counts the separating line as part of a column: with cells 38 wide, x = 39
    // gives column 1, whose cell starts at 40. The test against the cell itself turns such a point
    // into -1.
    return CellRect(code).contains(point) ? code : -1;
}

void TGlyphGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Covers the exposed area, as WA_OpaquePaintEvent demands; what the cells leave uncovered
    // shows as the lines between them.
    painter.fillRect(event->rect(), kGridBackground);
    // The empty second function means that painting reports nothing in the details, unlike the
    // window's own updates.
    RunGuarded(
        [&] {
            for (int code = 0; code < kCodeCount; ++code) {
                if (CellRect(code).intersects(event->rect())) PaintCell(painter, code);
            }
        },
        [] {});
}

void TGlyphGrid::PaintCell(QPainter& painter, int code) {
    const TBmfFont& font = Table_.Font();
    const TBmfGlyph& glyph = font.Glyphs[code];
    const QRect cell = CellRect(code);
    painter.fillRect(cell, code == Table_.SelectedCode() ? kSelectedCell : kCellBackground);
    const QRect area = GlyphArea(code);
    switch (GlyphKind(glyph)) {
        case TGlyphKind::Drawn: {
            painter.fillRect(area, Qt::black);
            const QImage image = GlyphImage(font, glyph, Table_.Zoom());
            // The box is centred and its offsets are ignored, so a cell shows the shape and not
            // its place relative to the pen. An image 24 wide in an area of 32 gets 4 pixels on
            // its left.
            painter.drawImage(area.left() + (area.width() - image.width()) / 2,
                              area.top() + (area.height() - image.height()) / 2, image);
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
    // Relayout reserved two text lines: one for the code, one for the character.
    const int lineHeight = LabelHeight_ / 2;
    // QRect::bottom() is the last row inside the area, so the 1 steps out of it before the
    // padding.
    const QRect codeLine(cell.left(), area.bottom() + 1 + kCellPadding, cell.width(), lineHeight);
    painter.setPen(kCodeText);
    painter.drawText(codeLine, Qt::AlignCenter, QStringLiteral("%1").arg(code, 2, 16, QChar('0')).toUpper());
    painter.setPen(Qt::white);
    painter.drawText(codeLine.translated(0, lineHeight), Qt::AlignCenter, CellCharacter(static_cast<std::uint8_t>(code)));
}

void TGlyphGrid::mousePressEvent(QMouseEvent* event) {
    const int code = CodeAt(event->position().toPoint());
    // Any mouse button selects; a press on a line between cells leaves the selection as it was.
    if (code >= 0) Table_.SelectCode(code);
}

void TGlyphGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int code = CodeAt(event->position().toPoint());
    if (code < 0) return;
    // Qt delivers the second press here instead of to mousePressEvent. InsertSelected takes the
    // window's selection, not a code, so the cell under the pointer has to be selected first.
    Table_.SelectCode(code);
    Table_.InsertSelected();
}

void TGlyphGrid::keyPressEvent(QKeyEvent* event) {
    // The base class ignores the key, which passes it on to the parent widgets. Keys the window
    // handles stop here and so don't scroll the area around the grid.
    if (!Table_.HandleKey(*event)) QWidget::keyPressEvent(event);
}

// ---- the large drawing

TGlyphDrawing::TGlyphDrawing(TGlyphTable& table) : Table_(table) { setAttribute(Qt::WA_OpaquePaintEvent); }

// The drawing covers the glyph box, the pen point and the next pen point, one font pixel
// of margin around them, at the largest zoom that keeps it within kDrawingSide.
void TGlyphDrawing::Relayout() {
    // Works in font pixels with the pen at (0, 0), then scales. A box of 8 x 12 at offsets 1, -12
    // with a total advance of 10 spans 0 to 10 across and -12 to 0 down, with margins 12 by 14
    // units. The zoom is 240 / 14 = 17, the pen point (17, 221) and the widget 205 x 239.
    const TBmfFont& font = Table_.Font();
    const TBmfGlyph& glyph = font.Glyphs[Table_.SelectedCode()];
    const int advance = glyph.Advance + font.ExtraAdvance;
    // The total advance may be negative, which puts the next pen point left of the pen, so it can
    // set either edge.
    int left = std::min(0, advance);
    int right = std::max(0, advance);
    int top = 0;
    int bottom = 0;
    if (HasPixels(glyph)) {
        left = std::min(left, int{glyph.OffsetX});
        right = std::max(right, glyph.OffsetX + glyph.Width);
        top = std::min(top, int{glyph.OffsetY});
        bottom = std::max(bottom, glyph.OffsetY + glyph.Height);
    }
    left -= 1;
    top -= 1;
    right += 1;
    bottom += 1;
    const int units = std::max(right - left, bottom - top);
    // The margins keep units at 2 or more, so the division is sound. Above 240 units it yields 0,
    // which is raised to 1; the drawing then outgrows kDrawingSide and its area scrolls.
    Zoom_ = std::clamp(kDrawingSide / units, 1, kMaxDrawingZoom);
    PenPoint_ = QPoint(-left * Zoom_, -top * Zoom_);
    // The extra pixel leaves room for a line on the far edge.
    setFixedSize((right - left) * Zoom_ + 1, (bottom - top) * Zoom_ + 1);
    update();
}

// Uses the zoom and pen point of the last Relayout, so that must follow a change of the selection,
// the glyph or ExtraAdvance; UpdateDetails sees to it.
void TGlyphDrawing::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const TBmfFont& font = Table_.Font();
    const TBmfGlyph& glyph = font.Glyphs[Table_.SelectedCode()];
    const QPoint pen = PenPoint_;
    const int zoom = Zoom_;
    painter.setPen(kPenLine);
    painter.drawLine(0, pen.y(), width(), pen.y());
    if (HasPixels(glyph)) {
        const QPoint corner(pen.x() + glyph.OffsetX * zoom, pen.y() + glyph.OffsetY * zoom);
        painter.drawImage(corner, GlyphImage(font, glyph, zoom));
        QPen outline(kBoxOutline);
        outline.setStyle(Qt::DashLine);
        painter.setPen(outline);
        // Just outside the box, so that every pixel of the glyph shows as it is.
        painter.drawRect(QRect(corner - QPoint(1, 1), QSize(glyph.Width * zoom + 1, glyph.Height * zoom + 1)));
    }
    const int next = pen.x() + (glyph.Advance + font.ExtraAdvance) * zoom;
    painter.setPen(kNextPen);
    painter.drawLine(next, 0, next, height());
    // Drawn last, so that the cross stays visible when the next pen point falls on the pen point.
    painter.setPen(kPenPoint);
    painter.drawLine(pen.x() - 4, pen.y(), pen.x() + 4, pen.y());
    painter.drawLine(pen.x(), pen.y() - 4, pen.x(), pen.y() + 4);
}

// ---- the window

TGlyphTable::TGlyphTable(const TFontDocument& document, QWidget* parent) : QWidget(parent), Document_(document) {
    setWindowTitle(QStringLiteral("Glyphs"));
    Grid = new TGlyphGrid(*this);
    GridArea = new QScrollArea(this);
    // The scroll area takes ownership of the grid, which was created without a parent; the drawing
    // below is handed over the same way.
    GridArea->setWidget(Grid);
    GridArea->setFocusPolicy(Qt::NoFocus);
    GridArea->setBackgroundRole(QPalette::Dark);

    Details = new QLabel(this);
    Details->setObjectName(QStringLiteral("Details"));
    Details->setTextFormat(Qt::PlainText);
    Details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Drawing = new TGlyphDrawing(*this);
    auto* drawingArea = new QScrollArea(this);
    drawingArea->setWidget(Drawing);
    drawingArea->setAlignment(Qt::AlignCenter);
    drawingArea->setFocusPolicy(Qt::NoFocus);
    // Up to 240 units the drawing is at most 241 pixels a side, so it fits here with a little room
    // for the frame.
    drawingArea->setMinimumSize(kDrawingSide + 8, kDrawingSide + 8);
    PaletteList = new QListWidget(this);
    PaletteList->setObjectName(QStringLiteral("Palette"));
    PaletteList->setFocusPolicy(Qt::NoFocus);
    PaletteList->setSelectionMode(QAbstractItemView::NoSelection);

    auto* side = new QVBoxLayout;
    side->addWidget(Details);
    side->addWidget(drawingArea);
    side->addWidget(new QLabel(QStringLiteral("Palette"), this));
    side->addWidget(PaletteList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GridArea, 1);
    layout->addLayout(side);

    // Focus given to the window goes to the grid, where the movement keys are handled.
    setFocusProxy(Grid);
    connect(&Document_, &TFontDocument::FontReplaced, this, [this] { ShowFont(); });
    connect(&Document_, &TFontDocument::GlyphChanged, this, [this](int code) { ShowGlyph(code); });
    connect(&Document_, &TFontDocument::PaletteChanged, this, [this] { ShowPalette(); });
    connect(&Document_, &TFontDocument::HeaderChanged, this, [this] { ShowPalette(); });
    connect(&Document_, &TFontDocument::FileNameChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
    // The signals report later changes; the font already in the document is shown by this call. It
    // also gives the grid its size, which the width and height below are taken from.
    ShowFont();
    // Wide enough for all 16 columns of ordinary glyphs; larger ones scroll.
    const int gridWidth = Grid->width() + 2 * GridArea->frameWidth() + GridArea->verticalScrollBar()->sizeHint().width();
    GridArea->setMinimumWidth(std::min(gridWidth, 900));
    resize(sizeHint().width(), std::min(Grid->height() + 24, 760));
}

void TGlyphTable::ShowFont() {
    RunGuarded(
        [&] {
            // Before Relayout, which reads it. The selected code stays the same across fonts.
            Zoom_ = CellZoom(Font());
            Grid->Relayout();
            UpdatePalette();
            UpdateDetails();
        },
        [this] { ShowOutOfMemory(); });
}

// One glyph is another: its cell, unless the largest glyph changed and with it every
// cell's size; the palette list, which ends at the highest index in use; its details.
void TGlyphTable::ShowGlyph(int code) {
    RunGuarded(
        [&] {
            // A change of one box can alter the zoom of all cells: a longest side going from 10 to
            // 11 takes it from 3 to 2. When the zoom holds, GlyphChanged still checks the side of
            // the cells.
            const int zoom = CellZoom(Font());
            if (zoom != Zoom_) {
                Zoom_ = zoom;
                Grid->Relayout();
            } else {
                Grid->GlyphChanged(code);
            }
            // Comparing the number of rows is enough: a row's text and colour come from the
            // palette and its count, which a glyph doesn't alter.
            if (PaletteList->count() != static_cast<int>(LastPaletteEntry(Font(), PaletteCount())) + 1) {
                UpdatePalette();
            }
            if (code == Selected_) UpdateDetails();
        },
        [this] { ShowOutOfMemory(); });
}

// The colours (or the palette count, or ExtraAdvance, which the details and the drawing
// show) changed: the cells keep their size.
void TGlyphTable::ShowPalette() {
    RunGuarded(
        [&] {
            // A repaint is enough for new colours, because PaintCell builds its glyph image anew
            // from the palette.
            Grid->update();
            UpdatePalette();
            UpdateDetails();
        },
        [this] { ShowOutOfMemory(); });
}

void TGlyphTable::UpdateTitle() {
    setWindowTitle(Document_.HoldsFont() ? QStringLiteral("Glyphs \u2014 ") + Document_.ShownName()
                                         : QStringLiteral("Glyphs"));
}

void TGlyphTable::SelectCode(int code) {
    // Clamped, so that Selected_ can index Glyphs unchecked, and set outside the guard, so the
    // selection has moved before the display work starts.
    Selected_ = std::clamp(code, 0, kCodeCount - 1);
    RunGuarded(
        [&] {
            UpdateDetails();
            // Repaints the cell that loses the highlight along with the one that gains it.
            Grid->update();
            const QRect cell = Grid->CellRect(Selected_);
            // Given the cell's centre, margins of half a cell plus 2 pixels scroll the whole cell
            // and the lines around it into view.
            GridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 2, cell.height() / 2 + 2);
        },
        [this] { ShowOutOfMemory(); });
}

void TGlyphTable::InsertSelected() {
    // The callback may be unset, in which case nothing happens. The cast loses nothing, since
    // SelectCode keeps the value within the codes.
    if (OnInsertCharacter) OnInsertCharacter(static_cast<std::uint8_t>(Selected_));
}

// Returns true for a movement key even at an edge where the selection can't move, so the key is
// not passed on. Left and Right run on from one row to the next: 15 is followed by 16.
bool TGlyphTable::HandleKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Left: SelectCode(std::max(Selected_ - 1, 0)); return true;
        case Qt::Key_Right: SelectCode(std::min(Selected_ + 1, kCodeCount - 1)); return true;
        // Stays put in the top row. Left to SelectCode's clamp, 5 - 16 = -11 would jump to code 0.
        case Qt::Key_Up: SelectCode(Selected_ >= kColumns ? Selected_ - kColumns : Selected_); return true;
        case Qt::Key_Down:
            // Stays put in the bottom row in the same way: 250 + 16 = 266 would otherwise be
            // clamped to the last code.
            SelectCode(Selected_ + kColumns < kCodeCount ? Selected_ + kColumns : Selected_);
            return true;
        case Qt::Key_Home: SelectCode(0); return true;
        case Qt::Key_End: SelectCode(kCodeCount - 1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: InsertSelected(); return true;
        default: return false;
    }
}

void TGlyphTable::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(*event)) QWidget::keyPressEvent(event);
}

// Rewrites the text for the selected code and lays out the large drawing, so a new selection, a
// changed glyph and a changed header all come through here.
void TGlyphTable::UpdateDetails() {
    const TBmfFont& font = Font();
    const unsigned paletteCount = PaletteCount();
    const auto code = static_cast<std::uint8_t>(Selected_);
    const TBmfGlyph& glyph = font.Glyphs[code];
    const auto character = static_cast<unsigned>(DecodeCodePageByte(code));
    QStringList lines;
    lines << QStringLiteral("Code: 0x%1 (%2)").arg(code, 2, 16, QChar('0')).arg(code);
    const QString name = CharacterName(code);
    const QString unicode = QStringLiteral("U+%1").arg(character, 4, 16, QChar('0')).toUpper();
    // The name equals the U+ form when CharacterName has no printing character to give. The
    // comparison needs the same format on both sides: four digits, padded with zeros, in capitals.
    lines << (name == unicode ? QStringLiteral("Character: none that prints (%1)").arg(unicode)
                              : QStringLiteral("Character: %1 (%2)").arg(name, unicode));
    lines << QStringLiteral("Width: %1").arg(glyph.Width) << QStringLiteral("Height: %1").arg(glyph.Height);
    lines << QStringLiteral("OffsetX: %1").arg(glyph.OffsetX) << QStringLiteral("OffsetY: %1").arg(glyph.OffsetY);
    lines << QStringLiteral("Advance: %1").arg(glyph.Advance);
    lines << QStringLiteral("Advance + ExtraAdvance: %1 (ExtraAdvance %2)")
                 .arg(glyph.Advance + font.ExtraAdvance)
                 .arg(font.ExtraAdvance);
    const std::vector<std::uint8_t> used = IndicesUsed(glyph);
    std::vector<std::uint8_t> beyond;
    for (std::uint8_t index : used) {
        // The count itself is still a valid index: with a count of 15, index 15 belongs to the
        // palette and 16 is beyond it.
        if (index > paletteCount) beyond.push_back(index);
    }
    QString indices = QStringLiteral("Palette indices: ") + (used.empty() ? QStringLiteral("none") : JoinIndices(used));
    if (!beyond.empty()) indices += QStringLiteral("; beyond the palette of %1: %2").arg(paletteCount).arg(JoinIndices(beyond));
    lines << indices;
    switch (GlyphKind(glyph)) {
        case TGlyphKind::Drawn: break;
        case TGlyphKind::AdvanceOnly: lines << QStringLiteral("No pixels: it only moves the pen"); break;
        case TGlyphKind::Missing: lines << QStringLiteral("Missing: no glyph for this code"); break;
    }
    lines << QString() << QStringLiteral("Dashed: the box; blue: the pen point;") << QStringLiteral("magenta: the next pen point");
    Details->setText(lines.join(QChar('\n')));
    Drawing->Relayout();
}

void TGlyphTable::UpdatePalette() {
    const TBmfFont& font = Font();
    const unsigned paletteCount = PaletteCount();
    const unsigned last = LastPaletteEntry(font, paletteCount);
    // Deletes the old items, which the list owns; the rows are then rebuilt so that a row's number
    // is its palette index.
    PaletteList->clear();
    for (unsigned index = 0; index <= last; ++index) {
        const TPaletteEntry& entry = font.Palette[index];
        const bool isBeyond = index > paletteCount;
        QString text = QStringLiteral("%1  %2").arg(index, 3).arg(ColorName(entry));
        if (isBeyond) text += QStringLiteral("  beyond the palette");
        QPixmap swatch(14, 14);
        swatch.fill(QColor(entry.Red, entry.Green, entry.Blue));
        // Passing the list as parent appends the item and hands it over, so nothing here has to
        // delete it.
        auto* item = new QListWidgetItem(QIcon(swatch), text, PaletteList);
        if (isBeyond) item->setForeground(kBeyondPalette);
    }
}

void TGlyphTable::ShowOutOfMemory() { Details->setText(QStringLiteral("Not enough memory to show this glyph")); }

}  // namespace bmf
