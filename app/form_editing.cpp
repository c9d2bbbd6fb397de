// The main window's part in editing: undo and redo of the document, a new font, saving
// under another name, and the drawing following each edit.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QUndoStack>

#include "bmf_zarn.h"
#include "feedback.h"

namespace bmf {

// The two entries follow the undo history: named after the step they would undo or
// redo, and disabled when there is none.
void TForm1::CreateEditItems() {
    QUndoStack& stack = Document.UndoStack();
    const auto item = [this](const QString& prefix, QList<QKeySequence> shortcuts, void (TFontDocument::*step)()) {
        auto* action = new QAction(prefix, this);
        action->setShortcuts(shortcuts);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, step] { Guarded([&] { (Document.*step)(); }); });
        PopupMenu1->addAction(action);
        addAction(action);
        return action;
    };
    UndoItem = item(QStringLiteral("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFontDocument::Undo);
    RedoItem = item(QStringLiteral("Redo"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                    &TFontDocument::Redo);
    const auto name = [](QAction* action, const QString& prefix) {
        return [action, prefix](const QString& step) {
            action->setText(step.isEmpty() ? prefix : prefix + QChar(' ') + step);
        };
    };
    connect(&stack, &QUndoStack::undoTextChanged, UndoItem, name(UndoItem, QStringLiteral("Undo")));
    connect(&stack, &QUndoStack::redoTextChanged, RedoItem, name(RedoItem, QStringLiteral("Redo")));
    connect(&stack, &QUndoStack::canUndoChanged, UndoItem, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, RedoItem, &QAction::setEnabled);
}

// The new font takes the box's text as its info text, so that it starts unmodified and
// draws what the box says as soon as it has glyphs; the drawing starts at (32, 32), as
// after a load.
void TForm1::NewItemClick() {
    Guarded([&] {
        SettleChanges([this] {
            Document.New(InfoTextBytes());
            PenStart = {};
            Cut_ = {};
            ShowMessage({});
            Activate();
        });
    });
}

void TForm1::SaveAsItemClick() {
    Guarded([&] {
        if (!Document.HoldsFont()) {
            RefuseSave(QStringLiteral("no font is loaded"));
            return;
        }
        SaveDocumentAs({});
    });
}

// The dialog starts at the font's file, or for a new font at "untitled.bmf" in the open
// dialog's folder; cancelling it saves nothing and says nothing.
void TForm1::SaveDocumentAs(const std::function<void()>& saved) {
    const QString& fileName = Document.FileName();
    SaveDialog2.FileName = !fileName.isEmpty() ? fileName
                                               : QDir(OpenDialog1.InitialDir).filePath(QStringLiteral("untitled.bmf"));
    if (!SaveDialog2.Execute()) return;
    SaveDocument(SaveDialog2.FileName, saved);
}

// The text, scale and place drawn last, with the font as it is now: an edit changes the
// glyphs drawn, not what the drawing says nor where; typing still waits for Enter.
void TForm1::RedrawFont() {
    Guarded([&] {
        if (Canvas_.Width() != width() || Canvas_.Height() != height()) Canvas_.Resize(width(), height());
        RenderText(Canvas_, width(), height(), Document.Font(), RenderedText_, RenderedScale_, Pen, RenderedStart_);
        NoteCut();
        update();
    });
}

// Only a glyph the drawn text holds changes the drawing.
void TForm1::FollowGlyph(int code) {
    if (RenderedText_.find(static_cast<char>(code)) != std::string::npos) RedrawFont();
}

}  // namespace bmf
