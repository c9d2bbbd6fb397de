// The main window's part in importing: the dialog, and the font it hands over replacing the
// document as an open does.
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>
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

// The font's height in pixels, from the highest top of its glyphs to the lowest bottom; 0
// without pixels.
int FontHeight(const TBmfFont& font) {
    int top = 0;
    int bottom = 0;
    bool any = false;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.PixelCount() == 0) continue;
        const int glyphTop = glyph.OffsetY;
        const int glyphBottom = glyph.OffsetY + glyph.Height;
        top = any ? std::min(top, glyphTop) : glyphTop;
        bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
        any = true;
    }
    return bottom - top;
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
    TImportDialog& dialog = ImportDialog();
    dialog.SampleText = InfoTextBytes();
    dialog.Execute([this](TImportedFont imported) {
        auto taken = std::make_shared<TImportedFont>(std::move(imported));
        Files_.SettleChanges([this, taken] { ApplyImport(std::move(*taken)); });
    });
}

// The text box shows the import's info text, empty for a font that brings none (a sheet):
// the previous font's text is no part of the new one. The document has no file and no undo
// history: the title shows NAME (imported)* until the first save names a file, which its
// size helps to name: the outline font's size as rendered, else the font's height.
void TForm1::ApplyImport(TImportedFont imported) {
    TBmfFont& font = imported.Read.Font;
    const bool rendered = ImportDialog_ != nullptr && ImportDialog_->ShownOptions().contains(QStringLiteral("--size"));
    Files_.Imported(rendered ? ImportDialog_->Size->value() : FontHeight(font));
    const QString message = ImportFeedback(imported);
    const QString text = QString::fromStdU32String(DecodeText(ShownText(font.InfoText)));
    Document.Import(std::move(font), imported.FileName);
    Scale = static_cast<std::uint8_t>(ScrollBar1->value() & 0xFF);
    View_.Restart();
    Edit1->setText(text);
    Document.SetTypedInfoText(InfoTextBytes());
    ShowMessage(message);
    Activate();
}

}  // namespace bmf
