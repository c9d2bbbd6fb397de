#include "message_dialog.h"

#include <QMessageBox>

namespace bmf {

QMessageBox* TMessageDialog::Box() const { return Box_; }

void TMessageDialog::Execute(const std::function<void(bool)>& answered) {
    if (ExecuteHook) {
        const bool confirmed = ExecuteHook(*this);
        if (answered) answered(Kind == TKind::Confirm && confirmed);
        return;
    }
    if (Box_) Box_->reject();
    const bool confirm = Kind == TKind::Confirm;
    auto* box = new QMessageBox(confirm ? QMessageBox::Question : QMessageBox::Warning, Title, Text,
                                confirm ? QMessageBox::Save | QMessageBox::Cancel : QMessageBox::Ok, Owner_);
    if (confirm) {
        box->setDefaultButton(QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered] {
        const bool confirmed = box->standardButton(box->clickedButton()) == QMessageBox::Save;
        if (answered) answered(confirmed);
    });
    Box_ = box;
    box->open();
}

}  // namespace bmf
