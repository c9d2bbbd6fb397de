// The main window's drawing: the text rendered with the document's font into a canvas
// that every paint shows again, where it lies (the pen start, a drag with the middle
// button), which sides of it the controls hide, the inspector's tooltip, and the repaint
// of only the squares an edit changed. The window keeps the state Scale, Pen and PenStart
// and asks for a render; this draws from them.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bmf/font.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "drawing_place.h"

class QHelpEvent;
class QPaintEvent;
class QWidget;

namespace bmf {

class TFontDocument;

class TDrawingView {
public:
    TDrawingView(QWidget& surface, const TFontDocument& document, std::uint8_t& scale, TPen& pen, TPenStart& start);

    // The controls over the drawing: those along the top and at the left hide part of it
    // (a cut, said once), and no tooltip shows over them or the message line.
    void SetCovers(std::vector<const QWidget*> top, std::vector<const QWidget*> left, const QWidget* messageLine);
    // Where the view says what the user should know (a drawing newly cut off).
    std::function<void(const QString&)> OnMessage;
    // The drawing is back in view after the sides `before` hid part of it.
    std::function<void(TCutSides before)> OnBackInView;

    const TRasterCanvas& Canvas() const { return Canvas_; }
    QImage Rendering() const;  // a copy of the canvas, as the export writes it
    TCutSides Cut() const { return Cut_; }
    // The canvas takes the surface's size (a render does so itself).
    void ResizeCanvas();

    // Renders `text` at the window's scale from its pen start and repaints the window.
    void Render(std::string text);
    // The text, scale and place drawn last, with the font as it is now: an edit changes
    // the glyphs drawn, not what the drawing says nor where. `changed` is repainted.
    void Rerender(const QRegion& changed);
    // A change of the palette or a header byte may change every square.
    void RerenderAll();
    // An edit of the glyph of `code`: repaints only the squares whose pixels changed when
    // the box and the advance stayed.
    void FollowGlyph(int code);
    // Another font: the glyph kept for the next edit is not the one drawn, nor the drawing.
    void ForgetGlyph() {
        FollowedCode_ = -1;
        Current_ = false;
    }
    // A load or a new font: the drawing starts at (32, 32) again, not yet cut.
    void Restart();

    // Pan: the pen start moved by (dx, dy), or to where all of `text` shows; a drag with
    // the middle button from `origin`. DragTo says whether the start moved.
    void MoveBy(std::int64_t dx, std::int64_t dy);
    void ShowAll(std::string_view text);
    void BeginDrag(QPoint origin);
    bool DragTo(QPoint point);
    bool EndDrag();  // false when no drag was on
    bool IsDragging() const { return Dragging_; }

    // The font pixel drawn at `point` as the tooltip names it; empty over the background
    // and the controls.
    QString InspectorText(QPoint point) const;
    // Shows the tooltip for a help event of the surface, or hides it and returns false
    // where there is nothing to name.
    bool ShowToolTip(const QHelpEvent& help) const;
    // Shows the last rendering again; rendering itself happens only on a redraw request.
    void Paint(const QPaintEvent& event);

private:
    TCutSides FindCut() const;
    void NoteCut();
    QRegion DrawnSquares(std::uint8_t code, const QRect& area) const;
    bool Covered(QPoint point) const;
    QImage CanvasImage() const;  // wraps the canvas's pixels without copying

    QWidget& Surface_;
    const TFontDocument& Document_;
    std::uint8_t& Scale_;
    TPen& Pen_;
    TPenStart& Start_;
    std::vector<const QWidget*> Top_;
    std::vector<const QWidget*> Left_;
    const QWidget* MessageLine_ = nullptr;
    TRasterCanvas Canvas_;
    // What the canvas shows: the text, scale and pen start of the last render.
    std::string RenderedText_;
    std::uint8_t RenderedScale_ = 0;
    TPenStart RenderedStart_;
    // The canvas is a whole render of the above with the font as it is, leaving the pen at
    // RenderedPen_: a render asked for again with the same inputs (the first show resizes,
    // shows and activates the window, each asking for one) only repaints. Every change of
    // the font reaches the view (FollowGlyph, RerenderAll, ForgetGlyph), which renders again
    // or clears this.
    bool Current_ = false;
    TPen RenderedPen_;
    // The glyph as the drawing last showed it after an edit, so that the next edit of it
    // repaints only the squares that changed; FollowedCode_ -1 when none is kept.
    int FollowedCode_ = -1;
    TBmfGlyph FollowedGlyph_;
    TCutSides Cut_;
    bool Dragging_ = false;
    QPoint DragOrigin_;
    TPenStart DragStart_;
};

}  // namespace bmf
