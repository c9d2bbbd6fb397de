// The window's Import… dialog (Ctrl+I): a file to make a font from, the options of its
// reader, named in the tooltips as the command line names them (bmf-tool convert), and a
// preview that reads the file again on every change, with the reader's error or its
// warnings below it. Import hands the window the font the preview shows. For a sheet, the
// picture itself stands beside the font, with the cells drawn over it.
//
// The reads run on a thread of their own, kReadDelay after the last change, so that a
// keystroke costs the window nothing however slow the file is to read; meanwhile the
// dialog says "reading…", and a newer change drops the older read. Import pressed while a
// read runs imports what that read gives, once it lands.
//
// The dialog is window-modal and answers through a callback, as the message boxes do, so
// no nested event loop runs. Tests set ExecuteHook, which stands in for the user: the
// dialog is never shown, and the hook sets its controls and presses Import or Cancel.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bmf/raster_canvas.h"
#include "import_source.h"
#include "memory_guard.h"
#include "open_dialog.h"
#include "sheet_view.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace bmf {

// What an import hands the window: the file it read and the font it made, with the
// reader's warnings.
struct TImportedFont {
    QString FileName;
    TFontRead Read;
};

class TImportDialog final : public QDialog, public TOutOfMemoryReporter {
    Q_OBJECT

public:
    explicit TImportDialog(QWidget* owner = nullptr);
    ~TImportDialog() override;

    // The status line says so; the read and its preview are dropped.
    void ShowOutOfMemory() override;

    // How long after the last change the file is read again.
    static constexpr std::chrono::milliseconds kReadDelay{150};

    // What the preview draws on its first line: the window's text box, as bytes.
    std::string SampleText;

    // Stands in for the user when set: sees the dialog, not shown, with the file read, may
    // change its controls (each change reads again) and returns whether Import is pressed.
    // Import then does what the button does once the last read has landed: nothing while
    // the read has failed.
    std::function<bool(TImportDialog&)> ExecuteHook;
    // Tests: runs on the reading thread before each read, with the file's name.
    std::function<void(const QString&)> ReadHook;

    // Reads the file again, as it may have changed, and shows the dialog; `imported` runs
    // when Import is pressed. The controls keep their settings from one import to the next.
    void Execute(const std::function<void(TImportedFont)>& imported);

    // Import pressed: hands the preview's font over and closes, unless the read failed;
    // while a read is on its way, once it lands.
    void accept() override;
    void reject() override;

    // The file and its format.
    QLineEdit* FileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* FormatLabel = nullptr;
    // A sheet's two ways.
    QRadioButton* GridButton = nullptr;    // --cell
    QRadioButton* DetectButton = nullptr;  // --detect
    // The options, each named after the one of the command line it stands for.
    QSpinBox* CellWidth = nullptr;
    QSpinBox* CellHeight = nullptr;
    QSpinBox* MarginX = nullptr;
    QSpinBox* MarginY = nullptr;
    QSpinBox* GutterX = nullptr;
    QSpinBox* GutterY = nullptr;
    QLineEdit* First = nullptr;
    QLineEdit* Codes = nullptr;     // the sheet's and the outline font's
    QLineEdit* Baseline = nullptr;  // empty: the default
    QSpinBox* PenX = nullptr;
    QCheckBox* Fixed = nullptr;
    QLineEdit* Key = nullptr;             // empty: the pixel at 0,0
    QLineEdit* AlphaThreshold = nullptr;  // empty: only 0 and 255; the sheet's and the .fnt's
    QSpinBox* Size = nullptr;
    QSpinBox* Levels = nullptr;
    QComboBox* Hinting = nullptr;
    QLineEdit* Color = nullptr;  // the outline font's and the BDF font's ink; empty: the default
    QSpinBox* Face = nullptr;
    QCheckBox* Force = nullptr;  // BDF
    // The preview and what the read said.
    QSpinBox* Zoom = nullptr;
    TSheetView* SheetView = nullptr;  // the sheet the last read decoded, with the grid it was read with
    QLabel* Preview = nullptr;
    QLabel* Status = nullptr;
    QPushButton* ImportButton = nullptr;
    TOpenDialog OpenDialog1;  // Browse…

    // The row of the table of formats the file name says (null for none), and the options
    // shown for it ("--cell", ...): those its reader takes.
    const TFontFormat* Format() const { return Format_; }
    QStringList ShownOptions() const;
    // The last read: nothing while there is no file or the options do not parse.
    const std::optional<TFontRead>& Read() const { return Read_; }
    // What the preview shows; 0 x 0 without a font.
    const TRasterCanvas& PreviewCanvas() const { return PreviewCanvas_; }
    bool CanImport() const { return Read_ && Read_->Ok(); }

    // Reads the file with the options as set, kReadDelay from now on another thread, and
    // redraws the preview when the read lands.
    void Refresh();
    // Whether a read is waiting for its delay or on its way.
    bool IsReading() const { return ReadTimer_.isActive() || Job_ != nullptr; }
    // Starts the waiting read at once and waits up to `timeout` for it to land, showing
    // it; false when it has not landed by then. For tests, and the hook's Import.
    bool WaitForRead(std::chrono::milliseconds timeout);
    // How many reads have started since the dialog was made.
    int ReadsStarted() const { return ReadsStarted_; }

private:
    struct TOptionRow {
        const char* Name;  // "--cell"
        QWidget* Field;
        QLabel* Label;
    };

    void CreateControls();
    // A row of the options: the tooltip reads "--name VALUE: help", as the command line's help.
    void AddOption(const char* name, const char* value, const QString& label, QWidget* field, const QString& help);
    void BrowseClick();
    // The options that pick the reader's way (--detect), and whether it takes `name` with them.
    TFormatOptions ModeOptions() const;
    bool Shows(const char* name) const;
    void ShowOptions();
    // The options as set in the rows shown, as convert's command line would give them;
    // nothing, with the reason in convert's words, when the reader would refuse one.
    std::optional<TFormatOptions> Options(QString& problem) const;
    // The cells the options cut from a sheet; none but in grid mode.
    std::optional<TSheetGrid> Grid() const;
    void ShowRead();
    void ShowPreview();
    struct TReadJob;
    void StartRead();
    void CancelRead();
    void ReadLanded(const std::shared_ptr<TReadJob>& job);

    QFormLayout* Options_ = nullptr;
    std::vector<TOptionRow> Rows_;
    QScrollArea* PreviewArea_ = nullptr;
    const TFontFormat* Format_ = nullptr;
    std::optional<TFontRead> Read_;
    TRasterCanvas PreviewCanvas_;
    std::function<void(TImportedFont)> Imported_;
    bool Refreshing_ = false;
    // The read waiting for its delay, and the one on its way.
    QTimer ReadTimer_;
    QString PendingFile_;
    std::optional<TFormatOptions> PendingOptions_;
    std::optional<TSheetGrid> PendingGrid_;  // the cells those options cut; none in box mode
    std::shared_ptr<TReadJob> Job_;
    bool ImportWhenRead_ = false;
    int ReadsStarted_ = 0;
};

}  // namespace bmf
