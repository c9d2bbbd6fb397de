#include "canvas_tool.h"

#include <QSettings>
#include <algorithm>
#include <array>

namespace bmf {
namespace {

const std::array<TCanvasToolInfo, 7> kTools{{
    {TCanvasTool::Pencil, "Pencil", "pencil", QKeySequence(Qt::Key_B)},
    {TCanvasTool::Line, "Line", "line", QKeySequence(Qt::Key_L)},
    {TCanvasTool::Rectangle, "Rectangle", "rectangle", QKeySequence(Qt::Key_R)},
    {TCanvasTool::FilledRectangle, "Filled rectangle", "filled-rectangle", QKeySequence(Qt::SHIFT | Qt::Key_R)},
    {TCanvasTool::Fill, "Flood fill", "fill", QKeySequence(Qt::Key_F)},
    {TCanvasTool::Picker, "Colour picker", "picker", QKeySequence(Qt::Key_I)},
    {TCanvasTool::Selection, "Selection", "selection", QKeySequence(Qt::Key_M)},
}};

// The program's own settings file, whatever the application object is named (the tests
// run under other names).
QSettings Settings() { return QSettings(QStringLiteral("bmf_zarn"), QStringLiteral("bmf_zarn")); }

const QString kToolKey = QStringLiteral("editor/tool");

}  // namespace

std::span<const TCanvasToolInfo> CanvasTools() { return kTools; }

const TCanvasToolInfo& ToolInfo(TCanvasTool tool) {
    return *std::find_if(kTools.begin(), kTools.end(),
                         [tool](const TCanvasToolInfo& info) { return info.Tool == tool; });
}

TCanvasTool SavedTool() {
    const QString name = Settings().value(kToolKey).toString();
    const auto found = std::find_if(kTools.begin(), kTools.end(),
                                    [&](const TCanvasToolInfo& info) { return name == QLatin1String(info.Setting); });
    return found == kTools.end() ? TCanvasTool::Pencil : found->Tool;
}

void SaveTool(TCanvasTool tool) { Settings().setValue(kToolKey, QString::fromLatin1(ToolInfo(tool).Setting)); }

}  // namespace bmf
