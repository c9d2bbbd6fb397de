// The editing canvas of the glyph window: the selected glyph large, each font pixel a
// square in its palette colour, with the box, the pen point and the next pen point marked
// on the squares' borders. The left button paints the pen index, the right button the
// right button's index; one press to release is one undo step. The other tools (shapes,
// fill, picker, selection) and the drags of the advance line and the pen point preview
// what they would do while dragged and land as one step on release.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "bmf/edit_result.h"
#include "bmf/glyph_place.h"
#include "bmf/glyph_stroke.h"
#include "canvas_tool.h"
#include "font_document.h"
#include "glyph_editor_state.h"

class QMouseEvent;
class QPainter;

namespace bmf {

class TGlyphTable;

// Sets a flag for as long as it lives, also when what it guards fails to allocate.
class TFlagSet {
public:
    explicit TFlagSet(bool& flag) : Flag_(flag) { Flag_ = true; }
    ~TFlagSet() { Flag_ = false; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

private:
    bool& Flag_;
};

class TGlyphCanvas final : public QWidget {
public:
    // Reads the font and the editor's choices (the code shown, the indices, the tool); its
    // steps go through the window, which names them and says what was refused.
    TGlyphCanvas(TFontDocument& document, const TGlyphEditorState& state, TGlyphTable& window);

    // Each font pixel is Zoom() x Zoom() pixels; the pen point (the top left corner of font
    // pixel 0, 0) is at PenPoint() in the widget.
    int Zoom() const { return Zoom_; }
    QPoint PenPoint() const { return Origin_; }
    // The font pixel under a widget point, and the square a font pixel covers.
    TFontPoint FontPointAt(QPoint point) const;
    QRect SquareRect(TFontPoint point) const;

    // The zoom at which the glyph, its pen point and next pen point fit the canvas, centred.
    void Fit();
    // Shows the glyph selected now: at the zoom the user chose when it shows whole there
    // (centred), else fitted.
    void ShowAnother();
    void ZoomIn();
    void ZoomOut();
    // Zooms to `zoom` (1..kMaxZoom) keeping the font pixel under `anchor` where it is.
    void SetZoom(int zoom, QPoint anchor);
    // Shows the glyph at `zoom` (1..kMaxZoom), a zoom the user chose, as ShowAnother does:
    // centred when the glyph shows whole at it, else fitted.
    void UseZoom(int zoom);
    bool IsFitted() const { return Fitted_; }

    bool IsStroking() const { return Stroke_.has_value(); }
    // Ends a stroke in progress as a release would; the rest of the drag paints nothing.
    void FinishStroke();
    // The selected glyph changed: shows it (a stroke in progress repaints just what it painted).
    void GlyphChanged();

    // The canvas selection, in font pixels, as dragged with the selection tool; the
    // operations cut it to the box. None at first and after another glyph is selected.
    const std::optional<TFontRect>& Selection() const { return Selection_; }
    bool HasSelection() const { return Selection_.has_value(); }
    void SetSelection(std::optional<TFontRect> selection);
    // A drag in progress other than a pencil stroke: a shape, a selection, a guide.
    bool IsDragging() const { return Drag_ != TDrag::None; }
    // Takes back a drag in progress (nothing lands) and forgets the selection: another glyph.
    void LeaveGlyph();
    // What the canvas shows: the selected glyph, or while a drag is previewed what it would make.
    const TBmfGlyph& ShownGlyph() const;
    // Where the advance line is drawn, in the widget.
    int AdvanceLineX() const;

    static constexpr int kMaxZoom = 64;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class TDrag { None, Tool, Select, Advance, PenPoint, Baseline };

    // The tools' part of a press, a move and a release (canvas_tools.cpp); PressTool
    // returns false when the press is the pencil's.
    bool PressTool(const QMouseEvent& event);
    void DragTo(QPoint point, Qt::KeyboardModifiers modifiers);
    void ReleaseDrag();
    void CancelDrag();
    void UpdatePreview();
    TToolInput GestureInput(TFontPoint at) const;
    bool NudgeSelection(int dx, int dy);
    void Pick(TFontPoint at, Qt::MouseButton button);
    std::uint8_t ButtonIndex(Qt::MouseButton button) const;
    int GuideGrab() const;
    bool BesideTheGlyphs(TFontPoint point) const;
    void PaintSelection(QPainter& painter) const;
    void PaintGuides(QPainter& painter) const;
    void StrokeTo(QPoint point);
    // The box, the pen point and the next pen point, with `margin` font pixels around.
    TFontRect FitExtent(int margin = kFitMargin) const;
    static constexpr int kFitMargin = 2;
    void RefitIfMoved();
    void RefitIfCut();
    void CancelStroke();

    TFontDocument& Document_;
    const TGlyphEditorState& State_;
    TGlyphTable& Window_;
    int Zoom_ = 1;
    QPoint Origin_;
    bool Fitted_ = true;      // the zoom is the fitted one: a resize fits again
    TFontRect FittedExtent_;  // what the last fit showed, in font pixels
    std::optional<TStroke> Stroke_;
    Qt::MouseButton StrokeButton_ = Qt::NoButton;
    bool Ending_ = false;    // inside FinishStroke or CancelStroke
    bool Applying_ = false;  // inside the document's ApplyLive of a stroke's step
    bool Landing_ = false;   // pushing what a drag made
    TFontPoint LastPoint_;
    QRect Dirty_;  // what the last step painted

    std::optional<TFontRect> Selection_;
    TDrag Drag_ = TDrag::None;
    std::unique_ptr<TToolGesture> Gesture_;  // the tool's, while it is dragged
    Qt::MouseButton DragButton_ = Qt::NoButton;
    TFontPoint DragStart_;              // the font pixel pressed
    QPoint PressAt_;                    // the widget point pressed, for the guides
    QPoint PressOrigin_;                // the pen point's place at the press
    std::optional<int> PressBaseline_;  // the baseline chosen at the press, for Esc
    QPoint DragAt_;                     // the last pointer position of the drag
    Qt::KeyboardModifiers DragModifiers_;
    // What the drag lands on release, with its step's name and merge id, and the glyph
    // it would make, shown meanwhile.
    TEditResult Pending_;
    QPoint PendingMove_;  // a selection's or the pen point's move, in font pixels
    QString PendingText_;
    int PendingMerge_ = -1;
    std::optional<TBmfGlyph> Preview_;
};

}  // namespace bmf
