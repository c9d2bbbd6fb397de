// The file dialogs of the window: the chosen file name, the folder it starts in and the
// filter, over QFileDialog. Tests set ExecuteHook so that no modal dialog ever runs.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace bmf {

// Picks a font to open.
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

// Names a file to write; the name need not exist. The same shape as TOpenDialog.
class TSaveDialog {
public:
    explicit TSaveDialog(QWidget* owner = nullptr) : Owner_(owner) {}

    QString FileName;
    QString InitialDir;
    QString Filter;
    QString DefaultSuffix;  // added to a typed name without one

    std::function<bool(TSaveDialog&)> ExecuteHook;

    bool Execute();

private:
    QWidget* Owner_;
};

}  // namespace bmf
