#include "glyph_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "bmf/font_guides.h"
#include "bmf/raster_canvas.h"
#include "feedback.h"
#include "glyph_window.h"
#include "memory_guard.h"

namespace bmf {
namespace {

// The zooms Ctrl+= and Ctrl+- step through.
constexpr std::array<int, 12> kZooms{1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
// From this zoom on, the squares' borders are drawn.
constexpr int kGridZoom = 8;
// The pixels one step of the wheel moves the canvas.
constexpr int kWheelPan = 40;

const QColor kOutside(0x26, 0x26, 0x26);  // beyond the box, where index 0 would not draw
const QColor kSquareBorder(0x80, 0x80, 0x80, 0x48);
const QColor kBoxOutline(0x80, 0x80, 0x80);
const QColor kPenLine(0x40, 0x40, 0x40);
const QColor kPenPoint(0x00, 0xC0, 0xFF);
const QColor kNextPen(0xFF, 0x40, 0xFF);
const QColor kBaseline(0x40, 0xC0, 0x60);
const QColor kCapHeight(0x90, 0x80, 0x30);
const QColor kXHeight(0x30, 0x80, 0x90);
const QColor kUnionBox(0x70, 0x70, 0x90);

// Division rounding toward minus infinity, for widget pixels left of or above the pen point.
int FloorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

TGlyphCanvas::TGlyphCanvas(TFontDocument& document, const TGlyphEditorState& state, TGlyphTable& window)
    : Document_(document), State_(state), Window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 240);
    setCursor(Qt::CrossCursor);
    // Another change of the document ended the stroke's step (a save, undo): the rest of
    // the drag paints nothing, so that it cannot bring back what was undone.
    connect(&Document_, &TFontDocument::LiveEnded, this, [this] {
        if (Ending_ || !Stroke_) return;
        Stroke_.reset();
    });
}

TFontPoint TGlyphCanvas::FontPointAt(QPoint point) const {
    return {FloorDiv(point.x() - Origin_.x(), Zoom_), FloorDiv(point.y() - Origin_.y(), Zoom_)};
}

QRect TGlyphCanvas::SquareRect(TFontPoint point) const {
    return {Origin_.x() + point.X * Zoom_, Origin_.y() + point.Y * Zoom_, Zoom_, Zoom_};
}

// The box, the pen point and the next pen point, with a margin, centred at the largest
// zoom that shows them whole.
void TGlyphCanvas::Fit() {
    const TFontRect extent = FitExtent();
    const int columns = extent.Width;
    const int rows = extent.Height;
    Zoom_ = std::clamp(std::min(width() / columns, height() / rows), 1, kMaxZoom);
    Origin_ = QPoint((width() - columns * Zoom_) / 2 - extent.Left * Zoom_,
                     (height() - rows * Zoom_) / 2 - extent.Top * Zoom_);
    // At zoom 1 a glyph larger than the canvas cannot show whole: its top left shows.
    if (columns * Zoom_ > width()) Origin_.setX(-extent.Left * Zoom_);
    if (rows * Zoom_ > height()) Origin_.setY(-extent.Top * Zoom_);
    Fitted_ = true;
    FittedExtent_ = extent;
    update();
}

// Another glyph, or another font: a zoom the user chose stays while the glyph shows whole
// at it, centred; otherwise, and while fitted, the canvas fits.
void TGlyphCanvas::ShowAnother() {
    if (Fitted_) {
        Fit();
        return;
    }
    const TFontRect extent = FitExtent();
    if (extent.Width * Zoom_ > width() || extent.Height * Zoom_ > height()) {
        Fit();
        return;
    }
    Origin_ = QPoint((width() - extent.Width * Zoom_) / 2 - extent.Left * Zoom_,
                     (height() - extent.Height * Zoom_) / 2 - extent.Top * Zoom_);
    update();
}

// A fitted canvas fits again when what it fits moved or grew (new offsets, a wider box, a
// new advance) by a change from elsewhere: a metrics box, a key, undo.
void TGlyphCanvas::RefitIfMoved() {
    if (Fitted_ && !Stroke_ && Drag_ == TDrag::None && !Landing_ && FitExtent() != FittedExtent_) Fit();
}

// What the canvas itself drew stays where it was drawn, unless part of it now lies
// outside the canvas.
void TGlyphCanvas::RefitIfCut() {
    if (!Fitted_) return;
    const TFontRect extent = FitExtent(0);
    const QRect shown(Origin_ + QPoint(extent.Left * Zoom_, extent.Top * Zoom_),
                      QSize(extent.Width * Zoom_, extent.Height * Zoom_));
    if (rect().contains(shown)) {
        FittedExtent_ = FitExtent();
    } else {
        Fit();
    }
}

TFontRect TGlyphCanvas::FitExtent(int margin) const {
    const TBmfFont& font = Document_.Font();
    const TBmfGlyph& glyph = font.Glyphs[State_.Shown];
    const int advance = glyph.Advance + font.ExtraAdvance;
    int left = std::min(0, advance);
    int right = std::max(0, advance);
    int top = 0;
    int bottom = 0;
    if (glyph.PixelCount() > 0) {
        left = std::min(left, int{glyph.OffsetX});
        right = std::max(right, glyph.OffsetX + glyph.Width);
        top = std::min(top, int{glyph.OffsetY});
        bottom = std::max(bottom, glyph.OffsetY + glyph.Height);
    }
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;
    return {left, top, right - left, bottom - top};
}

void TGlyphCanvas::ZoomIn() {
    const auto next = std::upper_bound(kZooms.begin(), kZooms.end(), Zoom_);
    if (next != kZooms.end()) SetZoom(*next, rect().center());
}

void TGlyphCanvas::ZoomOut() {
    const auto next = std::lower_bound(kZooms.begin(), kZooms.end(), Zoom_);
    if (next != kZooms.begin()) SetZoom(*(next - 1), rect().center());
}

void TGlyphCanvas::SetZoom(int zoom, QPoint anchor) {
    zoom = std::clamp(zoom, 1, kMaxZoom);
    Fitted_ = false;
    if (zoom == Zoom_) return;
    Origin_ = anchor - (anchor - Origin_) * zoom / Zoom_;
    Zoom_ = zoom;
    update();
}

void TGlyphCanvas::UseZoom(int zoom) {
    Zoom_ = std::clamp(zoom, 1, kMaxZoom);
    Fitted_ = false;
    ShowAnother();
}

// A change from elsewhere while a stroke is on (an edit the stroke did not make) ends the
// stroke, as LiveEnded does; the stroke's own steps repaint just the squares they painted.
void TGlyphCanvas::GlyphChanged() {
    if (Stroke_ && !Applying_) Stroke_.reset();
    // A drag's preview is made again from the glyph as it is now.
    if (Drag_ != TDrag::None) {
        Pending_ = {};
        Preview_.reset();
        UpdatePreview();
    }
    update(Stroke_ ? Dirty_ : rect());
    RefitIfMoved();
}

void TGlyphCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    // A paint cut short blanks its area and says nothing (it is not an action of the user's,
    // and would otherwise replace the details at every repaint); hence a guard of its own.
    RunGuarded(
        [&] {
            const TBmfFont& font = Document_.Font();
            const TBmfGlyph& glyph = ShownGlyph();
            const bool hasPixels = glyph.PixelCount() > 0;
            // The squares as one image of the area: a column and a row of the glyph for
            // each pixel, each row of squares computed once.
            QImage image(area.size(), QImage::Format_RGB32);
            if (image.isNull()) throw std::bad_alloc();
            std::vector<int> columns(static_cast<std::size_t>(area.width()));
            for (int x = 0; x < area.width(); ++x) {
                columns[static_cast<std::size_t>(x)] = FloorDiv(area.left() + x - Origin_.x(), Zoom_) - glyph.OffsetX;
            }
            const std::uint32_t outside = 0xFF000000u | kOutside.rgb();
            std::array<std::uint32_t, kPaletteSize> colors{};
            for (int index = 0; index < kPaletteSize; ++index) {
                colors[static_cast<std::size_t>(index)] =
                    0xFF000000u | RasterPixel(font.PaletteColor(static_cast<std::uint8_t>(index)));
            }
            int previousRow = 0;
            for (int y = 0; y < area.height(); ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
                const int row = FloorDiv(area.top() + y - Origin_.y(), Zoom_) - glyph.OffsetY;
                if (y > 0 && row == previousRow) {
                    std::memcpy(line, image.scanLine(y - 1), static_cast<std::size_t>(area.width()) * 4);
                    continue;
                }
                previousRow = row;
                const bool inRow = hasPixels && row >= 0 && row < glyph.Height;
                const std::uint8_t* pixels =
                    inRow ? glyph.Pixels.data() + static_cast<std::size_t>(row) * glyph.Width : nullptr;
                for (int x = 0; x < area.width(); ++x) {
                    const int column = columns[static_cast<std::size_t>(x)];
                    line[x] = inRow && column >= 0 && column < glyph.Width ? colors[pixels[column]] : outside;
                }
            }
            painter.drawImage(area.topLeft(), image);

            const QRect box = hasPixels ? QRect(Origin_ + QPoint(glyph.OffsetX * Zoom_, glyph.OffsetY * Zoom_),
                                                QSize(glyph.Width * Zoom_, glyph.Height * Zoom_))
                                        : QRect();
            // Every mark lies on the squares' borders, never across their middles.
            if (Zoom_ >= kGridZoom) {
                painter.setPen(kSquareBorder);
                const int firstColumn = FloorDiv(area.left() - Origin_.x(), Zoom_);
                for (int x = Origin_.x() + firstColumn * Zoom_; x <= area.right(); x += Zoom_) {
                    painter.drawLine(x, area.top(), x, area.bottom());
                }
                const int firstRow = FloorDiv(area.top() - Origin_.y(), Zoom_);
                for (int y = Origin_.y() + firstRow * Zoom_; y <= area.bottom(); y += Zoom_) {
                    painter.drawLine(area.left(), y, area.right(), y);
                }
            }
            painter.save();
            painter.setClipRegion(QRegion(rect()).subtracted(QRegion(box)));
            painter.setPen(kPenLine);
            painter.drawLine(0, Origin_.y(), width(), Origin_.y());
            PaintGuides(painter);
            painter.restore();
            if (hasPixels) {
                QPen outline(kBoxOutline);
                outline.setStyle(Qt::DashLine);
                painter.setPen(outline);
                // Just outside the box, so that every pixel of the glyph shows as it is.
                painter.drawRect(QRect(box.topLeft() - QPoint(1, 1), box.size() + QSize(1, 1)));
            }
            PaintSelection(painter);
            const int next = AdvanceLineX();
            painter.setPen(kNextPen);
            painter.drawLine(next, 0, next, height());
            painter.setPen(kPenPoint);
            painter.drawLine(Origin_.x() - 4, Origin_.y(), Origin_.x() + 4, Origin_.y());
            painter.drawLine(Origin_.x(), Origin_.y() - 4, Origin_.x(), Origin_.y() + 4);
        },
        [&] { painter.fillRect(area, Qt::black); });
}

// The baseline, the cap-height and x-height lines and the union box of all glyphs, each on
// the squares' borders; the caller keeps them off the glyph's box.
void TGlyphCanvas::PaintGuides(QPainter& painter) const {
    if (!State_.Guides.Shown) return;
    const TBmfFont& font = Document_.Font();
    const auto row = [&](int fontRow, const QColor& color) {
        const int y = Origin_.y() + fontRow * Zoom_;
        painter.setPen(color);
        painter.drawLine(0, y, width(), y);
    };
    if (const std::optional<int> cap = CapHeightRow(font)) row(*cap, kCapHeight);
    if (const std::optional<int> x = XHeightRow(font)) row(*x, kXHeight);
    const TFontRect& all = Window_.CellUnion();
    if (!all.IsEmpty()) {
        QPen outline(kUnionBox);
        outline.setStyle(Qt::DotLine);
        painter.setPen(outline);
        painter.drawRect(QRect(Origin_ + QPoint(all.Left * Zoom_ - 1, all.Top * Zoom_ - 1),
                               QSize(all.Width * Zoom_ + 1, all.Height * Zoom_ + 1)));
    }
    row(Window_.Baseline(), kBaseline);
}

// Keeps the fitted view fitted, and otherwise what was in the middle in the middle.
void TGlyphCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Fitted_) {
        Fit();
        return;
    }
    Origin_ +=
        QPoint(event->size().width() - event->oldSize().width(), event->size().height() - event->oldSize().height()) /
        2;
}

// A press of the left or the right button starts a stroke with that button's index; the
// other buttons, and presses during a stroke, do nothing. The mouse handlers keep guards of
// their own: a stroke or a drag cut short by a failure is taken back, not left half made.
void TGlyphCanvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const Qt::MouseButton button = event->button();
    // A drag whose release never came (the pointer was grabbed elsewhere) ends here.
    if (StrokeButton_ != Qt::NoButton && (event->buttons() & StrokeButton_) == 0) {
        RunGuarded([&] { FinishStroke(); }, [this] { CancelStroke(); });
        StrokeButton_ = Qt::NoButton;
    }
    if (Drag_ != TDrag::None && (event->buttons() & DragButton_) == 0)
        RunGuarded([&] { ReleaseDrag(); }, [this] { CancelDrag(); });
    if (Stroke_ || StrokeButton_ != Qt::NoButton || Drag_ != TDrag::None ||
        (button != Qt::LeftButton && button != Qt::RightButton)) {
        return;
    }
    RunGuarded(
        [&] {
            if (PressTool(*event)) return;
            const std::uint8_t index = button == Qt::LeftButton ? State_.LeftIndex : State_.RightIndex;
            Stroke_.emplace(Document_.Font(), static_cast<std::uint8_t>(State_.Shown), index);
            StrokeButton_ = button;
            Window_.ShowMessage({});  // what the status line said was about the stroke before
            LastPoint_ = FontPointAt(event->position().toPoint());
            StrokeTo(event->position().toPoint());
        },
        [this] { CancelStroke(); });
}

void TGlyphCanvas::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (Drag_ != TDrag::None) {
        if ((event->buttons() & DragButton_) != 0) {
            RunGuarded([&] { DragTo(event->position().toPoint(), event->modifiers()); }, [this] { CancelDrag(); });
        }
        return;
    }
    if (!Stroke_ || (event->buttons() & StrokeButton_) == 0) return;
    RunGuarded([&] { StrokeTo(event->position().toPoint()); }, [this] { CancelStroke(); });
}

void TGlyphCanvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (Drag_ != TDrag::None) {
        if (event->button() != DragButton_) return;
        RunGuarded(
            [&] {
                DragTo(event->position().toPoint(), event->modifiers());
                ReleaseDrag();
            },
            [this] { CancelDrag(); });
        return;
    }
    if (event->button() != StrokeButton_) return;
    StrokeButton_ = Qt::NoButton;
    RunGuarded([&] { FinishStroke(); }, [this] { CancelStroke(); });
}

// Esc during a drag takes the stroke or the drag back, and otherwise drops the selection;
// the arrow keys nudge the selection while there is one. The canvas's other keys are the
// window's.
void TGlyphCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (Stroke_ || Drag_ != TDrag::None || Selection_)) {
        event->accept();
        if (Stroke_) {
            CancelStroke();
        } else if (Drag_ != TDrag::None) {
            CancelDrag();
        } else {
            SetSelection(std::nullopt);
        }
        return;
    }
    if (Selection_ && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == 0) {
        int dx = 0;
        int dy = 0;
        if (event->key() == Qt::Key_Left) dx = -1;
        if (event->key() == Qt::Key_Right) dx = 1;
        if (event->key() == Qt::Key_Up) dy = -1;
        if (event->key() == Qt::Key_Down) dy = 1;
        if (dx != 0 || dy != 0) {
            event->accept();
            // A nudge that fails leaves the selection where it was, without a message.
            RunGuarded([&] { NudgeSelection(dx, dy); }, [] {});
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Ctrl+wheel zooms about the pointer; the wheel moves the canvas (Shift: sideways).
void TGlyphCanvas::wheelEvent(QWheelEvent* event) {
    event->accept();
    QPoint delta = event->angleDelta();
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        if (delta.y() == 0) return;
        const auto next = delta.y() > 0 ? std::upper_bound(kZooms.begin(), kZooms.end(), Zoom_)
                                        : std::lower_bound(kZooms.begin(), kZooms.end(), Zoom_);
        if (delta.y() > 0 && next != kZooms.end()) SetZoom(*next, event->position().toPoint());
        if (delta.y() < 0 && next != kZooms.begin()) SetZoom(*(next - 1), event->position().toPoint());
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) != 0) delta = QPoint(delta.y(), delta.x());
    Origin_ += delta * kWheelPan / 120;
    Fitted_ = false;
    update();
}

// A window closed during a drag sends no release: the stroke or the drag ends as one would.
void TGlyphCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    RunGuarded([&] { FinishStroke(); }, [this] { CancelStroke(); });
    StrokeButton_ = Qt::NoButton;
    RunGuarded([&] { ReleaseDrag(); }, [this] { CancelDrag(); });
}

// Paints the line to `point` and shows it at once: the document applies what changed as
// part of the stroke's one step.
void TGlyphCanvas::StrokeTo(QPoint point) {
    const TFontPoint at = FontPointAt(point);
    const TFontPoint from = LastPoint_;
    LastPoint_ = at;
    const TStrokeStep step = Stroke_->Add(at);
    if (!step.Refusal.empty())
        Window_.ShowMessage(QStringLiteral("Not painted: ") + QString::fromStdString(step.Refusal));
    if (step.Changed == 0 && !step.BoxChanged) return;
    Dirty_ = step.BoxChanged ? rect() : SquareRect(from).united(SquareRect(at));
    const std::uint8_t code = Stroke_->Code();
    const TFlagSet applying(Applying_);
    Document_.ApplyLive(ReplaceGlyph(Document_.Font(), code, Stroke_->Glyph()),
                        QStringLiteral("paint in ") + GlyphName(code));
}

void TGlyphCanvas::FinishStroke() {
    if (!Stroke_) return;
    {
        const TFlagSet ending(Ending_);
        Document_.EndLive();
    }
    Stroke_.reset();
    RefitIfCut();
}

// Takes back what the stroke painted; on a failure to allocate it is the last resort, so
// the stroke goes whatever happens.
void TGlyphCanvas::CancelStroke() {
    {
        const TFlagSet ending(Ending_);
        Document_.CancelLive();
    }
    Stroke_.reset();
}

}  // namespace bmf
