// The canvas's tools: what a press on the canvas does, the key that chooses each while the
// canvas has the focus, and the one in use kept between sessions.
#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QSettings>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "bmf/edit_result.h"
#include "bmf/font.h"
#include "bmf/glyph_place.h"

namespace bmf {

enum class TCanvasTool {
    Pencil,           // B: paints while dragged, one step a press
    Line,             // L: Shift keeps it at 0, 45 or 90 degrees
    Rectangle,        // R: the outline
    FilledRectangle,  // Shift+R
    Fill,             // F: 4-connected, inside the box
    Picker,           // I: the index under the pointer for the button pressed; Alt+click with any tool
    Selection,        // M: drag a rectangle, drag it to move it, arrow keys nudge it
};

struct TCanvasToolInfo {
    TCanvasTool Tool;
    const char* Title;    // as the Tools menu and the tool bar name it
    const char* Setting;  // as the settings file keeps it
    QKeySequence Key;
};

// Every tool, in the order the menu lists them.
std::span<const TCanvasToolInfo> CanvasTools();
const TCanvasToolInfo& ToolInfo(TCanvasTool tool);

// The program's own settings file (~/.config/bmf_zarn/bmf_zarn.conf), whatever the
// application object is named (the tests run under other names).
QSettings EditorSettings();

// The tool of the last session, the pencil the first time or when the setting names none.
TCanvasTool SavedTool();
void SaveTool(TCanvasTool tool);

// What a tool works on at a press, a drag or a release: the glyph, the index of the button
// pressed, the square pressed and the one under the pointer, in font pixels.
struct TToolInput {
    const TBmfFont& Font;
    std::uint8_t Code = 0;
    std::uint8_t Index = 0;
    TFontPoint Start;
    TFontPoint At;
    bool Constrained = false;            // Shift held: a line at 0, 45 or 90 degrees
    std::optional<TFontRect> Selection;  // the canvas selection, cut to the box
};

// What a tool makes: the edit (or the core's refusal) and the step's name for the Edit
// menu, or instead a message for the status line when there is nothing to do.
struct TToolStep {
    TEditResult Result;
    QString Name;
    QString Message;
    QPoint Move;  // how far a moved selection went, in font pixels
};

// One press to release of a tool on the canvas. Press returns a step that lands at once
// (a fill); Drag the step the release would land, which the canvas shows meanwhile;
// Release the step that lands. A step the core refuses lands nothing.
class TToolGesture {
public:
    virtual ~TToolGesture() = default;
    virtual std::optional<TToolStep> Press(const TToolInput& input);
    virtual std::optional<TToolStep> Drag(const TToolInput& input);
    virtual std::optional<TToolStep> Release(const TToolInput& input) { return Drag(input); }
};

// The gesture a press with `tool` starts; none for the pencil (a live stroke the canvas
// draws itself), the picker, and the selection tool's drag of a new rectangle.
// `movesSelection`: the press is inside the selection, whose pixels the drag moves.
std::unique_ptr<TToolGesture> StartGesture(TCanvasTool tool, bool movesSelection);

}  // namespace bmf
