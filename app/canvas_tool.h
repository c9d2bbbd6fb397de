// The canvas's tools: what a press on the canvas does, the key that chooses each while the
// canvas has the focus, and the one in use kept between sessions.
#pragma once

#include <QKeySequence>
#include <QString>
#include <span>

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

// The tool of the last session, the pencil the first time or when the setting names none.
TCanvasTool SavedTool();
void SaveTool(TCanvasTool tool);

}  // namespace bmf
