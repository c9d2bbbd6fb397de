// The editing canvas of the glyph window: the selected glyph large, each font pixel a
// square in its palette colour, with the box, the pen point and the next pen point marked
// on the squares' borders. The left button paints the pen index, the right button the
// right button's index; one press to release is one undo step.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "bmf/glyph_stroke.h"

namespace bmf {

class TGlyphTable;

class TGlyphCanvas final : public QWidget {
public:
    explicit TGlyphCanvas(TGlyphTable& table);

    // Each font pixel is Zoom() x Zoom() pixels; the pen point (the top left corner of font
    // pixel 0, 0) is at PenPoint() in the widget.
    int Zoom() const { return Zoom_; }
    QPoint PenPoint() const { return Origin_; }
    // The font pixel under a widget point, and the square a font pixel covers.
    TFontPoint FontPointAt(QPoint point) const;
    QRect SquareRect(TFontPoint point) const;

    // The zoom at which the glyph, its pen point and next pen point fit the canvas, centred.
    void Fit();
    void ZoomIn();
    void ZoomOut();
    // Zooms to `zoom` (1..kMaxZoom) keeping the font pixel under `anchor` where it is.
    void SetZoom(int zoom, QPoint anchor);
    bool IsFitted() const { return Fitted_; }

    bool IsStroking() const { return Stroke_.has_value(); }
    // Ends a stroke in progress as a release would; the rest of the drag paints nothing.
    void FinishStroke();
    // The selected glyph changed: shows it (a stroke in progress repaints just what it painted).
    void GlyphChanged();

    static constexpr int kMaxZoom = 64;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void StrokeTo(QPoint point);
    void EndStroke();
    void CancelStroke();

    TGlyphTable& Table_;
    int Zoom_ = 1;
    QPoint Origin_;
    bool Fitted_ = true;  // the zoom is the fitted one: a resize fits again
    std::optional<TStroke> Stroke_;
    Qt::MouseButton StrokeButton_ = Qt::NoButton;
    bool Ending_ = false;     // inside EndStroke or CancelStroke
    bool Applying_ = false;   // inside the document's ApplyLive of a stroke's step
    bool Cancelled_ = false;  // the stroke ended before the release: the rest of the drag paints nothing
    TFontPoint LastPoint_;
    QRect Dirty_;  // what the last step painted
};

}  // namespace bmf
