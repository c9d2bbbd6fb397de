// The QFileDialog that the open and save dialogs of the window show.
#pragma once

#include <QFileDialog>
#include <QString>

namespace bmf {

// Shows a modal file dialog starting at `fileName` (or in `initialDir` when it is empty)
// with the first entry of `filter` selected; true when a file was chosen, which is then
// in `fileName`. `defaultSuffix` is added to a typed name that has none.
bool RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& initialDir, const QString& filter,
                   const QString& defaultSuffix, QString& fileName);

}  // namespace bmf
