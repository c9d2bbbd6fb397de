// The canvas's tools other than the pencil: shapes, flood fill, the colour picker, the
// selection, and the drags of the advance line and the pen point. A drag shows what it
// would make (the core's edit, applied to a copy of the glyph) and pushes it on release.
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "bmf/glyph_metrics.h"
#include "bmf/glyph_selection.h"
#include "bmf/glyph_shapes.h"
#include "edit_names.h"
#include "feedback.h"
#include "glyph_canvas.h"
#include "glyph_table.h"

namespace bmf {
namespace {

// From this zoom on, the advance line and the pen point can be dragged: below it, a grab
// zone would cover whole squares the tools paint.
constexpr int kGuideZoom = 8;

const QColor kSelectionLine(0xFF, 0xE0, 0x40);

// The square border nearest to `value` widget pixels from the pen point.
int NearestBorder(int value, int zoom) {
    const int shifted = value + zoom / 2;
    const int quotient = shifted / zoom;
    return (shifted % zoom != 0 && shifted < 0) ? quotient - 1 : quotient;
}

TFontRect Moved(const TFontRect& rect, QPoint by) {
    return {rect.Left + by.x(), rect.Top + by.y(), rect.Width, rect.Height};
}

}  // namespace

const TBmfGlyph& TGlyphCanvas::ShownGlyph() const {
    return Preview_ ? *Preview_ : Table_.Font().Glyphs[Table_.SelectedCode()];
}

int TGlyphCanvas::AdvanceLineX() const {
    return Origin_.x() + (ShownGlyph().Advance + Table_.Font().ExtraAdvance) * Zoom_;
}

int TGlyphCanvas::GuideGrab() const { return Zoom_ >= kGuideZoom ? std::min(Zoom_ / 4, 3) : -1; }

std::uint8_t TGlyphCanvas::ButtonIndex(Qt::MouseButton button) const {
    return button == Qt::LeftButton ? Table_.LeftIndex() : Table_.RightIndex();
}

void TGlyphCanvas::SetSelection(std::optional<TFontRect> selection) {
    if (selection && selection->IsEmpty()) selection.reset();
    Selection_ = selection;
    update();
}

void TGlyphCanvas::LeaveGlyph() {
    CancelDrag();
    SetSelection(std::nullopt);
}

// Alt (or the picker) picks; near the pen point or the advance line the press drags it;
// otherwise the tool decides. Returns false for the pencil, whose stroke the caller starts.
bool TGlyphCanvas::PressTool(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    const TFontPoint point = FontPointAt(at);
    const Qt::MouseButton button = event.button();
    const TCanvasTool tool = Table_.Tool();
    if ((event.modifiers() & Qt::AltModifier) != 0 || tool == TCanvasTool::Picker) {
        Pick(point, button);
        return true;
    }
    const int grab = GuideGrab();
    TDrag drag = TDrag::None;
    if (grab >= 0 && std::abs(at.x() - Origin_.x()) <= grab && std::abs(at.y() - Origin_.y()) <= grab) {
        drag = TDrag::PenPoint;
    } else if (grab >= 0 && std::abs(at.x() - AdvanceLineX()) <= grab) {
        drag = TDrag::Advance;
    } else {
        switch (tool) {
            case TCanvasTool::Pencil:
            case TCanvasTool::Picker: return false;
            case TCanvasTool::Fill: {
                const auto code = static_cast<std::uint8_t>(Table_.SelectedCode());
                if (!BoxOf(Table_.Font().Glyphs[code]).Contains(point)) {
                    Table_.ShowMessage(QStringLiteral("Nothing to fill outside the box"));
                    return true;
                }
                Table_.PushEdit(FloodFill(Table_.Font(), code, point, ButtonIndex(button)),
                                QStringLiteral("fill in ") + GlyphName(code));
                return true;
            }
            case TCanvasTool::Line:
            case TCanvasTool::Rectangle:
            case TCanvasTool::FilledRectangle: drag = TDrag::Shape; break;
            case TCanvasTool::Selection: {
                const TBmfGlyph& glyph = Table_.Font().Glyphs[Table_.SelectedCode()];
                drag = Selection_ && SelectionInBox(glyph, *Selection_).Contains(point) ? TDrag::MoveSelection
                                                                                        : TDrag::Select;
                break;
            }
        }
    }
    Drag_ = drag;
    DragTool_ = tool;
    DragButton_ = button;
    DragStart_ = point;
    PressAt_ = at;
    PressOrigin_ = Origin_;
    Pending_ = {};
    PendingMove_ = {};
    Preview_.reset();
    if (drag == TDrag::Select) Selection_.reset();
    DragTo(at, event.modifiers());
    return true;
}

void TGlyphCanvas::DragTo(QPoint point, Qt::KeyboardModifiers modifiers) {
    DragAt_ = point;
    DragModifiers_ = modifiers;
    UpdatePreview();
    update();
}

// The drag's edit at the pointer, made from the glyph as the font has it now. Where the
// core refuses, the message line says why: a shape then shows and lands nothing (it lands
// whole or not at all), while a dragged guide stays at the last place the core took.
void TGlyphCanvas::UpdatePreview() {
    const TBmfFont& font = Table_.Font();
    const auto code = static_cast<std::uint8_t>(Table_.SelectedCode());
    const TBmfGlyph& glyph = font.Glyphs[code];
    const TFontPoint at = FontPointAt(DragAt_);
    const QString name = GlyphName(code);
    TEditResult result;
    QPoint move;
    switch (Drag_) {
        case TDrag::None: return;
        case TDrag::Select: Selection_ = RectBetween(DragStart_, at); return;
        case TDrag::Shape: {
            const TCanvasTool tool = DragTool_;
            const std::uint8_t index = ButtonIndex(DragButton_);
            if (tool == TCanvasTool::Line) {
                const TFontPoint end = (DragModifiers_ & Qt::ShiftModifier) != 0 ? ConstrainLine(DragStart_, at) : at;
                result = PaintLine(font, code, DragStart_, end, index);
                PendingText_ = QStringLiteral("draw a line in ") + name;
            } else {
                const bool filled = tool == TCanvasTool::FilledRectangle;
                result = PaintRectangle(font, code, DragStart_, at, index,
                                        filled ? TShapeFill::Filled : TShapeFill::Outline);
                PendingText_ =
                    (filled ? QStringLiteral("draw a filled rectangle in ") : QStringLiteral("draw a rectangle in ")) +
                    name;
            }
            break;
        }
        case TDrag::MoveSelection:
            move = QPoint(at.X - DragStart_.X, at.Y - DragStart_.Y);
            result = MoveBlock(font, code, SelectionInBox(glyph, *Selection_), move.x(), move.y());
            PendingText_ = QStringLiteral("move the selection in ") + name;
            break;
        case TDrag::Advance:
            result = SetMetric(font, code, TGlyphMetric::Advance,
                               NearestBorder(DragAt_.x() - Origin_.x(), Zoom_) - font.ExtraAdvance);
            PendingText_ = MetricStepName(TGlyphMetric::Advance, std::span<const std::uint8_t>(&code, 1));
            PendingMerge_ = MetricMergeId(TGlyphMetric::Advance);
            break;
        case TDrag::PenPoint:
            move = QPoint(NearestBorder(DragAt_.x() - PressAt_.x(), Zoom_),
                          NearestBorder(DragAt_.y() - PressAt_.y(), Zoom_));
            result = SetOffsets(font, code, glyph.OffsetX - move.x(), glyph.OffsetY - move.y());
            PendingText_ = QStringLiteral("move the pen point of ") + name;
            break;
    }
    if (result.Refused()) {
        Table_.ShowMessage(QStringLiteral("Cannot ") + PendingText_ + QStringLiteral(": ") +
                           QString::fromStdString(result.Refusal));
        if (Drag_ == TDrag::Shape) {
            Pending_ = {};
            Preview_.reset();
        }
        return;
    }
    Pending_ = std::move(result);
    PendingMove_ = move;
    const TBmfGlyph* edited = EditedGlyph(Pending_, code);
    Preview_ = edited != nullptr ? std::optional<TBmfGlyph>(*edited) : std::nullopt;
    // The pen point moves with the pointer and the glyph stays where it is on screen.
    if (Drag_ == TDrag::PenPoint) Origin_ = PressOrigin_ + move * Zoom_;
}

void TGlyphCanvas::ReleaseDrag() {
    if (Drag_ == TDrag::None) return;
    const TDrag drag = Drag_;
    const auto code = static_cast<std::uint8_t>(Table_.SelectedCode());
    const TEditResult result = std::move(Pending_);
    const QPoint move = PendingMove_;
    Drag_ = TDrag::None;
    DragButton_ = Qt::NoButton;
    Pending_ = {};
    Preview_.reset();
    if (drag == TDrag::Select) {
        const TFontPoint end = FontPointAt(DragAt_);
        // A click without a drag drops the selection.
        SetSelection(end == DragStart_
                         ? std::nullopt
                         : std::optional(SelectionInBox(Table_.Font().Glyphs[code], RectBetween(DragStart_, end))));
        return;
    }
    const TFontRect area = Selection_ ? SelectionInBox(Table_.Font().Glyphs[code], *Selection_) : TFontRect{};
    const bool pushed = Table_.PushEdit(result, PendingText_, PendingMerge_);
    PendingMerge_ = -1;
    if (pushed && drag == TDrag::MoveSelection)
        SetSelection(SelectionInBox(Table_.Font().Glyphs[code], Moved(area, move)));
    Fitted_ = Fitted_ && drag != TDrag::PenPoint;
    update();
}

void TGlyphCanvas::CancelDrag() {
    if (Drag_ == TDrag::None) return;
    if (Drag_ == TDrag::PenPoint) Origin_ = PressOrigin_;
    if (Drag_ == TDrag::Select) Selection_.reset();
    Drag_ = TDrag::None;
    DragButton_ = Qt::NoButton;
    Pending_ = {};
    PendingMerge_ = -1;
    Preview_.reset();
    update();
}

// The pixels under the selection one square further; the selection goes with them.
bool TGlyphCanvas::NudgeSelection(int dx, int dy) {
    const auto code = static_cast<std::uint8_t>(Table_.SelectedCode());
    const TFontRect area = SelectionInBox(Table_.Font().Glyphs[code], *Selection_);
    if (area.IsEmpty()) return false;
    const bool pushed = Table_.PushEdit(MoveBlock(Table_.Font(), code, area, dx, dy),
                                        QStringLiteral("move the selection in ") + GlyphName(code));
    if (pushed) SetSelection(SelectionInBox(Table_.Font().Glyphs[code], Moved(area, QPoint(dx, dy))));
    return pushed;
}

void TGlyphCanvas::Pick(TFontPoint at, Qt::MouseButton button) {
    const std::optional<std::uint8_t> index =
        PickIndex(Table_.Font(), static_cast<std::uint8_t>(Table_.SelectedCode()), at);
    if (!index) {
        Table_.ShowMessage(QStringLiteral("Nothing to pick outside the box"));
        return;
    }
    Table_.ChooseIndex(button, *index);
}

// On the squares' borders, at the place a move would take it while it is dragged.
void TGlyphCanvas::PaintSelection(QPainter& painter) const {
    if (!Selection_) return;
    const TFontRect shown = Drag_ == TDrag::MoveSelection ? Moved(*Selection_, PendingMove_) : *Selection_;
    const QRect area(Origin_ + QPoint(shown.Left * Zoom_, shown.Top * Zoom_),
                     QSize(shown.Width * Zoom_, shown.Height * Zoom_));
    QPen line(kSelectionLine);
    line.setStyle(Qt::DashLine);
    painter.setPen(line);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace bmf
