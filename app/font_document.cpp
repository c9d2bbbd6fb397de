#include "font_document.h"

#include <utility>

#include "bmf/bmf_writer.h"
#include "feedback.h"

namespace bmf {

TFontDocument::TFontDocument(QObject* parent) : QObject(parent) {
    connect(&UndoStack_, &QUndoStack::cleanChanged, this, [this] { UpdateModified(); });
}

// Into a fresh font: what the file does not set (palette entries beyond its palette) is
// black, so that what a font draws never depends on the font opened before it.
TFontRead TFontDocument::Read(const QString& fileName) {
    TFontRead read;
    read.FileName = fileName;
    read.Result = LoadFont(read.Font, FileNameFromQString(fileName), TFileKinds::RegularOnly);
    return read;
}

void TFontDocument::Open(TFontRead read) {
    if (!read.Result.Opened) return;
    TDecodeReport& report = read.Result.Report;
    if (report.IsFont) {
        Replace(std::move(read.Font), read.FileName, report.PaletteCount, std::move(report.Text),
                DescribeProblems(report));
        return;
    }
    Font_.ClearGlyphs();
    HoldsFont_ = false;
    PaletteCount_ = 0;
    InfoText_.clear();
    Problems_.clear();
    UndoStack_.clear();
    SetFileName({});
    emit FontReplaced();
    UpdateModified();
}

void TFontDocument::Replace(TBmfFont font, const QString& fileName, unsigned paletteCount, std::string infoText,
                            std::vector<std::string> problems) {
    Font_ = std::move(font);
    HoldsFont_ = true;
    PaletteCount_ = paletteCount;
    InfoText_ = std::move(infoText);
    // The text box shows the new info text next.
    TypedInfoText_ = ShownText(InfoText_);
    Problems_ = std::move(problems);
    UndoStack_.clear();
    SetFileName(fileName);
    emit FontReplaced();
    UpdateModified();
}

void TFontDocument::ClearGlyphs() {
    Font_.ClearGlyphs();
    UndoStack_.clear();
    emit FontReplaced();
    UpdateModified();
}

void TFontDocument::SetTypedInfoText(std::string bytes) {
    TypedInfoText_ = std::move(bytes);
    UpdateModified();
}

TDocumentSave TFontDocument::Save(std::string_view infoText) {
    TDocumentSave save;
    const std::vector<std::uint8_t> bytes = EncodeFont(Font_, infoText);
    save.Result = ReplaceFile(FileNameFromQString(FileName_), bytes);
    if (!save.Result.Ok()) return save;
    save.Size = bytes.size();
    const std::string saved(infoText.substr(0, kMaxInfoLength));
    const unsigned paletteCount = PaletteCountToWrite(Font_);
    const bool textChanged = saved != InfoText_;
    const bool paletteChanged = paletteCount != PaletteCount_;
    InfoText_ = saved;
    PaletteCount_ = paletteCount;
    Problems_.clear();
    UndoStack_.setClean();
    if (textChanged) emit InfoTextChanged();
    if (paletteChanged) emit PaletteChanged();
    UpdateModified();
    return save;
}

void TFontDocument::Modify(const TFontChange& change, const std::function<void(TBmfFont&)>& write) {
    write(Font_);
    switch (change.Kind) {
        case TFontChange::TKind::Glyphs:
            for (int code = change.FirstCode; code <= change.LastCode; ++code) emit GlyphChanged(code);
            break;
        case TFontChange::TKind::Palette: emit PaletteChanged(); break;
        case TFontChange::TKind::InfoText: emit InfoTextChanged(); break;
        case TFontChange::TKind::Header: emit HeaderChanged(); break;
    }
}

void TFontDocument::SetFileName(const QString& fileName) {
    if (fileName == FileName_) return;
    FileName_ = fileName;
    emit FileNameChanged();
}

// The typed text counts only beside a font: before any font, the box's text is no change.
void TFontDocument::UpdateModified() {
    const bool modified = HoldsFont_ && (!UndoStack_.isClean() || TypedInfoText_ != ShownText(InfoText_));
    if (modified == Modified_) return;
    Modified_ = modified;
    emit ModifiedChanged(modified);
}

}  // namespace bmf
