// The main window's part in editing: undo and redo of the document, a new font and
// saving under another name.
#include <QAction>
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
        connect(action, &QAction::triggered, this, [this, step] { (Document.*step)(); });
        MenuItems_.push_back(action);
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
    Files_.SettleChanges([this] {
        Document.New(InfoTextBytes());
        View_.Restart();
        ShowMessage({});
        Activate();
    });
}

void TForm1::SaveAsItemClick() { Files_.SaveAs(); }

}  // namespace bmf
