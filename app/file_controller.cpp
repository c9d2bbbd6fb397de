#include "file_controller.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "bmf/bmf_reader.h"
#include "feedback.h"
#include "font_document.h"

namespace bmf {
namespace {

using TAnswer = TMessageDialog::TAnswer;
using TKind = TMessageDialog::TKind;

// Whether both names lead to one file, through links too.
bool SameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(FileNameFromQString(a).c_str(), &first) == 0 &&
           ::stat(FileNameFromQString(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool SamePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

TFileController::TFileController(TFontDocument& document, TMessageDialog& messages, TSaveDialog& saveDialog)
    : Document_(document), Messages_(messages), SaveDialog_(saveDialog) {}

void TFileController::Refuse(const QString& reason) {
    Warn(QStringLiteral("Not saved"), QStringLiteral("Not saved: ") + reason, {});
}

// Saves only over the file the current font came from: after a pick that could not be
// opened the last file opened is one this font was never read from, and writing it would
// destroy that file's contents.
void TFileController::Save() {
    Document_.CommitTyping();  // a value typed in a metrics box is part of what is saved
    if (!Document_.HoldsFont()) {
        Refuse(QStringLiteral("no font is loaded"));
        return;
    }
    if (Document_.FileName().isEmpty()) {
        SaveDocumentAs({});
        return;
    }
    if (LastOpened_ != Document_.FileName()) {
        Refuse(QStringLiteral("the last file opened, %1, is not the file the font was loaded from, %2")
                   .arg(ShownPath(FileNameFromQString(LastOpened_)),
                        ShownPath(FileNameFromQString(Document_.FileName()))));
        return;
    }
    SaveDocument(Document_.FileName(), {});
}

void TFileController::SaveAs() {
    Document_.CommitTyping();
    if (!Document_.HoldsFont()) {
        Refuse(QStringLiteral("no font is loaded"));
        return;
    }
    SaveDocumentAs({});
}

// Into the font's file, or for a new font or an import into the one the dialog names.
void TFileController::SaveCurrent(const std::function<void()>& saved) {
    if (Document_.FileName().isEmpty()) {
        SaveDocumentAs(saved);
    } else {
        SaveDocument(Document_.FileName(), saved);
    }
}

// What opening, importing, a new font and closing go through. Cancel (or a save refused,
// failed or declined) drops `proceed`, so that the font stays as it was.
void TFileController::SettleChanges(const std::function<void()>& proceed) {
    Document_.CommitTyping();
    if (!Document_.IsModified()) {
        proceed();
        return;
    }
    Messages_.Kind = TKind::SaveChanges;
    Messages_.Title = QStringLiteral("Unsaved changes");
    Messages_.Text = QStringLiteral("Save the changes to %1?").arg(Document_.ShownName());
    Messages_.Execute([this, proceed](TAnswer answer) {
        if (answer == TAnswer::Discard) proceed();
        if (answer == TAnswer::Save) SaveCurrent(proceed);
    });
}

// The dialog starts at the font's file. For an import it proposes STEM-SIZE.bmf in the
// folder of this session's last save, else beside the imported file, or in the home folder
// when that folder cannot be written; for a new font "untitled.bmf" in the default folder.
QString TFileController::ProposedName() const {
    if (!Document_.FileName().isEmpty()) return Document_.FileName();
    const QString& source = Document_.ImportedFrom();
    if (source.isEmpty()) return QDir(DefaultFolder).filePath(QStringLiteral("untitled.bmf"));
    QString folder = LastSaveFolder_;
    if (folder.isEmpty()) {
        folder = QFileInfo(source).path();
        if (::access(FileNameFromQString(folder).c_str(), W_OK) != 0) folder = QDir::homePath();
    }
    const QString stem = Document_.ImportedStem();
    const QString name =
        ImportedSize_ > 0 ? QStringLiteral("%1-%2.bmf").arg(stem).arg(ImportedSize_) : stem + QStringLiteral(".bmf");
    return QDir(folder).filePath(name);
}

// Cancelling the dialog saves nothing and says nothing. The imported file itself is never
// written, even when named.
void TFileController::SaveDocumentAs(const std::function<void()>& saved) {
    const QString source = Document_.ImportedFrom();
    SaveDialog_.FileName = ProposedName();
    if (!SaveDialog_.Execute()) return;
    if (!source.isEmpty() && SameFile(SaveDialog_.FileName, source)) {
        Refuse(QStringLiteral("%1 is the file the font was imported from")
                   .arg(ShownFileName(FileNameFromQString(source))));
        return;
    }
    SaveDocument(SaveDialog_.FileName, saved);
}

// A font whose load found problems is written as it was read, which drops or fills in
// what the problems name, so the user is asked first.
void TFileController::SaveDocument(const QString& target, const std::function<void()>& saved) {
    const QString fileName = Document_.FileName();
    const std::string infoText = InfoText();
    if (Document_.Problems().empty()) {
        WriteChecked(target, infoText, saved);
        return;
    }
    const QString shown = ShownFileName(FileNameFromQString(fileName));
    QString text = QStringLiteral(
                       "%1 had problems when it was loaded. Saving writes the font as it was read, "
                       "which drops or fills in what these describe:\n")
                       .arg(shown);
    for (const std::string& problem : Document_.Problems()) {
        text += QStringLiteral("\n\u2022 ") + QString::fromStdString(problem);
    }
    text += QStringLiteral("\n\nSave anyway?");
    Messages_.Kind = TKind::Confirm;
    Messages_.Title = QStringLiteral("Save a damaged font?");
    Messages_.Text = text;
    Messages_.Execute([this, target, fileName, infoText, saved](TAnswer answer) {
        if (answer != TAnswer::Save) {
            ShowMessage(QStringLiteral("Not saved: %1 is unchanged").arg(ShownFileName(FileNameFromQString(target))));
        } else if (fileName != Document_.FileName()) {
            Refuse(QStringLiteral("another file was opened meanwhile"));
        } else {
            WriteChecked(target, infoText, saved);
        }
    });
}

// The font's own file is written only in the state it was read or last saved in: one that
// another program (or another window) has changed since is overwritten only when the user
// says so. A file that has gone meanwhile loses nothing and is written again.
void TFileController::WriteChecked(const QString& target, const std::string& infoText,
                                   const std::function<void()>& saved) {
    const QString fileName = Document_.FileName();
    const TFileIdentity now = IdentifyFile(target);
    const bool ownFile =
        !fileName.isEmpty() && Identity_.Exists &&
        (SamePath(target, fileName) || (now.Exists && now.Device == Identity_.Device && now.Inode == Identity_.Inode));
    if (!ownFile || !now.Exists || now == Identity_) {
        if (Write(target, infoText) && saved) saved();
        return;
    }
    const QString shown = ShownFileName(FileNameFromQString(target));
    Messages_.Kind = TKind::Overwrite;
    Messages_.Title = QStringLiteral("File changed on disk");
    Messages_.Text = QStringLiteral("%1 was changed by another program since it was opened. Overwrite it?").arg(shown);
    Messages_.Execute([this, target, fileName, infoText, saved, shown](TAnswer answer) {
        if (fileName != Document_.FileName()) {
            Refuse(QStringLiteral("another file was opened meanwhile"));
        } else if (answer == TAnswer::Overwrite) {
            if (Write(target, infoText) && saved) saved();
        } else if (answer == TAnswer::SaveAs) {
            SaveDocumentAs(saved);
        } else {
            ShowMessage(QStringLiteral("Not saved: %1 is unchanged").arg(shown));
        }
    });
}

// A save that succeeds makes `target` the font's file, whose identity is now what was
// written, and the last file opened, so that the next save goes there too.
bool TFileController::Write(const QString& target, const std::string& infoText) {
    const std::string name = FileNameFromQString(target);
    const TDocumentSave save = Document_.SaveAs(target, infoText);
    if (!save.Result.Ok()) {
        Warn(QStringLiteral("Not saved"),
             ShownFileName(name) + QStringLiteral(": not saved: ") + QString::fromStdString(save.Result.Message()),
             QStringLiteral("The file is unchanged."));
        return false;
    }
    Identity_ = IdentifyFile(target);
    LastOpened_ = target;
    LastSaveFolder_ = QFileInfo(target).path();
    ShowMessage(SaveFeedback(name, save.Size, save.Result, infoText.size() > kMaxInfoLength));
    if (Written) Written(target, infoText);
    return true;
}

}  // namespace bmf
