// The glyph window's editing entries: the tools, the whole-glyph operations and the
// metrics, each one undo step through the document, or a refusal on the status line.
// The tools' keys and the whole-glyph keys act only while the canvas has the focus.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "bmf/glyph_tools.h"
#include "edit_names.h"
#include "feedback.h"
#include "glyph_canvas.h"
#include "glyph_window.h"
#include "memory_guard.h"
#include "metrics_panel.h"

namespace bmf {

// Builds the menus and the tool bar once the window has its EditMenu and Canvas: a null Canvas
// would turn the canvas-only shortcuts into window-wide ones. The handlers run later and read the
// shown glyph or the selection then, so the entries need no rebuilding when another glyph is
// shown.
void TGlyphTable::CreateEditActions() {
    // An entry whose shortcut works while `context` has the focus (the canvas), or in the
    // whole window when it is null.
    const auto item = [this](QMenu* menu, const QString& text, QKeySequence key, QWidget* context, auto handler) {
        auto* action = new QAction(text, this);
        action->setShortcut(key);
        if (context != nullptr) {
            // A WidgetShortcut fires only while a widget that holds the action has the focus.
            // Adding the action to the menu alone would therefore leave the key dead on the
            // canvas.
            action->setShortcutContext(Qt::WidgetShortcut);
            context->addAction(action);
        }
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        return action;
    };

    EditMenu->addSeparator();
    CutItem =
        item(EditMenu, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), nullptr, [this] { CutItemClick(); });
    CopyItem = item(EditMenu, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), nullptr,
                    [this] { CopyItemClick(); });
    PasteItem = item(EditMenu, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), nullptr,
                     [this] { PasteItemClick(); });
    DeleteItem =
        item(EditMenu, QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), nullptr, [this] { DeleteItemClick(); });
    SelectAllItem = item(EditMenu, QStringLiteral("Select all"), QKeySequence(Qt::CTRL | Qt::Key_A), nullptr,
                         [this] { SelectAllItemClick(); });

    ToolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
    ToolBar = addToolBar(QStringLiteral("Tools"));
    ToolBar->setObjectName(QStringLiteral("Tools"));
    // The bar takes no focus itself, so that the canvas can keep it: the tools' keys work only
    // there.
    ToolBar->setFocusPolicy(Qt::NoFocus);
    // An action group is exclusive by default, so one tool at a time is checked.
    auto* tools = new QActionGroup(this);
    // Set before the loop, which compares each tool with it to decide which entry starts checked.
    State_.Tool = SavedTool();
    for (const TCanvasToolInfo& info : CanvasTools()) {
        const TCanvasTool tool = info.Tool;
        QAction* action =
            item(ToolsMenu, QString::fromLatin1(info.Title), info.Key, Canvas, [this, tool] { SetTool(tool); });
        action->setCheckable(true);
        action->setChecked(tool == State_.Tool);
        action->setToolTip(QStringLiteral("%1 (%2 on the canvas)").arg(action->text(), info.Key.toString()));
        tools->addAction(action);
        // The menu and the bar share one action, so the check mark and the tooltip cannot differ
        // between them.
        ToolBar->addAction(action);
        // Kept in the order of CanvasTools(), since SetTool pairs the two lists by index.
        ToolItems.push_back(action);
    }

    GlyphMenu = menuBar()->addMenu(QStringLiteral("&Glyph"));
    // Whichever of the grid and the canvas has the focus; Shift and a letter stay the grid's
    // type-to-select of the capital.
    item(GlyphMenu, QStringLiteral("Flip horizontally"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), nullptr,
         [this] { EditGlyph(FlipHorizontally, QStringLiteral("flip %1 horizontally")); });
    item(GlyphMenu, QStringLiteral("Flip vertically"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), nullptr,
         [this] { EditGlyph(FlipVertically, QStringLiteral("flip %1 vertically")); });
    item(GlyphMenu, QStringLiteral("Rotate 90\u00B0 clockwise"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         nullptr, [this] { EditGlyph(RotateClockwise, QStringLiteral("rotate %1")); });
    item(GlyphMenu, QStringLiteral("Trim the box"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), Canvas,
         [this] { EditGlyph(TrimBox, QStringLiteral("trim %1")); });
    // The empty key sequence leaves this entry without a shortcut.
    item(GlyphMenu, QStringLiteral("Clear the pixels"), {}, nullptr,
         [this] { EditGlyph(ClearPixels, QStringLiteral("clear %1")); });
    GlyphMenu->addSeparator();
    struct TMove {
        const char* Direction;
        Qt::Key Key;
        int Dx, Dy;
    };
    // Rows count downward, as on the canvas, so up is a Dy of -1. Each handler below captures its
    // own copy of the entry.
    static constexpr TMove kMoves[] = {{"left", Qt::Key_Left, -1, 0},
                                       {"right", Qt::Key_Right, 1, 0},
                                       {"up", Qt::Key_Up, 0, -1},
                                       {"down", Qt::Key_Down, 0, 1}};
    QMenu* pixels = GlyphMenu->addMenu(QStringLiteral("Move the pixels in the box"));
    QMenu* glyph = GlyphMenu->addMenu(QStringLiteral("Move the glyph against the pen point"));
    for (const TMove& move : kMoves) {
        const QString direction = QString::fromLatin1(move.Direction);
        // Ctrl+Shift first, the one the menu shows: window managers take Alt+Shift+arrows.
        item(pixels, direction, QKeySequence(Qt::CTRL | Qt::SHIFT | move.Key), Canvas, [this, move] {
            MovePixelsBy(move.Dx, move.Dy);
        })->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | move.Key), QKeySequence(Qt::ALT | Qt::SHIFT | move.Key)});
        // The modifier matters: the canvas takes plain arrow keys to nudge a selection.
        item(glyph, direction, QKeySequence(Qt::CTRL | move.Key), Canvas,
             [this, move] { MoveGlyphBy(move.Dx, move.Dy); });
    }
    GlyphMenu->addSeparator();
    item(GlyphMenu, QStringLiteral("Advance \u2212 1"), QKeySequence(Qt::ALT | Qt::Key_Left), nullptr,
         [this] { StepAdvance(-1); });
    item(GlyphMenu, QStringLiteral("Advance + 1"), QKeySequence(Qt::ALT | Qt::Key_Right), nullptr,
         [this] { StepAdvance(1); });
}

// Setting the check marks does not call this again, because setChecked emits toggled and not
// triggered, the signal the entries are connected to.
void TGlyphTable::SetTool(TCanvasTool tool) {
    State_.Tool = tool;
    for (std::size_t n = 0; n < ToolItems.size(); ++n) ToolItems[n]->setChecked(CanvasTools()[n].Tool == tool);
    SaveTool(tool);
}

// Every edit here ends in this method. The text names the undo step and also completes the
// refusal, so it must read well after "Cannot": "set ExtraAdvance" gives "Cannot set ExtraAdvance:
// " and the reason. The result is true only if the document took the edit.
bool TGlyphTable::PushEdit(const TEditResult& result, const QString& text, int mergeId) {
    if (result.Refused()) {
        ShowMessage(QStringLiteral("Cannot ") + text + QStringLiteral(": ") + QString::fromStdString(result.Refusal));
        return false;
    }
    const bool pushed = Document_.Push(result.Edit, text, mergeId);
    // An edit that Push turns down leaves the status line as it was.
    if (pushed) ShowMessage({});
    return pushed;
}

// The operation gets the font as const and only describes the change; the document applies it in
// PushEdit. It works on the shown glyph alone, whatever else is selected. The verb needs a %1 for
// the glyph's name.
void TGlyphTable::EditGlyph(TEditResult (*operation)(const TBmfFont&, std::uint8_t), const QString& verb) {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    PushEdit(operation(Font(), code), verb.arg(GlyphName(code)));
}

void TGlyphTable::MovePixelsBy(int dx, int dy) {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    PushEdit(MovePixels(Font(), code, dx, dy), QStringLiteral("move the pixels of ") + GlyphName(code));
}

void TGlyphTable::MoveGlyphBy(int dx, int dy) {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    PushEdit(MoveGlyph(Font(), code, dx, dy), QStringLiteral("move ") + GlyphName(code));
}

void TGlyphTable::StepAdvance(int delta) { StepGlyphMetric(TGlyphMetric::Advance, delta); }

// Unlike the whole-glyph operations, this covers all selected codes, in one edit and so one undo
// step. The merge id depends on the metric alone, and SetGlyphMetric passes the same one.
void TGlyphTable::StepGlyphMetric(TGlyphMetric metric, int delta) {
    const std::vector<std::uint8_t> codes = SelectedCodes();
    PushEdit(StepMetric(Font(), codes, metric, delta), MetricStepName(metric, codes), MetricMergeId(metric));
    // Runs whether or not the edit was taken, and shows the shown glyph's values even when several
    // are selected.
    Metrics->Show(Font(), static_cast<std::uint8_t>(State_.Shown));
}

// The boxes then show the selected glyph as it is, also after a refusal.
void TGlyphTable::SetGlyphMetric(TGlyphMetric metric, int value) {
    const std::vector<std::uint8_t> codes = SelectedCodes();
    PushEdit(SetMetric(Font(), codes, metric, value), MetricStepName(metric, codes), MetricMergeId(metric));
    Metrics->Show(Font(), static_cast<std::uint8_t>(State_.Shown));
}

// This value belongs to the font, so no codes are passed. The canvas adds it to a glyph's own
// advance: an Advance of 7 with an ExtraAdvance of 2 puts the next pen point at column 9.
void TGlyphTable::SetFontExtraAdvance(int value) {
    PushEdit(SetExtraAdvance(Font(), value), QStringLiteral("set ExtraAdvance"), kExtraAdvanceMergeId);
    // After a refusal this puts the font's real value back in place of the one entered.
    Metrics->Show(Font(), static_cast<std::uint8_t>(State_.Shown));
}

}  // namespace bmf
