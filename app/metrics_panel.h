// The spin boxes of the glyph window: Width, Height, OffsetX, OffsetY and Advance of the
// selected glyph, and ExtraAdvance of the font. A step of the arrows or the wheel applies
// at once; a typed value applies on Enter or when the box loses the focus, also when it
// equals the shown value (it then reaches the other glyphs selected in the grid).
#pragma once

#include <QSpinBox>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "bmf/font.h"
#include "bmf/glyph_metrics.h"

namespace bmf {

// A spin box that tells a typed value from the one it showed.
class TMetricBox final : public QSpinBox {
public:
    explicit TMetricBox(int lowest, int highest, QWidget* parent = nullptr);
    // A value to apply: a value typed and finished, or a step when OnStep is not set.
    std::function<void(int)> OnValue;
    // A step of the arrows, the Up and Down keys or the wheel, by `steps` (the box shows
    // the value again once it is applied).
    std::function<void(int steps)> OnStep;
    void stepBy(int steps) override;
    // Shows `value` without applying it.
    void Show(int value);
    // A value typed and not yet finished is applied now, as Enter would.
    void Commit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Undo and redo are the font's, not the box's text: their keys go to the window.
    bool event(QEvent* event) override;
    // The wheel steps only a box that has the focus; otherwise it scrolls what holds it.
    void wheelEvent(QWheelEvent* event) override;

private:
    bool Typed_ = false;
};

class TMetricsPanel final : public QWidget {
public:
    explicit TMetricsPanel(QWidget* parent = nullptr);

    // Shows the glyph's metrics and the font's ExtraAdvance.
    void Show(const TBmfFont& font, std::uint8_t code);

    std::function<void(TGlyphMetric, int)> OnMetric;
    std::function<void(TGlyphMetric, int delta)> OnMetricStep;
    std::function<void(int)> OnExtraAdvance;

    TMetricBox* Box(TGlyphMetric metric) const { return Boxes_[static_cast<std::size_t>(metric)]; }
    // Applies what any box holds typed and unfinished.
    void CommitTyped();
    TMetricBox* ExtraAdvanceBox = nullptr;

private:
    std::array<TMetricBox*, 5> Boxes_{};
};

}  // namespace bmf
