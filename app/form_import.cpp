// The main window's part in importing: the dialog, the font it hands over replacing the
// document as an open does, and the first save of an import, which asks for a name.
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>

#include "bmf/bmf_reader.h"
#include "bmf/code_page.h"
#include "bmf_zarn.h"
#include "feedback.h"
#include "import_dialog.h"

namespace bmf {
namespace {

// "Imported NAME (N glyphs)", and the reader's warnings after it.
QString ImportFeedback(const TImportedFont& imported) {
    const int glyphs = DefinedGlyphCount(imported.Read.Font);
    QString text = QStringLiteral("Imported %1 (%2 %3)")
                       .arg(ShownFileName(FileNameFromQString(imported.FileName)))
                       .arg(glyphs)
                       .arg(glyphs == 1 ? QStringLiteral("glyph") : QStringLiteral("glyphs"));
    for (const std::string& warning : imported.Read.Warnings) {
        text += QStringLiteral("; ") + QString::fromStdString(warning);
    }
    return text;
}

// Whether both names lead to one file, through links too.
bool SameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(FileNameFromQString(a).c_str(), &first) == 0 &&
           ::stat(FileNameFromQString(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

TImportDialog& TForm1::ImportDialog() {
    if (!ImportDialog_) {
        ImportDialog_ = new TImportDialog(this);
        ImportDialog_->OpenDialog1.InitialDir = OpenDialog1.InitialDir;
    }
    return *ImportDialog_;
}

// The question about unsaved changes comes once the font is made: a cancelled dialog asks
// nothing, and a Cancel in the question leaves the document as it was.
void TForm1::ImportItemClick() {
    Guarded([&] {
        TImportDialog& dialog = ImportDialog();
        dialog.SampleText = InfoTextBytes();
        dialog.Execute([this](TImportedFont imported) {
            Guarded([&] {
                auto taken = std::make_shared<TImportedFont>(std::move(imported));
                SettleChanges([this, taken] { ApplyImport(std::move(*taken)); });
            });
        });
    });
}

// The text box shows the import's info text; a font that brings none (a sheet) takes the
// box's text as its own, so that the window goes on drawing what the box says. The
// document has no file and no undo history: the title shows NAME (imported)* until the
// first save names a file.
void TForm1::ApplyImport(TImportedFont imported) {
    TBmfFont& font = imported.Read.Font;
    const bool ownText = !ShownText(font.InfoText).empty();
    if (!ownText) font.InfoText = InfoTextBytes().substr(0, kMaxInfoLength);
    const QString message = ImportFeedback(imported);
    const QString text = QString::fromStdU32String(DecodeText(ShownText(font.InfoText)));
    Document.Import(std::move(font), imported.FileName);
    Scale = static_cast<std::uint8_t>(ScrollBar1->value() & 0xFF);
    PenStart = {};
    Cut_ = {};
    if (ownText) Edit1->setText(text);
    Document.SetTypedInfoText(InfoTextBytes());
    ShowMessage(message);
    Activate();
}

// The dialog starts at the font's file; for an import it proposes STEM.bmf beside the
// imported file, for a new font "untitled.bmf" in the open dialog's folder. Cancelling it
// saves nothing and says nothing. The imported file itself is never written, even when named.
void TForm1::SaveDocumentAs(const std::function<void()>& saved) {
    const QString& source = Document.ImportedFrom();
    const QString folder = source.isEmpty() ? OpenDialog1.InitialDir : QFileInfo(source).path();
    const QString stem = source.isEmpty() ? QStringLiteral("untitled") : Document.ImportedStem();
    SaveDialog2.FileName =
        !Document.FileName().isEmpty() ? Document.FileName() : QDir(folder).filePath(stem + QStringLiteral(".bmf"));
    if (!SaveDialog2.Execute()) return;
    if (!source.isEmpty() && SameFile(SaveDialog2.FileName, source)) {
        RefuseSave(QStringLiteral("%1 is the file the font was imported from")
                       .arg(ShownFileName(FileNameFromQString(source))));
        return;
    }
    SaveDocument(SaveDialog2.FileName, saved);
}

}  // namespace bmf
