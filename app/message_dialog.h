// The window's message box: a warning, or a question whose answer decides whether an
// action goes ahead. It never waits inside a nested event loop: the box is window-modal
// and the answer arrives through a callback, so nothing else is held up while it is open.
// Tests set ExecuteHook to answer at once, and no box is shown.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace bmf {

class TMessageDialog {
public:
    enum class TKind {
        Warning,      // an OK button
        Confirm,      // Save and Cancel, Cancel the default
        SaveChanges,  // Save, Discard and Cancel, Cancel the default
        Overwrite,    // Overwrite, Save as… and Cancel, Cancel the default
    };

    // The button that closed the box. A warning's OK, a box closed any other way and an
    // answer the kind does not offer (Discard to Confirm) all count as Cancel.
    enum class TAnswer { Cancel, Save, Discard, Overwrite, SaveAs };

    explicit TMessageDialog(QWidget* owner = nullptr) : Owner_(owner) {}

    TKind Kind = TKind::Warning;
    QString Title;
    QString Text;

    // Stands in for the box when set: it sees Kind, Title and Text, and returns the button
    // the user pressed (ignored for a warning).
    std::function<TAnswer(TMessageDialog&)> ExecuteHook;

    // Shows the box; `answered(answer)` runs when it is closed, at once with a hook. A box
    // still open from before is closed first, as if cancelled. `answered` may show the
    // next box.
    void Execute(const std::function<void(TAnswer)>& answered = {});

    // The box on screen, if any.
    QMessageBox* Box() const;

private:
    QWidget* Owner_;
    QPointer<QMessageBox> Box_;
};

}  // namespace bmf
