#include "open_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace bmf {

bool TOpenDialog::Execute() {
    if (ExecuteHook) return ExecuteHook(*this);

    QFileDialog dialog(Owner_, QString(), InitialDir, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name may be typed, an existing file or not: loading decides what it can open.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectNameFilter(Filter.section(QStringLiteral(";;"), 0, 0));
    if (!FileName.isEmpty()) {
        const QFileInfo current(FileName);
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    FileName = chosen.first();
    return true;
}

}  // namespace bmf
