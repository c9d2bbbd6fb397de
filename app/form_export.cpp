// The main window's part in exporting a font: the dialog, given the font as a save would
// write it (the text box's text as its info text) and a proposed name.
#include <QFileInfo>

#include "baseline_setting.h"
#include "bmf_zarn.h"
#include "export_dialog.h"

namespace bmf {

TExportDialog& TForm1::ExportDialog() {
    if (!ExportDialog_) ExportDialog_ = new TExportDialog(this);
    return *ExportDialog_;
}

// STEM.ttf beside the font's file, an import's beside the file it came from, a new font's
// as untitled.ttf; in the home folder when that folder cannot be written.
void TForm1::ExportFontItemClick() {
    Document.CommitTyping();
    // The baseline the glyph window shows, dragged or the default, is the export's.
    ExportDialog().SuggestOption("otf-baseline", QString::number(ChosenBaseline(Document.Font(), Document.FileName())));
    const QString& file = !Document.FileName().isEmpty() ? Document.FileName() : Document.ImportedFrom();
    QString stem = QFileInfo(file).fileName();
    if (const qsizetype dot = stem.lastIndexOf(QChar('.')); dot > 0) stem.truncate(dot);
    if (stem.isEmpty()) stem = QStringLiteral("untitled");
    ExportDialog().Execute(Document.Font(), InfoTextBytes(), ProposedExportName(file, stem), Document.ImportedFrom(),
                           [this](QString message) { ShowMessage(message); });
}

}  // namespace bmf
