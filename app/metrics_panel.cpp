#include "metrics_panel.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "edit_names.h"

namespace bmf {

TMetricBox::TMetricBox(int lowest, int highest, QWidget* parent) : QSpinBox(parent) {
    setRange(lowest, highest);
    // A typed value lands whole: "120" is not first 1, then 12.
    setKeyboardTracking(false);
    // The wheel gives no focus: scrolling over the panel steps nothing by chance.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (OnValue) OnValue(value);
    });
    connect(this, &QSpinBox::editingFinished, this, [this] {
        if (!Typed_) return;
        Typed_ = false;
        if (OnValue) OnValue(value());
    });
}

void TMetricBox::Show(int value) {
    // Without it setValue would emit valueChanged, and the shown value would return as an edit.
    const QSignalBlocker blocker(this);
    setValue(value);
    Typed_ = false;
}

void TMetricBox::stepBy(int steps) {
    if (!OnStep) {
        QSpinBox::stepBy(steps);
        return;
    }
    Typed_ = false;
    OnStep(steps);
}

void TMetricBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}

void TMetricBox::Commit() {
    if (!Typed_) return;
    Typed_ = false;
    // What is no number (an empty box, a lone "-") is dropped: it would otherwise give
    // every selected glyph the value shown.
    QString text = lineEdit()->text();
    int at = 0;
    if (validate(text, at) != QValidator::Acceptable) {
        Show(value());
        return;
    }
    {
        const QSignalBlocker blocker(this);
        interpretText();
    }
    if (OnValue) OnValue(value());
}

bool TMetricBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Z) ||
            pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
            pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
            event->ignore();  // not taken here: the shortcut of the font's undo or redo fires
            return false;
        }
    }
    return QSpinBox::event(event);
}

void TMetricBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if ((!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Backspace ||
        event->key() == Qt::Key_Delete) {
        Typed_ = true;
    }
    QSpinBox::keyPressEvent(event);
    // Enter ends the typing here; the spin box would pass it on to the window, whose Enter
    // types the selected character into the main window's text box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

TMetricsPanel::TMetricsPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const TGlyphMetric metric : {TGlyphMetric::Width, TGlyphMetric::Height, TGlyphMetric::OffsetX,
                                      TGlyphMetric::OffsetY, TGlyphMetric::Advance}) {
        const bool size = metric == TGlyphMetric::Width || metric == TGlyphMetric::Height;
        auto* box = new TMetricBox(size ? 0 : -128, size ? kMaxGlyphSide : 127, this);
        box->setObjectName(MetricName(metric));
        box->OnValue = [this, metric](int value) {
            if (OnMetric) OnMetric(metric, value);
        };
        box->OnStep = [this, metric](int steps) {
            if (OnMetricStep) OnMetricStep(metric, steps);
        };
        Boxes_[static_cast<std::size_t>(metric)] = box;
        layout->addRow(MetricName(metric), box);
    }
    ExtraAdvanceBox = new TMetricBox(-128, 127, this);
    ExtraAdvanceBox->setObjectName(QStringLiteral("ExtraAdvance"));
    ExtraAdvanceBox->OnValue = [this](int value) {
        if (OnExtraAdvance) OnExtraAdvance(value);
    };
    layout->addRow(QStringLiteral("ExtraAdvance"), ExtraAdvanceBox);
}

void TMetricsPanel::CommitTyped() {
    for (TMetricBox* box : Boxes_) box->Commit();
    ExtraAdvanceBox->Commit();
}

void TMetricsPanel::Show(const TBmfFont& font, std::uint8_t code) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    for (const TGlyphMetric metric : {TGlyphMetric::Width, TGlyphMetric::Height, TGlyphMetric::OffsetX,
                                      TGlyphMetric::OffsetY, TGlyphMetric::Advance}) {
        Box(metric)->Show(MetricValue(glyph, metric));
    }
    ExtraAdvanceBox->Show(font.ExtraAdvance);
}

}  // namespace bmf
