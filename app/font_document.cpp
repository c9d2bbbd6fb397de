#include "font_document.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "bmf/bmf_writer.h"
#include "feedback.h"

namespace bmf {

// One step of the undo history: an edit value as the history keeps it (StoreEdit), applied
// through the document. The edit was applied when it was pushed, so the push's own redo()
// does nothing; until the push is over the step also holds the edit whole, which a step
// below it may join (the stack offers only a step of the same id that follows at once).
class TEditCommand final : public QUndoCommand {
public:
    TEditCommand(TFontDocument& document, TFontEdit edit, const QString& text, int mergeId)
        : QUndoCommand(text),
          Document_(document),
          Stored_(StoreEdit(edit)),
          Fresh_(std::move(edit)),
          MergeId_(mergeId) {
        Bytes_ = StoredEditBytes(Stored_);
    }
    // A step kept again as it was, when the history is rebuilt without its oldest steps.
    TEditCommand(TFontDocument& document, TStoredEdit stored, const QString& text, int mergeId)
        : QUndoCommand(text), Document_(document), Stored_(std::move(stored)), MergeId_(mergeId) {
        Bytes_ = StoredEditBytes(Stored_);
    }

    int id() const override { return MergeId_; }
    // Joins when it has the same name and edits the same thing. Joined back to where it
    // started (a value stepped up and down again), the step goes.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TEditCommand*>(other);
        if (next->text() != text() || !next->Fresh_ || !MergeStoredEdit(Stored_, *next->Fresh_)) return false;
        Bytes_ = StoredEditBytes(Stored_);
        setObsolete(IsStoredNoChange(Stored_));
        return true;
    }

    void redo() override {
        if (Pushing_) {
            Pushing_ = false;
            return;
        }
        Document_.Revisit(Stored_, TEditDirection::Forward);
    }
    void undo() override { Document_.Revisit(Stored_, TEditDirection::Backward); }

    // The push is over: only the stored form stays.
    void Settle() { Fresh_.reset(); }
    std::size_t Bytes() const { return Bytes_ + (Fresh_ ? sizeof(TFontEdit) : 0); }
    TStoredEdit TakeStored() { return std::move(Stored_); }

private:
    TFontDocument& Document_;
    TStoredEdit Stored_;
    std::optional<TFontEdit> Fresh_;
    int MergeId_;
    std::size_t Bytes_ = 0;
    bool Pushing_ = true;
};

namespace {

// The first glyph an edit changes, or -1 for one that changes no glyph.
int FirstCode(const TStoredEdit& edit) {
    const auto* glyphs = std::get_if<TStoredGlyphsEdit>(&edit);
    return glyphs != nullptr && glyphs->Count > 0 ? glyphs->First : -1;
}

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// The glyphs an edit changes, ascending: the history keeps only those.
std::vector<std::uint8_t> ChangedCodes(const TStoredEdit& edit) {
    std::vector<std::uint8_t> codes;
    const auto* glyphs = std::get_if<TStoredGlyphsEdit>(&edit);
    if (glyphs == nullptr) return codes;
    for (const TStoredGlyphChange& change : glyphs->Changes) codes.push_back(change.Code);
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
    read.Identity = IdentifyFile(fileName);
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
    DropNoted_ = false;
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

void TFontDocument::Apply(const TFontEdit& edit, TEditDirection direction) {
    ApplyEdit(Font_, edit, direction);
    if (const auto* glyphs = std::get_if<TGlyphsEdit>(&edit)) {
        Announce(edit, glyphs->First, glyphs->After.size());
    } else {
        Announce(edit, 0, 0);
    }
}

void TFontDocument::Apply(const TStoredEdit& edit, TEditDirection direction) {
    ApplyStoredEdit(Font_, edit, direction);
    if (const auto* glyphs = std::get_if<TStoredGlyphsEdit>(&edit)) {
        Announce(TGlyphsEdit{}, glyphs->First, glyphs->Count);
    } else {
        Announce(RestoreEdit(edit, Font_), 0, 0);
    }
}

// What changed, for the views: glyphs `first` on, `count` of them, for a glyph edit. An
// info text edit can also end (or start) a difference from the typed text.
void TFontDocument::Announce(const TFontEdit& edit, int first, std::size_t count) {
    if (std::holds_alternative<TGlyphsEdit>(edit)) {
        const int end = std::min<int>(first + static_cast<int>(count), kCodeCount);
        for (int code = first; code < end; ++code) emit GlyphChanged(code);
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
    // The step pushed, or the one it joined, keeps only its stored form from now on.
    if (UndoStack_.count() > 0) {
        auto* top = dynamic_cast<TEditCommand*>(const_cast<QUndoCommand*>(UndoStack_.command(UndoStack_.count() - 1)));
        if (top != nullptr) top->Settle();
    }
    KeepWithinBudget();
    UpdateModified();
}

std::size_t TFontDocument::UndoBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < UndoStack_.count(); ++i) {
        if (const auto* step = dynamic_cast<const TEditCommand*>(UndoStack_.command(i))) bytes += step->Bytes();
    }
    return bytes;
}

void TFontDocument::SetUndoByteLimit(std::size_t bytes) {
    UndoByteLimit_ = bytes;
    KeepWithinBudget();
}

QString TFontDocument::DroppedStepsNote() const {
    return QStringLiteral("the oldest steps were dropped to stay within %1 MB").arg(UndoByteLimit_ / kMebibyte);
}

// QUndoStack drops old steps only by count, so past the budget the history is built again
// from its newest steps: each keeps its stored edit, the saved state keeps its place among
// them or, dropped, can no longer be reached by undo. The newest step always stays. This
// runs right after a push, when every step is done (the index at the top).
void TFontDocument::KeepWithinBudget() {
    const int count = UndoStack_.count();
    if (count == 0 || UndoStack_.index() != count) return;
    std::vector<std::size_t> sizes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto* step = dynamic_cast<const TEditCommand*>(UndoStack_.command(i));
        if (step == nullptr) return;  // a step of another kind cannot be built again
        sizes[static_cast<std::size_t>(i)] = step->Bytes();
    }
    const int dropped = static_cast<int>(StepsOverBudget(sizes, UndoByteLimit_));
    if (dropped == 0) return;
    struct TKept {
        TStoredEdit Edit;
        QString Text;
        int Id;
    };
    std::vector<TKept> kept;
    kept.reserve(static_cast<std::size_t>(count - dropped));
    for (int i = dropped; i < count; ++i) {
        auto* step = static_cast<TEditCommand*>(const_cast<QUndoCommand*>(UndoStack_.command(i)));
        kept.push_back({step->TakeStored(), step->text(), step->id()});
    }
    const int clean = UndoStack_.cleanIndex() - dropped;  // < 0: the saved state went
    Rebuilding_ = true;
    UndoStack_.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (clean == static_cast<int>(i)) UndoStack_.setClean();
        UndoStack_.push(new TEditCommand(*this, std::move(kept[i].Edit), kept[i].Text, kept[i].Id));
    }
    if (clean == static_cast<int>(kept.size())) {
        UndoStack_.setClean();
    } else if (clean < 0) {
        UndoStack_.resetClean();
    }
    Rebuilding_ = false;
    if (!DropNoted_) {
        DropNoted_ = true;
        emit OldestStepsDropped();
    }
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

void TFontDocument::Revisit(const TStoredEdit& edit, TEditDirection direction) {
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
    if (Rebuilding_) return;
    const bool modified = HoldsFont_ && (!ImportedFrom_.isEmpty() || !UndoStack_.isClean() ||
                                         (Live_ && !IsNoChange(*Live_)) || TypedInfoText_ != ShownText(Font_.InfoText));
    if (modified == Modified_) return;
    Modified_ = modified;
    emit ModifiedChanged(modified);
}

}  // namespace bmf
