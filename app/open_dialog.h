// The open-file dialog of the window: the chosen file name, the folder it starts in and
// the filter, over QFileDialog. Tests set ExecuteHook so that no modal dialog ever runs.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace bmf {

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner = nullptr) : Owner_(owner) {}

    QString FileName;  // the file chosen last (or set by the window); kept when cancelled
    QString InitialDir;
    QString Filter = QStringLiteral("Bitmap files (*.bmf);;All files (*.*)");

    // Stands in for the dialog when set: it may change FileName and returns whether the
    // user chose a file.
    std::function<bool(TOpenDialog&)> ExecuteHook;

    // Shows the dialog; true when a file was chosen, which is then in FileName.
    bool Execute();

private:
    QWidget* Owner_;
};

}  // namespace bmf
