/*
 * Maps a press on the canvas to a gesture that computes edits, and holds the table of tool titles,
 * keys and setting names. StartGesture picks the gesture class; TGlyphCanvas then calls Press once
 * and, unless that lands a step, Drag as the pointer moves and Release at the end. Gestures keep
 * no drag state and leave the font alone: each step is computed afresh from the input's font,
 * start and current square, and the canvas passes the landing one to PushEdit.
 */
#include "canvas_tool.h"

#include <QSettings>
#include <algorithm>
#include <array>

#include "bmf/glyph_selection.h"
#include "bmf/glyph_shapes.h"
#include "bmf/glyph_tools.h"
#include "edit_names.h"
#include "feedback.h"

namespace bmf {
namespace {

// One row for each TCanvasTool, which ToolInfo relies on. The Setting strings are what SaveTool
// stores, so renaming one makes SavedTool fall back to the pencil for a choice saved under the old
// name.
const std::array<TCanvasToolInfo, 7> kTools{{
    {TCanvasTool::Pencil, "Pencil", "pencil", QKeySequence(Qt::Key_B)},
    {TCanvasTool::Line, "Line", "line", QKeySequence(Qt::Key_L)},
    {TCanvasTool::Rectangle, "Rectangle", "rectangle", QKeySequence(Qt::Key_R)},
    {TCanvasTool::FilledRectangle, "Filled rectangle", "filled-rectangle", QKeySequence(Qt::SHIFT | Qt::Key_R)},
    {TCanvasTool::Fill, "Flood fill", "fill", QKeySequence(Qt::Key_F)},
    {TCanvasTool::Picker, "Colour picker", "picker", QKeySequence(Qt::Key_I)},
    {TCanvasTool::Selection, "Selection", "selection", QKeySequence(Qt::Key_M)},
}};

const QString kToolKey = QStringLiteral("editor/tool");

class TLineGesture final : public TToolGesture {
public:
    std::optional<TToolStep> Drag(const TToolInput& input) override {
        // Constrained anew from the raw pointer square, so pressing or releasing Shift during the
        // drag takes effect at the next call.
        const TFontPoint end = input.Constrained ? ConstrainLine(input.Start, input.At) : input.At;
        return TToolStep{PaintLine(input.Font, input.Code, input.Start, end, input.Index),
                         QStringLiteral("draw a line in ") + GlyphName(input.Code),
                         {},
                         {}};
    }
};

class TRectangleGesture final : public TToolGesture {
public:
    explicit TRectangleGesture(TShapeFill fill) : Fill_(fill) {}
    std::optional<TToolStep> Drag(const TToolInput& input) override {
        const bool filled = Fill_ == TShapeFill::Filled;
        return TToolStep{
            PaintRectangle(input.Font, input.Code, input.Start, input.At, input.Index, Fill_),
            (filled ? QStringLiteral("draw a filled rectangle in ") : QStringLiteral("draw a rectangle in ")) +
                GlyphName(input.Code),
            {},
            {}};
    }

private:
    TShapeFill Fill_;
};

// Lands at the press; the drag and the release add nothing.
class TFillGesture final : public TToolGesture {
public:
    std::optional<TToolStep> Press(const TToolInput& input) override {
        TToolStep step;
        // Tested before FloodFill runs. The step then carries only a message, and PressTool shows
        // that in place of pushing the empty result.
        if (!BoxOf(input.Font.Glyphs[input.Code]).Contains(input.Start)) {
            step.Message = QStringLiteral("Nothing to fill outside the box");
            return step;
        }
        step.Result = FloodFill(input.Font, input.Code, input.Start, input.Index);
        step.Name = QStringLiteral("fill in ") + GlyphName(input.Code);
        return step;
    }
    std::optional<TToolStep> Release(const TToolInput& /*input*/) override { return std::nullopt; }
};

// The selection's pixels as one block, from the press to the pointer.
class TMoveSelectionGesture final : public TToolGesture {
public:
    std::optional<TToolStep> Drag(const TToolInput& input) override {
        if (!input.Selection) return std::nullopt;
        // The whole distance since the press, not since the last call: a press at (3, 4) with the
        // pointer at (5, 3) gives (2, -1). The canvas shifts the selection by the same move once
        // the step has landed.
        const QPoint move(input.At.X - input.Start.X, input.At.Y - input.Start.Y);
        return TToolStep{MoveBlock(input.Font, input.Code, *input.Selection, move.x(), move.y()),
                         QStringLiteral("move the selection in ") + GlyphName(input.Code),
                         {},
                         move};
    }
};

}  // namespace

// Without a step here PressTool goes on to DragTo, so a preview shows before the pointer moves.
std::optional<TToolStep> TToolGesture::Press(const TToolInput& /*input*/) { return std::nullopt; }

std::optional<TToolStep> TToolGesture::Drag(const TToolInput& /*input*/) { return std::nullopt; }

// PressTool reads null as the start of a new selection rectangle, so it handles the pencil and the
// picker before calling this.
std::unique_ptr<TToolGesture> StartGesture(TCanvasTool tool, bool movesSelection) {
    switch (tool) {
        case TCanvasTool::Line: return std::make_unique<TLineGesture>();
        case TCanvasTool::Rectangle: return std::make_unique<TRectangleGesture>(TShapeFill::Outline);
        case TCanvasTool::FilledRectangle: return std::make_unique<TRectangleGesture>(TShapeFill::Filled);
        case TCanvasTool::Fill: return std::make_unique<TFillGesture>();
        case TCanvasTool::Selection: return movesSelection ? std::make_unique<TMoveSelectionGesture>() : nullptr;
        case TCanvasTool::Pencil:
        case TCanvasTool::Picker: break;
    }
    return nullptr;
}

QSettings EditorSettings() { return QSettings(QStringLiteral("bmf_zarn"), QStringLiteral("bmf_zarn")); }

std::span<const TCanvasToolInfo> CanvasTools() { return kTools; }

const TCanvasToolInfo& ToolInfo(TCanvasTool tool) {
    // The result is dereferenced unchecked, so a tool without a row in kTools would be undefined
    // behaviour.
    return *std::find_if(kTools.begin(), kTools.end(),
                         [tool](const TCanvasToolInfo& info) { return info.Tool == tool; });
}

TCanvasTool SavedTool() {
    const QString name = EditorSettings().value(kToolKey).toString();
    const auto found = std::find_if(kTools.begin(), kTools.end(),
                                    [&](const TCanvasToolInfo& info) { return name == QLatin1String(info.Setting); });
    // A missing key reads as an empty string, which matches no row.
    return found == kTools.end() ? TCanvasTool::Pencil : found->Tool;
}

// Stores the name, not the enumerator's number, so reordering TCanvasTool keeps saved choices
// valid.
void SaveTool(TCanvasTool tool) { EditorSettings().setValue(kToolKey, QString::fromLatin1(ToolInfo(tool).Setting)); }

}  // namespace bmf
