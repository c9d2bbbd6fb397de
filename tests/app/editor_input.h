// Input to the glyph window as the window system sends it: presses, drags and releases on
// the canvas at squares of the selected glyph's box, with modifiers; and glyphs as text art.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <vector>

#include "glyph_canvas.h"
#include "glyph_window.h"

namespace bmf::test {

inline void SendMouseEvent(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                           Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// The middle of the square of column c, row r of the selected glyph's box (outside it too).
inline QPoint BoxSquare(TGlyphTable& table, int column, int row) {
    const TBmfGlyph& glyph = table.Font().Glyphs[table.SelectedCode()];
    return table.Canvas->SquareRect({glyph.OffsetX + column, glyph.OffsetY + row}).center();
}

// A press at the first point, moves through the others, and the release at the last.
inline void DragThrough(QWidget& widget, const std::vector<QPoint>& points, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers modifiers = {}) {
    SendMouseEvent(widget, QEvent::MouseButtonPress, points.front(), button, button, modifiers);
    for (std::size_t n = 1; n < points.size(); ++n) {
        SendMouseEvent(widget, QEvent::MouseMove, points[n], Qt::NoButton, button, modifiers);
    }
    SendMouseEvent(widget, QEvent::MouseButtonRelease, points.back(), button, Qt::NoButton, modifiers);
}

// The glyph's box row by row, '.' for index 0 and the index's digit otherwise, rows joined by '/'.
inline QString GlyphArt(const TBmfGlyph& glyph) {
    QStringList rows;
    for (int row = 0; row < glyph.Height; ++row) {
        QString line;
        for (int column = 0; column < glyph.Width; ++column) {
            const int index = glyph.Pixel(column, row);
            line += index == 0 ? QChar('.') : QChar(index < 10 ? '0' + index : '#');
        }
        rows << line;
    }
    return rows.join(QChar('/'));
}

// "Width Height OffsetX OffsetY Advance".
inline QString GlyphMetrics(const TBmfGlyph& glyph) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(glyph.Width)
        .arg(glyph.Height)
        .arg(glyph.OffsetX)
        .arg(glyph.OffsetY)
        .arg(glyph.Advance);
}

}  // namespace bmf::test
