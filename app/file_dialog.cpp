/*
 * Sets up a QFileDialog from the caller's choices, runs it modally and hands back the first
 * selected name.
 */
#include "file_dialog.h"

#include <QFileInfo>
#include <QStringList>

namespace bmf {

bool RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& initialDir, const QString& filter,
                   const QString& defaultSuffix, QString& fileName) {
    QFileDialog dialog(owner, QString(), initialDir, filter);
    dialog.setAcceptMode(mode);
    // Any name may be typed, an existing file or not: loading decides what it can open.
    if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Filter entries are separated by ";;", so "A (*.a);;B (*.b)" selects "A (*.a)".
    dialog.selectNameFilter(filter.section(QStringLiteral(";;"), 0, 0));
    if (!fileName.isEmpty()) {
        const QFileInfo current(fileName);
        // Overrides `initialDir`; the folder is set first, and the name is then selected in it
        // without its path.
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    // A cancelled dialog leaves `fileName` as the caller passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = chosen.first();
    return true;
}

}  // namespace bmf
