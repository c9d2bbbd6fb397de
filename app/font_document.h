// The font the window shows, with the file it came from and its undo history. The window
// owns the one document; views read the font through it (const) and learn from its
// signals what changed. Nothing else writes the font.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"
#include "bmf/font_edit.h"
#include "bmf/safe_replace.h"
#include "bmf/stored_edit.h"
#include "file_identity.h"

namespace bmf {

// A font file read but not yet the document's. Opening reads first and replaces the
// document afterwards, so that a read that changes nothing (the file could not be read)
// asks nothing, and unsaved changes are asked about before they are lost.
struct TFontOpenRead {
    QString FileName;
    TLoadResult Result;  // Result.Opened false: there is nothing to take
    TBmfFont Font;       // the font, when Result.Report.IsFont
    // The file as it was just before the read: a change after it shows at the next save.
    TFileIdentity Identity;
};

// What a save wrote.
struct TDocumentSave {
    TReplaceResult Result;
    std::size_t Size = 0;  // the bytes written, when Result.Ok()
};

// How many steps the undo history keeps, and how many bytes they may hold; older ones go.
inline constexpr int kUndoLimit = 1000;
inline constexpr std::size_t kUndoByteLimit = std::size_t{256} << 20;

class TFontDocument final : public QObject {
    Q_OBJECT

public:
    explicit TFontDocument(QObject* parent = nullptr);

    const TBmfFont& Font() const { return Font_; }
    // Whether there is a font: false at first and after a file that held no font.
    bool HoldsFont() const { return HoldsFont_; }
    // The file the font was loaded from or last saved to; empty while there is no font, and
    // for an import until its first save. The font's InfoText and PaletteCount are what
    // that file holds.
    const QString& FileName() const { return FileName_; }
    // The file an import read (a sheet, an outline font, a .fnt), until a save gives the
    // font a file of its own; empty for any other font. Nothing ever writes it.
    const QString& ImportedFrom() const { return ImportedFrom_; }
    // That file's name without its folder and its last extension: "sheet" for
    // "art/sheet.png"; empty when the font was not imported.
    QString ImportedStem() const;
    // The name the windows' titles and questions give the font: its file's name, "STEM
    // (imported)" for an import not yet saved, "untitled" for a font without either.
    QString ShownName() const;
    // What a rewrite of the file would drop or fill in, as the load found it; empty once
    // the font has been saved.
    const std::vector<std::string>& Problems() const { return Problems_; }
    // Unsaved changes: edits since the load or the last save (the undo stack is not
    // clean), a typed info text that differs from the file's, or an import not yet saved.
    bool IsModified() const { return Modified_; }
    const QUndoStack& UndoStack() const { return UndoStack_; }
    // The bytes the undo history's steps hold, and the most they may: past it the oldest
    // steps go (the newest always stays), and OldestStepsDropped says so once a font.
    std::size_t UndoBytes() const;
    std::size_t UndoByteLimit() const { return UndoByteLimit_; }
    void SetUndoByteLimit(std::size_t bytes);
    // What the status line says then: "the oldest steps were dropped to stay within 256 MB".
    QString DroppedStepsNote() const;
    QUndoStack& UndoStack() { return UndoStack_; }

    // Reads `fileName` as a font; the document is not touched. The name is used whole.
    static TFontOpenRead Read(const QString& fileName);
    // Takes what Read found: a font, with the file as the document's; or a file that held
    // no font, which empties the glyph table and leaves the header and the palette as they
    // were. A read that did not open its file changes nothing. The undo history goes.
    void Open(TFontOpenRead read);
    // Replaces the whole font, as an import or a new font does: `fileName` is where it came
    // from (empty for none), `problems` what a rewrite would change. The undo history goes.
    void Replace(TBmfFont font, const QString& fileName, std::vector<std::string> problems = {});
    // Replaces the whole font with one an import made from `source`: there is no file yet,
    // and the document counts as modified until a save names one. The undo history goes.
    void Import(TBmfFont font, const QString& source);
    // A new font, as Ctrl+N starts one: no glyphs, palette entry 1 white, ColorCount 2, and
    // `infoText` (the text box's) as its info text; it has no file until a save names one.
    void New(std::string infoText);
    // The font Ctrl+N starts, with an empty info text.
    static TBmfFont BlankFont();
    // Releases every glyph buffer, as the window does when it closes; the undo history goes.
    void ClearGlyphs();

    // The info text as typed, not yet part of the font (the text box's bytes); while it
    // differs from the font's InfoText the document counts as modified.
    void SetTypedInfoText(std::string bytes);
    // Writes the font with `infoText` over FileName() through the safe replace. On success
    // the font's InfoText is this text (cut to 255 bytes) and its PaletteCount the one
    // written, the load's problems are gone and the undo stack is clean; on failure nothing
    // changes. A live step is pushed first.
    TDocumentSave Save(std::string_view infoText);
    // The same into `fileName`, which on success becomes the document's file (and the font
    // no longer counts as imported).
    TDocumentSave SaveAs(const QString& fileName, std::string_view infoText);

    // The one place where an edit changes the font: applies it forward or backward
    // (ApplyEdit) and signals what it touched. The undo commands call it from redo() and
    // undo(); on its own it leaves the undo stack alone.
    void Apply(const TFontEdit& edit, TEditDirection direction);

    // An edit the user made, applied at once and pushed onto the undo history as one step
    // named `text` ("paint in 'A'"), which the Edit menu shows. An edit that changes nothing
    // is not pushed; returns whether it was. Steps of the same `mergeId` (not -1) and the
    // same name, pushed one right after another, join into one when they edit the same thing
    // (MergeEdits): the successive values of one metric of one glyph.
    bool Push(TFontEdit edit, const QString& text, int mergeId = -1);

    // A step that grows while the user drags (a stroke): each ApplyLive applies `edit` at
    // once and joins it to the step (MergeEdits); EndLive pushes the whole step as Push
    // does, CancelLive puts the font back as it was before the first ApplyLive. Anything
    // else that changes the document (a push, undo, redo, a save, another font) ends a live
    // step first: pushed, or dropped with the history. LiveEnded tells the one who started it.
    void ApplyLive(TFontEdit edit, const QString& text);
    void EndLive();
    void CancelLive();
    bool IsLive() const { return Live_.has_value(); }

    // A value the user is typing but has not finished (a metrics box without Enter) becomes
    // a step now: every save, export, question about unsaved changes, undo and redo asks
    // first, so that what was typed is in the file or in the history. Emits CommitRequested,
    // which the views answer by pushing what they hold.
    void CommitTyping();

    // Undo and redo of the history, typing committed and a live step ended first; each then
    // emits GlyphRevisited.
    void Undo();
    void Redo();

signals:
    void GlyphChanged(int code);
    // Palette entries, the palette count, or the whole palette with the pixels renumbered
    // and ColorCount (a TPaletteEdit, which sends no GlyphChanged).
    void PaletteChanged();
    void InfoTextChanged();  // the font's InfoText (an edit, a save)
    void HeaderChanged();    // a header byte: ExtraAdvance, ColorCount or one kept as it is
    // The whole font is another: a load, an import, a new font, the glyphs released.
    void FontReplaced();
    void FileNameChanged();  // FileName() or ImportedFrom()
    void ModifiedChanged(bool modified);
    // Undo or redo changed the glyph of `code` (the first, for several): the views select it.
    void GlyphRevisited(int code);
    // After GlyphRevisited, when the step changed several glyphs: the codes it changed, so
    // that the views select them again.
    void GlyphsRevisited(const std::vector<std::uint8_t>& codes);
    // The live step was pushed, cancelled or dropped.
    void LiveEnded();
    // The history went past its byte budget and lost its oldest steps; once a font.
    void OldestStepsDropped();
    // CommitTyping: push the value being typed.
    void CommitRequested();

private:
    friend class TEditCommand;
    void TakeFont(TBmfFont font, const QString& fileName, std::vector<std::string> problems,
                  const QString& importedFrom);
    void Apply(const TStoredEdit& edit, TEditDirection direction);
    void Announce(const TFontEdit& edit, int first, std::size_t count);
    void Revisit(const TStoredEdit& edit, TEditDirection direction);
    void KeepWithinBudget();
    void PushApplied(TFontEdit edit, const QString& text, int mergeId = -1);
    void DropLive();
    void SetFileName(const QString& fileName, const QString& importedFrom = {});
    void UpdateModified();

    TBmfFont Font_;
    bool HoldsFont_ = false;
    QString FileName_;
    QString ImportedFrom_;
    std::string TypedInfoText_;
    std::vector<std::string> Problems_;
    QUndoStack UndoStack_;
    std::optional<TFontEdit> Live_;
    QString LiveText_;
    bool Modified_ = false;
    std::size_t UndoByteLimit_ = kUndoByteLimit;
    bool Rebuilding_ = false;  // the history is being built again: no modified state yet
    bool DropNoted_ = false;
};

}  // namespace bmf
