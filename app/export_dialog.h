// The window's Export font… dialog: the font as a save would write it, into any format the
// table of formats writes (font_format.h). The formats, the options of each (with the
// command line's --names in their tooltips) and the values passed to the writer all come
// from the writing rows, as Import… is driven by the reading rows; the writer runs again on
// every change, and the dialog shows what it would print (a TrueType font's crisp sizes) and
// its warnings, or why it refuses. Export writes the files through the safe replace, so the
// bytes are those `bmf-tool convert` writes from the saved font.
//
// The dialog is application-modal and answers through a callback, as the import dialog does.
// Tests set ExecuteHook, which stands in for the user: the dialog is never shown, and the
// hook sets its controls and presses Export or Cancel.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font_format.h"
#include "memory_guard.h"
#include "open_dialog.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bmf {

// The name the dialog proposes for a font whose file (or, for an import, whose source) is
// `fontFile` with the stem `stem`: STEM.ttf beside it, or in the home folder when that folder
// cannot be written (or there is no file). The extension is the .ttf row's while it writes,
// else the first writing row's.
QString ProposedExportName(const QString& fontFile, const QString& stem);

class TExportDialog final : public QDialog, public TOutOfMemoryReporter {
    Q_OBJECT

public:
    explicit TExportDialog(QWidget* owner = nullptr);

    // The status line says so; nothing is written until the writer runs again.
    void ShowOutOfMemory() override;

    // Stands in for the user when set: sees the dialog, not shown, with the writer run once,
    // may change its controls (each change runs it again) and returns whether Export is
    // pressed.
    std::function<bool(TExportDialog&)> ExecuteHook;

    // Shows the dialog for the font as a save would write it with `infoText`, proposing
    // `fileName`. `exported` runs with the sentence for the message line once the files are
    // written. `importedFrom`, the file an import read, is never written over, as a save never
    // writes it. The format list and the options keep their settings from one export to the next.
    void Execute(const TBmfFont& font, std::string_view infoText, const QString& fileName, const QString& importedFrom,
                 const std::function<void(QString)>& exported);

    // Export pressed: writes the files, unless the writer refuses; a file that cannot be
    // written is said in the dialog, which stays open.
    void accept() override;

    QComboBox* FormatBox = nullptr;  // the writing rows, in the table's order
    QLineEdit* FileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* Status = nullptr;  // what the writer prints, its warnings, or the refusal
    QPushButton* ExportButton = nullptr;
    TSaveDialog SaveDialog1;  // Browse…

    // The row chosen, the option fields shown for it ("--opaque", ...), and the field of an
    // option (a QCheckBox for a switch, else a QLineEdit; empty for the writer's default).
    const TFontFormat* Format() const;
    std::vector<std::string> ShownOptions() const;
    QWidget* OptionField(std::string_view name) const;
    // Puts `value` in the field of option `name` (a text field) unless the user has typed
    // something else there since the last suggestion: the glyph window's baseline as the
    // --otf-baseline an export starts with.
    void SuggestOption(std::string_view name, const QString& value);
    // The last run of the writer: nothing while the options are refused.
    const std::optional<TFontWrite>& Written() const { return Written_; }
    bool CanExport() const;

    // Runs the writer with the options and the name as set and shows what it said.
    void Refresh();

private:
    struct TOptionRow {
        const TFormatOption* Option;
        QWidget* Field;
        QLabel* Label;
        QString Suggested = {};  // what SuggestOption put there last
    };

    void CreateControls();
    void FormatChosen();
    void FileNameEdited();
    void BrowseClick();
    bool Shows(const TFormatOption& option) const;
    std::optional<TFormatOptions> Options(QString& problem) const;
    // The output name's refusal by the row (CheckOutput), or nothing.
    std::optional<QString> OutputProblem() const;
    void ShowOutcome();

    QFormLayout* Options_ = nullptr;
    std::vector<const TFontFormat*> Formats_;
    std::vector<TOptionRow> Rows_;
    std::optional<TFontSource> Source_;
    QString SourceProblem_;
    std::optional<TFontWrite> Written_;
    QString Problem_;  // why the writer did not run: the font or an option
    std::function<void(QString)> Exported_;
    QString ImportedFrom_;
    bool Refreshing_ = false;
};

}  // namespace bmf
