#include "message_dialog.h"

#include <QMessageBox>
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
    }
    return QMessageBox::Ok;
}

// What the kind lets the answer be.
TAnswer Offered(TKind kind, TAnswer answer) {
    if (kind == TKind::Warning || (kind == TKind::Confirm && answer == TAnswer::Discard)) return TAnswer::Cancel;
    return answer;
}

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
    const TKind kind = Kind;
    if (ExecuteHook) {
        const TAnswer answer = Offered(kind, ExecuteHook(*this));
        if (answered) answered(answer);
        return;
    }
    // A box that is closing (its answer is what runs this) is left to finish.
    if (Box_ && Box_->isVisible()) Box_->reject();
    const bool question = kind != TKind::Warning;
    auto* box =
        new QMessageBox(question ? QMessageBox::Question : QMessageBox::Warning, Title, Text, Buttons(kind), Owner_);
    if (question) {
        box->setDefaultButton(QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Once only: a box rejected while it finishes would report a second answer.
    auto done = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box, [box, kind, answered, done] {
        if (*done) return;
        *done = true;
        const TAnswer answer = Offered(kind, AnswerOf(box->standardButton(box->clickedButton())));
        if (answered) answered(answer);
    });
    Box_ = box;
    box->open();
}

}  // namespace bmf
