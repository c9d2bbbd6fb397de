/*
 * Turns a kind of question into a QMessageBox and the button that closed it back into a TAnswer.
 * Execute has two paths, the hook, which answers before Execute returns, and the real box, which
 * answers later from its finished signal; both pass the answer through Offered. Box_ follows the
 * latest box without owning it, and a box still visible is rejected before the next is built.
 */
#include "message_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace bmf {
namespace {

using TAnswer = TMessageDialog::TAnswer;
using TKind = TMessageDialog::TKind;

QMessageBox::StandardButtons Buttons(TKind kind) {
    switch (kind) {
        case TKind::Warning: return QMessageBox::Ok;
        case TKind::Confirm: return QMessageBox::Save | QMessageBox::Cancel;
        case TKind::SaveChanges: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        case TKind::Overwrite: return QMessageBox::Cancel;  // and the two buttons of its own
    }
    return QMessageBox::Ok;
}

// What the kind lets the answer be.
TAnswer Offered(TKind kind, TAnswer answer) {
    // A hook may return any TAnswer, so this holds it to what a real box could give: Save to an
    // Overwrite question becomes Cancel.
    switch (kind) {
        case TKind::Warning: return TAnswer::Cancel;
        case TKind::Confirm: return answer == TAnswer::Save ? answer : TAnswer::Cancel;
        case TKind::SaveChanges:
            return answer == TAnswer::Save || answer == TAnswer::Discard ? answer : TAnswer::Cancel;
        case TKind::Overwrite:
            return answer == TAnswer::Overwrite || answer == TAnswer::SaveAs ? answer : TAnswer::Cancel;
    }
    return TAnswer::Cancel;
}

// The buttons added for Overwrite are not standard ones and come out as Cancel here; Execute
// recognises them by pointer afterwards.
TAnswer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Save: return TAnswer::Save;
        case QMessageBox::Discard: return TAnswer::Discard;
        default: return TAnswer::Cancel;
    }
}

}  // namespace

QMessageBox* TMessageDialog::Box() const { return Box_; }

void TMessageDialog::Execute(const std::function<void(TAnswer)>& answered) {
    // Taken once, so that the answer is judged by the kind asked about even if the hook or a later
    // caller changes Kind.
    const TKind kind = Kind;
    if (ExecuteHook) {
        const TAnswer answer = Offered(kind, ExecuteHook(*this));
        if (answered) answered(answer);
        return;
    }
    // A box that is closing (its answer is what runs this) is left to finish.
    if (Box_ && Box_->isVisible()) Box_->reject();
    const bool question = kind != TKind::Warning;
    // The box is a child of Owner_ and is destroyed with it if still open.
    auto* box =
        new QMessageBox(question ? QMessageBox::Question : QMessageBox::Warning, Title, Text, Buttons(kind), Owner_);
    // Both stay null for the other kinds.
    QAbstractButton* overwrite = nullptr;
    QAbstractButton* saveAs = nullptr;
    if (kind == TKind::Overwrite) {
        overwrite = box->addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
        saveAs = box->addButton(QStringLiteral("Save &as\u2026"), QMessageBox::AcceptRole);
    }
    if (question) {
        // Enter and Escape both lead to Cancel, so a stray key never saves or discards.
        box->setDefaultButton(QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
    }
    // Deleting the box also clears Box_, which is a QPointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Once only: a box rejected while it finishes would report a second answer.
    auto done = std::make_shared<bool>(false);
    // Captures copies and not `this`, so the handler does not touch the TMessageDialog, whose
    // fields may have changed by then.
    QObject::connect(box, &QMessageBox::finished, box, [box, kind, answered, done, overwrite, saveAs] {
        if (*done) return;
        *done = true;
        QAbstractButton* clicked = box->clickedButton();
        TAnswer answer = AnswerOf(box->standardButton(clicked));
        // A box ended by reject() may have no clicked button; without the null test it would match
        // the null pointers of the other kinds.
        if (clicked != nullptr && clicked == overwrite) answer = TAnswer::Overwrite;
        if (clicked != nullptr && clicked == saveAs) answer = TAnswer::SaveAs;
        answer = Offered(kind, answer);
        if (answered) answered(answer);
    });
    Box_ = box;
    // Returns at once, so whatever depends on the answer belongs in `answered`, not after Execute.
    box->open();
}

}  // namespace bmf
