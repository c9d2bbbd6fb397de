// The document's file and the rules for writing it: a save goes only over the file the
// font came from, a font whose load found problems asks first, an import's first save
// asks for a name and never writes the imported file, a file that another program changed
// since the load or the last save is not overwritten without a question, and unsaved
// changes are asked about before they are lost. The window hands every save here; this
// talks to the user only through the window's dialogs and its hooks.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "file_identity.h"
#include "message_dialog.h"
#include "open_dialog.h"

namespace bmf {

class TFontDocument;

class TFileController {
public:
    // `saveDialog` names the file of Save as and of a first save.
    TFileController(TFontDocument& document, TMessageDialog& messages, TSaveDialog& saveDialog);

    // The window's side: the text box's bytes, the message line, a warning box (message
    // line and box, `more` below it in the box), and what follows a write of `target`.
    std::function<std::string()> InfoText;
    std::function<void(const QString&)> ShowMessage;
    std::function<void(const QString& title, const QString& message, const QString& more)> Warn;
    std::function<void(const QString& target, const std::string& infoText)> Written;
    // The folder a new font's first save proposes.
    QString DefaultFolder = QStringLiteral(".");

    // The file the user opened last (picked, dropped or named at start), whether or not a
    // font could be read from it: a save goes only where this and the font's file agree.
    void Opened(const QString& fileName) { LastOpened_ = fileName; }
    const QString& LastOpened() const { return LastOpened_; }
    // An import's size in pixels, which its first save's proposed name carries.
    void Imported(int size) { ImportedSize_ = size; }
    // The font's file was read in the state `identity` (taken before the read).
    void Loaded(const TFileIdentity& identity) { Identity_ = identity; }
    const TFileIdentity& Identity() const { return Identity_; }

    // The double click, Ctrl+S: over the font's file, or for a new font or an import into
    // one the save dialog names.
    void Save();
    // Ctrl+Shift+S: into a file the save dialog names.
    void SaveAs();
    // What the question about unsaved changes saves; `saved` runs once the file is written.
    void SaveCurrent(const std::function<void()>& saved);
    // Runs `proceed` at once while nothing is unsaved; otherwise asks whether to save the
    // changes first: Discard runs it, Save runs it once written, Cancel drops it.
    void SettleChanges(const std::function<void()>& proceed);
    // A save refused before anything is written: a warning with `reason`.
    void Refuse(const QString& reason);

private:
    void SaveDocumentAs(const std::function<void()>& saved);
    void SaveDocument(const QString& target, const std::function<void()>& saved);
    void WriteChecked(const QString& target, const std::string& infoText, const std::function<void()>& saved);
    bool Write(const QString& target, const std::string& infoText);
    QString ProposedName() const;

    TFontDocument& Document_;
    TMessageDialog& Messages_;
    TSaveDialog& SaveDialog_;
    QString LastOpened_;
    TFileIdentity Identity_;  // of the font's file, as loaded or last saved
    QString LastSaveFolder_;  // where the last save of this session went
    int ImportedSize_ = 0;
};

}  // namespace bmf
