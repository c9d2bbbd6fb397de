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
#include "glyph_window.h"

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
    return Preview_ ? *Preview_ : Document_.Font().Glyphs[State_.Shown];
}

int TGlyphCanvas::AdvanceLineX() const {
    return Origin_.x() + (ShownGlyph().Advance + Document_.Font().ExtraAdvance) * Zoom_;
}

bool TGlyphCanvas::BesideTheGlyphs(TFontPoint point) const {
    const TFontRect& all = Window_.CellUnion();
    const TFontRect own = BoxOf(Document_.Font().Glyphs[State_.Shown]);
    return point.X < std::min(all.Left, own.IsEmpty() ? all.Left : own.Left) ||
           point.X >= std::max(all.Right(), own.IsEmpty() ? all.Right() : own.Right());
}

int TGlyphCanvas::GuideGrab() const { return Zoom_ >= kGuideZoom ? std::min(Zoom_ / 4, 3) : -1; }

std::uint8_t TGlyphCanvas::ButtonIndex(Qt::MouseButton button) const {
    return button == Qt::LeftButton ? State_.LeftIndex : State_.RightIndex;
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

// The gesture's input with the pointer at `at`.
TToolInput TGlyphCanvas::GestureInput(TFontPoint at) const {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    TToolInput input{Document_.Font(), code, ButtonIndex(DragButton_), DragStart_, at, false, std::nullopt};
    input.Constrained = (DragModifiers_ & Qt::ShiftModifier) != 0;
    if (Selection_) input.Selection = SelectionInBox(Document_.Font().Glyphs[code], *Selection_);
    return input;
}

// Alt (or the picker) picks; near the pen point or the advance line the press drags it;
// otherwise the tool's gesture decides. Returns false for the pencil, whose stroke the
// caller starts.
bool TGlyphCanvas::PressTool(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    const TFontPoint point = FontPointAt(at);
    const Qt::MouseButton button = event.button();
    const TCanvasTool tool = State_.Tool;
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
    } else if (grab >= 0 && State_.Guides.Shown && BesideTheGlyphs(point) &&
               std::abs(at.y() - (Origin_.y() + Window_.Baseline() * Zoom_)) <= grab) {
        // Beside the union box only, where no glyph is painted, so that painting along
        // the baseline paints.
        drag = TDrag::Baseline;
        PressBaseline_ = State_.Guides.Baseline;
    } else if (tool == TCanvasTool::Pencil) {
        return false;
    } else {
        const TBmfGlyph& glyph = Document_.Font().Glyphs[State_.Shown];
        const bool inSelection = Selection_ && SelectionInBox(glyph, *Selection_).Contains(point);
        Gesture_ = StartGesture(tool, inSelection);
        drag = Gesture_ ? TDrag::Tool : TDrag::Select;
    }
    Drag_ = drag;
    DragButton_ = button;
    DragStart_ = point;
    DragModifiers_ = event.modifiers();
    PressAt_ = at;
    PressOrigin_ = Origin_;
    Pending_ = {};
    PendingMove_ = {};
    Preview_.reset();
    if (drag == TDrag::Select) Selection_.reset();
    if (Gesture_) {
        if (const std::optional<TToolStep> step = Gesture_->Press(GestureInput(point))) {
            // A step that lands at the press ends the gesture there.
            Gesture_.reset();
            Drag_ = TDrag::None;
            DragButton_ = Qt::NoButton;
            if (!step->Message.isEmpty()) {
                Window_.ShowMessage(step->Message);
            } else {
                Window_.PushEdit(step->Result, step->Name);
            }
            return true;
        }
    }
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
// core refuses, the message line says why: a tool's step then shows and lands nothing (it
// lands whole or not at all), while a dragged guide stays at the last place the core took.
void TGlyphCanvas::UpdatePreview() {
    const TBmfFont& font = Document_.Font();
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    const TBmfGlyph& glyph = font.Glyphs[code];
    const TFontPoint at = FontPointAt(DragAt_);
    const QString name = GlyphName(code);
    TEditResult result;
    QPoint move;
    switch (Drag_) {
        case TDrag::None: return;
        case TDrag::Select: Selection_ = RectBetween(DragStart_, at); return;
        case TDrag::Baseline: {
            const int row = NearestBorder(DragAt_.y() - Origin_.y(), Zoom_);
            Window_.SetBaseline(row);
            Window_.ShowMessage(QStringLiteral("Baseline %1 below the pen line").arg(row));
            return;
        }
        case TDrag::Tool: {
            std::optional<TToolStep> step = Gesture_->Drag(GestureInput(at));
            if (!step) return;
            result = std::move(step->Result);
            PendingText_ = step->Name;
            move = step->Move;
            break;
        }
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
        Window_.ShowMessage(QStringLiteral("Cannot ") + PendingText_ + QStringLiteral(": ") +
                            QString::fromStdString(result.Refusal));
        if (Drag_ == TDrag::Tool) {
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
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    TEditResult result = std::move(Pending_);
    QPoint move = PendingMove_;
    // The gesture's own release decides what lands; the preview was its last drag.
    const bool movesSelection = drag == TDrag::Tool && State_.Tool == TCanvasTool::Selection;
    std::optional<TToolStep> released;
    if (drag == TDrag::Tool && Gesture_) released = Gesture_->Release(GestureInput(FontPointAt(DragAt_)));
    Gesture_.reset();
    Drag_ = TDrag::None;
    DragButton_ = Qt::NoButton;
    Pending_ = {};
    Preview_.reset();
    if (drag == TDrag::Baseline) {
        Window_.SaveBaseline();
        return;
    }
    if (drag == TDrag::Select) {
        const TFontPoint end = FontPointAt(DragAt_);
        // A click without a drag drops the selection.
        SetSelection(end == DragStart_
                         ? std::nullopt
                         : std::optional(SelectionInBox(Document_.Font().Glyphs[code], RectBetween(DragStart_, end))));
        return;
    }
    const TFontRect area = Selection_ ? SelectionInBox(Document_.Font().Glyphs[code], *Selection_) : TFontRect{};
    bool pushed = false;
    // The pen point dragged stays where it was let go: the view does not fit again.
    if (drag == TDrag::PenPoint) Fitted_ = false;
    const TFlagSet landing(Landing_);
    if (drag == TDrag::Tool) {
        if (released) {
            pushed = Window_.PushEdit(released->Result, released->Name);
            move = released->Move;
        }
    } else {
        pushed = Window_.PushEdit(result, PendingText_, PendingMerge_);
    }
    PendingMerge_ = -1;
    if (pushed && movesSelection) SetSelection(SelectionInBox(Document_.Font().Glyphs[code], Moved(area, move)));
    RefitIfCut();
    update();
}

void TGlyphCanvas::CancelDrag() {
    if (Drag_ == TDrag::None) return;
    Gesture_.reset();
    if (Drag_ == TDrag::PenPoint) Origin_ = PressOrigin_;
    if (Drag_ == TDrag::Baseline) Window_.SetBaseline(PressBaseline_);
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
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    const TFontRect area = SelectionInBox(Document_.Font().Glyphs[code], *Selection_);
    if (area.IsEmpty()) return false;
    const bool pushed = Window_.PushEdit(MoveBlock(Document_.Font(), code, area, dx, dy),
                                         QStringLiteral("move the selection in ") + GlyphName(code));
    if (pushed) SetSelection(SelectionInBox(Document_.Font().Glyphs[code], Moved(area, QPoint(dx, dy))));
    return pushed;
}

void TGlyphCanvas::Pick(TFontPoint at, Qt::MouseButton button) {
    const std::optional<std::uint8_t> index = PickIndex(Document_.Font(), static_cast<std::uint8_t>(State_.Shown), at);
    if (!index) {
        Window_.ShowMessage(QStringLiteral("Nothing to pick outside the box"));
        return;
    }
    Window_.ChooseIndex(button, *index);
}

// On the squares' borders, at the place a move would take it while it is dragged.
void TGlyphCanvas::PaintSelection(QPainter& painter) const {
    if (!Selection_) return;
    const TFontRect shown = Drag_ == TDrag::Tool ? Moved(*Selection_, PendingMove_) : *Selection_;
    const QRect area(Origin_ + QPoint(shown.Left * Zoom_, shown.Top * Zoom_),
                     QSize(shown.Width * Zoom_, shown.Height * Zoom_));
    QPen line(kSelectionLine);
    line.setStyle(Qt::DashLine);
    painter.setPen(line);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace bmf
