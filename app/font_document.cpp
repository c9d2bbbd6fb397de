#include "font_document.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "bmf/bmf_writer.h"
#include "feedback.h"

namespace bmf {

// One step of the undo history: an edit value, applied through the document. The edit was
// applied when it was pushed, so the push's own redo() does nothing.
class TEditCommand final : public QUndoCommand {
public:
    TEditCommand(TFontDocument& document, TFontEdit edit, const QString& text, int mergeId)
        : QUndoCommand(text), Document_(document), Edit_(std::move(edit)), MergeId_(mergeId) {}

    int id() const override { return MergeId_; }
    // The stack offers only a step of the same id that follows this one at once; it joins
    // when it has the same name and edits the same thing. Joined back to where it started
    // (a value stepped up and down again), the step goes.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TEditCommand*>(other);
        if (next->text() != text() || !MergeEdits(Edit_, next->Edit_)) return false;
        setObsolete(IsNoChange(Edit_));
        return true;
    }

    void redo() override {
        if (Pushing_) {
            Pushing_ = false;
            return;
        }
        Document_.Revisit(Edit_, TEditDirection::Forward);
    }
    void undo() override { Document_.Revisit(Edit_, TEditDirection::Backward); }

private:
    TFontDocument& Document_;
    TFontEdit Edit_;
    int MergeId_;
    bool Pushing_ = true;
};

namespace {

// The first glyph an edit changes, or -1 for one that changes no glyph.
int FirstCode(const TFontEdit& edit) {
    const auto* glyphs = std::get_if<TGlyphsEdit>(&edit);
    return glyphs != nullptr && !glyphs->After.empty() ? glyphs->First : -1;
}

// The glyphs an edit changes, ascending.
std::vector<std::uint8_t> ChangedCodes(const TFontEdit& edit) {
    std::vector<std::uint8_t> codes;
    const auto* glyphs = std::get_if<TGlyphsEdit>(&edit);
    if (glyphs == nullptr) return codes;
    for (std::size_t n = 0; n < glyphs->After.size() && n < glyphs->Before.size(); ++n) {
        if (glyphs->Before[n] != glyphs->After[n]) codes.push_back(static_cast<std::uint8_t>(glyphs->First + n));
    }
    return codes;
}

}  // namespace

TFontDocument::TFontDocument(QObject* parent) : QObject(parent) {
    UndoStack_.setUndoLimit(kUndoLimit);
    connect(&UndoStack_, &QUndoStack::cleanChanged, this, [this] { UpdateModified(); });
}

// Into a fresh font: what the file does not set (palette entries beyond its palette) is
// black, so that what a font draws never depends on the font opened before it.
TFontOpenRead TFontDocument::Read(const QString& fileName) {
    TFontOpenRead read;
    read.FileName = fileName;
    read.Result = LoadFont(read.Font, FileNameFromQString(fileName), TFileKinds::RegularOnly);
    return read;
}

void TFontDocument::Open(TFontOpenRead read) {
    if (!read.Result.Opened) return;
    TDecodeReport& report = read.Result.Report;
    if (report.IsFont) {
        Replace(std::move(read.Font), read.FileName, DescribeProblems(report));
        return;
    }
    // As a load into this font would leave it, but with no palette count: there is no file
    // it came from.
    Font_.ClearGlyphs();
    Font_.InfoText = std::move(read.Font.InfoText);
    Font_.PaletteCount = 0;
    HoldsFont_ = false;
    Problems_.clear();
    DropLive();
    UndoStack_.clear();
    SetFileName({});
    emit FontReplaced();
    UpdateModified();
}

void TFontDocument::Replace(TBmfFont font, const QString& fileName, std::vector<std::string> problems) {
    TakeFont(std::move(font), fileName, std::move(problems), {});
}

void TFontDocument::Import(TBmfFont font, const QString& source) { TakeFont(std::move(font), {}, {}, source); }

void TFontDocument::TakeFont(TBmfFont font, const QString& fileName, std::vector<std::string> problems,
                             const QString& importedFrom) {
    Font_ = std::move(font);
    HoldsFont_ = true;
    // The text box shows the new info text next.
    TypedInfoText_ = ShownText(Font_.InfoText);
    Problems_ = std::move(problems);
    DropLive();
    UndoStack_.clear();
    SetFileName(fileName, importedFrom);
    emit FontReplaced();
    UpdateModified();
}

void TFontDocument::New(std::string infoText) {
    TBmfFont font = BlankFont();
    font.InfoText = std::move(infoText);
    Replace(std::move(font), {});
}

TBmfFont TFontDocument::BlankFont() {
    TBmfFont font;
    font.Palette[1] = {0xFF, 0xFF, 0xFF};
    font.PaletteCount = 1;
    font.ColorCount = 2;
    return font;
}

void TFontDocument::ClearGlyphs() {
    DropLive();
    Font_.ClearGlyphs();
    UndoStack_.clear();
    emit FontReplaced();
    UpdateModified();
}

// Names are carried as FileNameToQString gives them, so no byte is lost on the way.
QString TFontDocument::ImportedStem() const {
    const QString name = ImportedFrom_.mid(ImportedFrom_.lastIndexOf(QChar('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString TFontDocument::ShownName() const {
    if (!FileName_.isEmpty()) return ShownFileName(FileNameFromQString(FileName_));
    if (!ImportedFrom_.isEmpty())
        return ShownFileName(FileNameFromQString(ImportedStem())) + QStringLiteral(" (imported)");
    return QStringLiteral("untitled");
}

void TFontDocument::SetTypedInfoText(std::string bytes) {
    TypedInfoText_ = std::move(bytes);
    UpdateModified();
}

TDocumentSave TFontDocument::Save(std::string_view infoText) { return SaveAs(FileName_, infoText); }

TDocumentSave TFontDocument::SaveAs(const QString& fileName, std::string_view infoText) {
    CommitTyping();
    EndLive();
    TDocumentSave save;
    const std::vector<std::uint8_t> bytes = EncodeFont(Font_, infoText);
    save.Result = ReplaceFile(FileNameFromQString(fileName), bytes);
    if (!save.Result.Ok()) return save;
    save.Size = bytes.size();
    std::string saved(infoText.substr(0, kMaxInfoLength));
    const unsigned paletteCount = PaletteCountToWrite(Font_);
    const bool textChanged = saved != Font_.InfoText;
    const bool paletteChanged = paletteCount != Font_.PaletteCount;
    Font_.InfoText = std::move(saved);
    Font_.PaletteCount = paletteCount;
    Problems_.clear();
    UndoStack_.setClean();
    SetFileName(fileName);
    if (textChanged) emit InfoTextChanged();
    if (paletteChanged) emit PaletteChanged();
    UpdateModified();
    return save;
}

// An info text edit can also end (or start) a difference from the typed text.
void TFontDocument::Apply(const TFontEdit& edit, TEditDirection direction) {
    ApplyEdit(Font_, edit, direction);
    if (const auto* glyphs = std::get_if<TGlyphsEdit>(&edit)) {
        const int end = std::min<int>(glyphs->First + static_cast<int>(glyphs->After.size()), kCodeCount);
        for (int code = glyphs->First; code < end; ++code) emit GlyphChanged(code);
    } else if (std::holds_alternative<TPaletteEntryEdit>(edit) || std::holds_alternative<TPaletteEdit>(edit)) {
        emit PaletteChanged();
    } else if (std::holds_alternative<TInfoTextEdit>(edit)) {
        emit InfoTextChanged();
    } else if (std::holds_alternative<THeaderEdit>(edit)) {
        emit HeaderChanged();
    }
    UpdateModified();
}

bool TFontDocument::Push(TFontEdit edit, const QString& text, int mergeId) {
    EndLive();
    if (IsNoChange(edit)) return false;
    Apply(edit, TEditDirection::Forward);
    PushApplied(std::move(edit), text, mergeId);
    return true;
}

void TFontDocument::PushApplied(TFontEdit edit, const QString& text, int mergeId) {
    UndoStack_.push(new TEditCommand(*this, std::move(edit), text, mergeId));
    UpdateModified();
}

// Each part goes through Apply, so that the views hear of it at once; the step keeps the
// state before its first part and after its last. A part that changes something else
// ends the step before it and starts its own.
void TFontDocument::ApplyLive(TFontEdit edit, const QString& text) {
    if (Live_ && text != LiveText_) EndLive();
    Apply(edit, TEditDirection::Forward);
    if (!Live_ || !MergeEdits(*Live_, edit)) {
        EndLive();
        Live_ = std::move(edit);
        LiveText_ = text;
    }
    UpdateModified();
}

void TFontDocument::EndLive() {
    if (!Live_) return;
    TFontEdit edit = std::move(*Live_);
    Live_.reset();
    if (!IsNoChange(edit)) PushApplied(std::move(edit), LiveText_);
    UpdateModified();
    emit LiveEnded();
}

void TFontDocument::CancelLive() {
    if (!Live_) return;
    const TFontEdit edit = std::move(*Live_);
    Live_.reset();
    Apply(edit, TEditDirection::Backward);
    emit LiveEnded();
}

// The font is being replaced: what the step changed goes with it.
void TFontDocument::DropLive() {
    if (!Live_) return;
    Live_.reset();
    emit LiveEnded();
}

void TFontDocument::CommitTyping() { emit CommitRequested(); }

void TFontDocument::Undo() {
    CommitTyping();
    EndLive();
    UndoStack_.undo();
}

void TFontDocument::Redo() {
    CommitTyping();
    EndLive();
    UndoStack_.redo();
}

void TFontDocument::Revisit(const TFontEdit& edit, TEditDirection direction) {
    Apply(edit, direction);
    const int code = FirstCode(edit);
    if (code >= 0) emit GlyphRevisited(code);
    if (code >= 0) {
        const std::vector<std::uint8_t> codes = ChangedCodes(edit);
        if (codes.size() > 1) emit GlyphsRevisited(codes);
    }
}

void TFontDocument::SetFileName(const QString& fileName, const QString& importedFrom) {
    if (fileName == FileName_ && importedFrom == ImportedFrom_) return;
    FileName_ = fileName;
    ImportedFrom_ = importedFrom;
    emit FileNameChanged();
}

// The typed text counts only beside a font: before any font, the box's text is no change.
void TFontDocument::UpdateModified() {
    const bool modified = HoldsFont_ && (!ImportedFrom_.isEmpty() || !UndoStack_.isClean() ||
                                         (Live_ && !IsNoChange(*Live_)) || TypedInfoText_ != ShownText(Font_.InfoText));
    if (modified == Modified_) return;
    Modified_ = modified;
    emit ModifiedChanged(modified);
}

}  // namespace bmf
