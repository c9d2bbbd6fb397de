#include "drawing_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <array>
#include <climits>

#include "bmf/changed_pixels.h"
#include "bmf/glyph_boxes.h"
#include "bmf/hit_test.h"
#include "feedback.h"
#include "font_document.h"

namespace bmf {
namespace {

// Past this many squares the region costs more than repainting everything.
constexpr int kMostChangedRects = 64;

std::vector<QRect> Geometries(const std::vector<const QWidget*>& widgets) {
    std::vector<QRect> rects;
    rects.reserve(widgets.size());
    for (const QWidget* widget : widgets) rects.push_back(widget->geometry());
    return rects;
}

}  // namespace

TDrawingView::TDrawingView(QWidget& surface, const TFontDocument& document, std::uint8_t& scale, TPen& pen,
                           TPenStart& start)
    : Surface_(surface), Document_(document), Scale_(scale), Pen_(pen), Start_(start) {}

void TDrawingView::SetCovers(std::vector<const QWidget*> top, std::vector<const QWidget*> left,
                             const QWidget* messageLine) {
    Top_ = std::move(top);
    Left_ = std::move(left);
    MessageLine_ = messageLine;
}

void TDrawingView::ResizeCanvas() {
    if (Canvas_.Width() != Surface_.width() || Canvas_.Height() != Surface_.height()) {
        Current_ = false;
        Canvas_.Resize(Surface_.width(), Surface_.height());
    }
}

void TDrawingView::Render(std::string text) {
    if (Current_ && text == RenderedText_ && Scale_ == RenderedScale_ && Start_.X == RenderedStart_.X &&
        Start_.Y == RenderedStart_.Y && Pen_.PenX == RenderedPen_.PenX && Pen_.PenY == RenderedPen_.PenY &&
        Canvas_.Width() == Surface_.width() && Canvas_.Height() == Surface_.height()) {
        NoteCut();
        Surface_.update();
        return;
    }
    Current_ = false;  // until the render below is whole
    ResizeCanvas();
    RenderText(Canvas_, Surface_.width(), Surface_.height(), Document_.Font(), text, Scale_, Pen_, Start_);
    RenderedText_ = std::move(text);
    RenderedScale_ = Scale_;
    RenderedStart_ = Start_;
    RenderedPen_ = Pen_;
    Current_ = true;
    NoteCut();
    Surface_.update();
}

void TDrawingView::Rerender(const QRegion& changed) {
    Current_ = false;
    ResizeCanvas();
    RenderText(Canvas_, Surface_.width(), Surface_.height(), Document_.Font(), RenderedText_, RenderedScale_, Pen_,
               RenderedStart_);
    RenderedPen_ = Pen_;
    Current_ = true;
    NoteCut();
    Surface_.update(changed);
}

// The glyph kept for the next edit may no longer be what is drawn.
void TDrawingView::RerenderAll() {
    FollowedCode_ = -1;
    Rerender(Surface_.rect());
}

void TDrawingView::Restart() {
    Start_ = {};
    Cut_ = {};
}

// Said once as a side comes to hide part of the drawing, not on every redraw.
void TDrawingView::NoteCut() {
    const TCutSides before = Cut_;
    Cut_ = FindCut();
    if (((Cut_.Top && !before.Top) || (Cut_.Left && !before.Left)) && OnMessage) OnMessage(CutFeedback(Cut_));
    if (!Cut_.Top && !Cut_.Left && (before.Top || before.Left) && OnBackInView) OnBackInView(before);
}

// The controls along the top hide the drawing's top, the scroll bar its left side.
TCutSides TDrawingView::FindCut() const {
    const std::vector<QRect> top = Geometries(Top_);
    const std::vector<QRect> left = Geometries(Left_);
    return CutSides(Document_.Font(), RenderedText_, RenderedScale_, RenderedStart_, Surface_.size(), top, left);
}

// Only a glyph the drawn text holds changes the drawing, and of an edit that keeps its box
// and advance (a stroke's step), only the squares whose pixels changed.
void TDrawingView::FollowGlyph(int code) {
    if (RenderedText_.find(static_cast<char>(code)) == std::string::npos) {
        if (code == FollowedCode_) FollowedCode_ = -1;
        return;
    }
    const TBmfGlyph& glyph = Document_.Font().Glyphs[code];
    // A glyph not kept, or one whose box moved, changes the whole drawing.
    TPixelArea changed{0, 0, -1, -1};
    if (code == FollowedCode_) changed = ChangedPixels(FollowedGlyph_, glyph).value_or(changed);
    FollowedCode_ = -1;  // kept only once the copy is made
    FollowedGlyph_ = glyph;
    FollowedCode_ = code;
    if (changed.Width < 0) {
        Rerender(Surface_.rect());
        return;
    }
    if (changed.Empty()) return;
    const QRect area(changed.Left, changed.Top, changed.Width, changed.Height);
    const QRegion squares = DrawnSquares(static_cast<std::uint8_t>(code), area);
    Rerender(squares.rectCount() > kMostChangedRects ? QRegion(Surface_.rect()) : squares);
}

// Where the drawing shows `area` (columns and rows) of the glyph of `code`, clipped to
// the window; the whole window for a box beyond the 32-bit range, whose squares wrap.
QRegion TDrawingView::DrawnSquares(std::uint8_t code, const QRect& area) const {
    const TBmfFont& font = Document_.Font();
    const std::int64_t scale = RenderedScale_;
    constexpr std::int64_t kLowest = INT32_MIN;
    constexpr std::int64_t kHighest = INT32_MAX;
    QRegion region;
    std::size_t at = 0;
    VisitGlyphBoxes(font, RenderedText_, RenderedScale_, RenderedStart_, [&](const TGlyphBox& box) {
        // Each box is the next character whose glyph has pixels.
        while (font.Glyphs[static_cast<std::uint8_t>(RenderedText_[at])].PixelCount() == 0) ++at;
        const bool isCode = static_cast<std::uint8_t>(RenderedText_[at++]) == code;
        if (!isCode) return true;
        if (box.Left < kLowest || box.Top < kLowest || box.Right > kHighest || box.Bottom > kHighest) {
            region = QRegion(Surface_.rect());
            return false;
        }
        const std::int64_t left = std::max<std::int64_t>(box.Left + area.left() * scale, 0);
        const std::int64_t top = std::max<std::int64_t>(box.Top + area.top() * scale, 0);
        const std::int64_t right = std::min<std::int64_t>(box.Left + (area.right() + 1) * scale, Surface_.width());
        const std::int64_t bottom = std::min<std::int64_t>(box.Top + (area.bottom() + 1) * scale, Surface_.height());
        if (left < right && top < bottom) {
            region += QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top));
        }
        return region.rectCount() <= kMostChangedRects;
    });
    return region;
}

// The pen start moves with the drawing; the next load puts it back at (32, 32).
void TDrawingView::MoveBy(std::int64_t dx, std::int64_t dy) { Start_ = MovedStart(Start_, dx, dy); }

// As little as shows all of it below and right of the controls, for the text the next
// render draws.
void TDrawingView::ShowAll(std::string_view text) { Start_ = StartShowingAll(Document_.Font(), text, Scale_); }

void TDrawingView::BeginDrag(QPoint origin) {
    Dragging_ = true;
    DragOrigin_ = origin;
    DragStart_ = Start_;
}

bool TDrawingView::DragTo(QPoint point) {
    if (!Dragging_) return false;
    const QPoint moved = point - DragOrigin_;
    Start_ = MovedStart(DragStart_, moved.x(), moved.y());
    return true;
}

bool TDrawingView::EndDrag() {
    const bool was = Dragging_;
    Dragging_ = false;
    return was;
}

bool TDrawingView::Covered(QPoint point) const {
    const bool onMessageLine =
        MessageLine_ != nullptr && !MessageLine_->isHidden() && MessageLine_->geometry().contains(point);
    return Surface_.childAt(point) != nullptr || onMessageLine;
}

QString TDrawingView::InspectorText(QPoint point) const {
    if (Covered(point)) return {};
    const auto hit = HitTestText(Document_.Font(), RenderedText_, RenderedScale_, point.x(), point.y(), Canvas_.Width(),
                                 Canvas_.Height(), RenderedStart_);
    if (!hit) return {};
    QString text = QStringLiteral(
                       "Character %1 of %2: %3 (code 0x%4)\nGlyph pixel: column %5, row %6\n"
                       "Palette index %7: %8")
                       .arg(hit->Position + 1)
                       .arg(RenderedText_.size())
                       .arg(CharacterName(hit->Code))
                       .arg(hit->Code, 2, 16, QChar('0'))
                       .arg(hit->Column)
                       .arg(hit->Row)
                       .arg(hit->Index)
                       .arg(ColorName(Document_.Font().Palette[hit->Index]));
    const unsigned paletteCount = Document_.Font().PaletteCount;
    if (hit->Index > paletteCount) text += QStringLiteral(", beyond the palette of %1").arg(paletteCount);
    return text;
}

// The tip stays while the pointer is over the same font pixel.
bool TDrawingView::ShowToolTip(const QHelpEvent& help) const {
    const QString text = InspectorText(help.pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    const auto hit = HitTestText(Document_.Font(), RenderedText_, RenderedScale_, help.pos().x(), help.pos().y(),
                                 Canvas_.Width(), Canvas_.Height(), RenderedStart_);
    const QRect square = hit ? QRect(hit->Left, hit->Top, RenderedScale_, RenderedScale_) : QRect();
    QToolTip::showText(help.globalPos(), text, &Surface_, square);
    return true;
}

QImage TDrawingView::CanvasImage() const {
    return QImage(reinterpret_cast<const uchar*>(Canvas_.Pixels()), Canvas_.Width(), Canvas_.Height(),
                  static_cast<qsizetype>(Canvas_.Width()) * 4, QImage::Format_RGB32);
}

QImage TDrawingView::Rendering() const { return CanvasImage().copy(); }

void TDrawingView::Paint(const QPaintEvent& event) {
    QPainter painter(&Surface_);
    painter.fillRect(event.rect(), Qt::black);  // beyond the canvas, until the next render resizes it
    painter.drawImage(event.rect(), CanvasImage(), event.rect());
}

}  // namespace bmf
