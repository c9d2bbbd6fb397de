/*
 * A set hook answers in place of the file dialog; otherwise both classes use RunFileDialog, and
 * only saving passes DefaultSuffix.
 */
#include "open_dialog.h"

#include "file_dialog.h"

namespace bmf {

bool TOpenDialog::Execute() {
    if (ExecuteHook) return ExecuteHook(*this);
    return RunFileDialog(Owner_, QFileDialog::AcceptOpen, InitialDir, Filter, QString(), FileName);
}

bool TSaveDialog::Execute() {
    if (ExecuteHook) return ExecuteHook(*this);
    return RunFileDialog(Owner_, QFileDialog::AcceptSave, InitialDir, Filter, DefaultSuffix, FileName);
}

}  // namespace bmf
