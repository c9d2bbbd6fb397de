/*
 * Takes a font from the editor to files on disk in a chosen format. Execute encodes the font,
 * reads it back as a source and keeps that in Source_; the controls then lead to Refresh, which
 * leaves its result in Written_ or the reason against it in Problem_, and ShowOutcome turns these
 * into the status text and the state of the Export button. The tables of formats and options
 * decide which controls exist, which are visible and how their values are checked. accept calls
 * Refresh once more before it writes, so that the files match the name and options of that moment.
 */
#include "export_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "bmf/bmf_writer.h"
#include "bmf/safe_replace.h"
#include "feedback.h"
#include "memory_guard.h"

namespace bmf {
namespace {

// The size goes along because a view need not end in a zero byte.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The row must list at least one extension, as front() on an empty list is undefined. The table
// holds them without the dot.
QString FirstExtension(const TFontFormat& format) { return QChar('.') + FromView(format.Extensions.front()); }

bool Takes(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The options that any writer takes, each once, in the order the command line lists them.
std::vector<const TFormatOption*> WriteOptions() {
    std::vector<const TFormatOption*> options;
    for (const TFormatOption& option : FormatOptions()) {
        // The formats are searched inside the loop over the options, so an option that two writers
        // share is still listed once.
        const bool written = std::any_of(FontFormats().begin(), FontFormats().end(), [&](const TFontFormat& format) {
            return format.CanWrite() && Takes(format.Writing.Options, option.Name);
        });
        if (written) options.push_back(&option);
    }
    return options;
}

// "pixel-size" as a caption: "Pixel size".
QString Caption(std::string_view name) {
    QString caption = FromView(name);
    caption.replace(QChar('-'), QChar(' '));
    // The test guards the index: an empty caption has no first character.
    if (!caption.isEmpty()) caption[0] = caption[0].toUpper();
    return caption;
}

// What a save of the font with `infoText` writes, read back as convert reads that file:
// the BMF row's reader and SourceForWrite, so that every writer gets what it gets there.
TSourceResult SourceOf(const TBmfFont& font, std::string_view infoText) {
    const std::vector<std::uint8_t> bytes = EncodeFont(font, infoText);
    // The name only looks up the row; the bytes to read come from memory.
    const TFontFormat* bmf = FormatOfFile("font.bmf");
    const TFormatOptions none;
    const TReadServices services;
    TFontRead read = bmf->Reading.Read({{}, bytes, none, services});
    // A failed read gives a result without a source. Execute keeps its message in SourceProblem_,
    // and Refresh shows that instead of running a writer.
    if (!read.Ok()) return {std::nullopt, read.Message()};
    return SourceForWrite(std::move(read));
}

// Keeps the final slash, so that FolderOf + NameOf gives the name back: "/tmp/a.ttf" splits into
// "/tmp/" and "a.ttf". A bare name has an empty folder.
QString FolderOf(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(QChar('/'));
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole name.
QString NameOf(const QString& fileName) { return fileName.mid(fileName.lastIndexOf(QChar('/')) + 1); }

// Whether both names lead to one file, through links too.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // A name that cannot be examined, such as a file not made yet, counts as different. The device
    // is compared as well because inode numbers are unique only within one file system.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

QString ProposedExportName(const QString& fontFile, const QString& stem) {
    const TFontFormat* trueType = FormatOfFile("font.ttf");
    QString extension;
    if (trueType != nullptr && trueType->CanWrite()) {
        extension = QStringLiteral(".ttf");
    } else {
        // When no row writes, the extension stays empty and the stem alone is proposed.
        for (const TFontFormat& format : FontFormats()) {
            if (!format.CanWrite()) continue;
            extension = FirstExtension(format);
            break;
        }
    }
    // The empty name is kept apart because QFileInfo would resolve it to the current directory.
    QString folder = fontFile.isEmpty() ? QString() : QFileInfo(fontFile).absolutePath();
    const std::string folderName = FileNameFromQString(folder);
    // Creating a file needs both write and search permission on its folder. A folder that does not
    // exist fails the test too and leads to the home folder.
    if (folder.isEmpty() || ::access(folderName.c_str(), W_OK | X_OK) != 0) folder = QDir::homePath();
    return QDir(folder).filePath(stem + extension);
}

TExportDialog::TExportDialog(QWidget* owner) : QDialog(owner), SaveDialog1(this) {
    setWindowTitle(QStringLiteral("Export the font"));
    setWindowModality(Qt::ApplicationModal);
    // A format has the same index in Formats_ as in FormatBox, which Format() and FileNameEdited
    // depend on. The list is therefore complete before CreateControls fills the box from it.
    for (const TFontFormat& format : FontFormats()) {
        if (format.CanWrite()) Formats_.push_back(&format);
    }
    CreateControls();
    resize(560, 360);
}

void TExportDialog::CreateControls() {
    // The widgets are made without a parent; they get one when their layouts are added to the
    // dialog's own layout, and are then deleted with the dialog.
    FormatBox = new QComboBox;
    FormatBox->setObjectName(QStringLiteral("format"));
    for (const TFontFormat* format : Formats_) {
        QString extensions;
        for (const std::string_view extension : format->Extensions) {
            // The separator depends on what is already there: extensions "a" and "b" become ".a,
            // .b".
            extensions += (extensions.isEmpty() ? QStringLiteral(".") : QStringLiteral(", .")) + FromView(extension);
        }
        FormatBox->addItem(FromView(format->Name) + QStringLiteral(" (") + extensions + QChar(')'));
        FormatBox->setItemData(FormatBox->count() - 1, FromView(format->Writing.Phrase), Qt::ToolTipRole);
    }
    FileEdit = new QLineEdit;
    FileEdit->setObjectName(QStringLiteral("file"));
    BrowseButton = new QPushButton(QStringLiteral("Browse\u2026"));
    BrowseButton->setAutoDefault(false);  // Enter exports, wherever the focus is
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BrowseButton);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format"), FormatBox);
    form->addRow(QStringLiteral("File"), fileRow);
    Options_ = new QFormLayout;
    // Each writer option once: a switch is a box to tick, a value a text whose emptiness
    // leaves the writer's default; the tooltip names it as the command line does.
    for (const TFormatOption* option : WriteOptions()) {
        const QString name = QStringLiteral("--") + FromView(option->Name);
        const QString tip = name + (option->ValueName.empty() ? QString() : QChar(' ') + FromView(option->ValueName)) +
                            QStringLiteral(": ") + FromView(option->Help);
        QWidget* field = nullptr;
        auto* caption = new QLabel(Caption(option->Name));
        if (option->ValueName.empty()) {
            auto* box = new QCheckBox;
            connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
            field = box;
        } else {
            auto* edit = new QLineEdit;
            edit->setPlaceholderText(QStringLiteral("the default"));
            connect(edit, &QLineEdit::textChanged, this, [this] { Refresh(); });
            field = edit;
        }
        field->setObjectName(FromView(option->Name));
        field->setToolTip(tip);
        caption->setToolTip(tip);
        Options_->addRow(caption, field);
        // Only option and field types are kept here: later code tells a switch from a value by
        // casting Field to QCheckBox or QLineEdit.
        Rows_.push_back({option, field, caption});
    }
    Status = new QLabel;
    Status->setObjectName(QStringLiteral("status"));
    // Messages can hold file names and the writer's text; as plain text a "<" in them is not taken
    // for markup.
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    ExportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TExportDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(Options_);
    layout->addWidget(Status, 1);
    layout->addWidget(buttons);
    ExportButton->setDefault(true);

    // Connected after the box is filled: the first addItem on an empty combo box changes its
    // current index, and FormatChosen would then run before FileEdit and Status exist.
    connect(FormatBox, &QComboBox::currentIndexChanged, this, [this] { FormatChosen(); });
    connect(FileEdit, &QLineEdit::textChanged, this, [this] { FileNameEdited(); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
}

void TExportDialog::ShowOutOfMemory() {
    // Dropped first, which frees the writer's output before the message needs memory, and makes
    // CanExport false until a Refresh succeeds.
    Written_.reset();
    Status->setText(QStringLiteral("Not enough memory to finish the last action"));
    ExportButton->setEnabled(false);
}

const TFontFormat* TExportDialog::Format() const {
    const int index = FormatBox->currentIndex();
    // The index is -1 when nothing is chosen. Both ends are checked before the cast, which would
    // turn -1 into a huge position.
    return index < 0 || index >= static_cast<int>(Formats_.size()) ? nullptr
                                                                   : Formats_[static_cast<std::size_t>(index)];
}

bool TExportDialog::Shows(const TFormatOption& option) const {
    const TFontFormat* format = Format();
    return format != nullptr && Takes(format->Writing.Options, option.Name);
}

std::vector<std::string> TExportDialog::ShownOptions() const {
    std::vector<std::string> names;
    for (const TOptionRow& row : Rows_) {
        if (Shows(*row.Option)) names.push_back("--" + std::string(row.Option->Name));
    }
    return names;
}

// Finds hidden fields too, whatever format is chosen; null means that no writer takes the option.
QWidget* TExportDialog::OptionField(std::string_view name) const {
    for (const TOptionRow& row : Rows_) {
        if (row.Option->Name == name) return row.Field;
    }
    return nullptr;
}

void TExportDialog::SuggestOption(std::string_view name, const QString& value) {
    for (TOptionRow& row : Rows_) {
        // A switch gives null here and is passed over.
        auto* edit = qobject_cast<QLineEdit*>(row.Field);
        if (row.Option->Name != name || edit == nullptr) continue;
        // Text equal to the last suggestion counts as untouched. After a suggestion of 12, a new
        // one of 14 replaces "12", but a typed "13" stays, while Suggested still moves on to 14. A
        // field the user emptied is filled again.
        if (edit->text().isEmpty() || edit->text() == row.Suggested) edit->setText(value);
        row.Suggested = value;
    }
}

bool TExportDialog::CanExport() const {
    // The name is checked again here because FileNameEdited can accept a new name without running
    // the writer, so a good Written_ says nothing about the present name.
    return Written_ && Written_->Ok() && !FileEdit->text().trimmed().isEmpty() && !OutputProblem();
}

// A format chosen from the list renames the file to its extension; a name typed with the
// extension of another writing row chooses that row.
void TExportDialog::FormatChosen() {
    const TFontFormat* format = Format();
    const QString name = FileEdit->text();
    // A name that already leads to the chosen row is left alone, so any of the row's extensions
    // may stay.
    if (format != nullptr && FormatOfFile(FileNameFromQString(name)) != format) {
        const QString file = NameOf(name);
        const qsizetype dot = file.lastIndexOf(QChar('.'));
        // Only a dot after the first character starts an extension: "font.bmf" has the stem
        // "font", while ".hidden" is kept whole. NameOf has removed the folder, so a dot in a
        // folder's name does not count.
        const QString stem = dot > 0 ? file.left(dot) : file;
        // Without the blocker setText would call FileNameEdited, although the Refresh below
        // already covers the new name.
        const QSignalBlocker blocker(FileEdit);
        FileEdit->setText(FolderOf(name) + stem + FirstExtension(*format));
    }
    Refresh();
}

// Typing a name runs the writer again only when it chooses another format, or when the
// last name was refused before the writer ran: compressing a large font takes seconds. The
// writer's output may name the file (a .fnt's page, a TrueType family), so Export runs it
// again with the name as it is then.
void TExportDialog::FileNameEdited() {
    const TFontFormat* named = FormatOfFile(FileNameFromQString(FileEdit->text()));
    const auto found = std::find(Formats_.begin(), Formats_.end(), named);
    // A name that leads to no writing row is not found and leaves the chosen format as it is.
    // Written_ and Problem_ both being empty is what Refresh leaves when OutputProblem stopped it,
    // so a corrected name has to start the writer.
    if ((found != Formats_.end() && *found != Format()) || (!Written_ && Problem_.isEmpty())) {
        if (found != Formats_.end()) {
            // Without the blocker the index change would run Refresh through FormatChosen, and the
            // call below would run the writer a second time.
            const QSignalBlocker blocker(FormatBox);
            FormatBox->setCurrentIndex(static_cast<int>(found - Formats_.begin()));
        }
        Refresh();
        return;
    }
    ShowOutcome();
}

void TExportDialog::BrowseClick() {
    SaveDialog1.FileName = FileEdit->text();
    // setText reports a changed name to FileNameEdited, so the extension picked in the file dialog
    // can also choose the format.
    if (SaveDialog1.Execute()) FileEdit->setText(SaveDialog1.FileName);
}

// The options as convert's command line would give them, each checked as it checks them.
std::optional<TFormatOptions> TExportDialog::Options(QString& problem) const {
    TFormatOptions options;
    for (const TOptionRow& row : Rows_) {
        // Values left in fields hidden for this format must not reach its writer.
        if (!Shows(*row.Option)) continue;
        std::optional<QString> value;
        if (const auto* box = qobject_cast<const QCheckBox*>(row.Field)) {
            // A ticked switch has an empty string as its value, which differs from no value at
            // all: the option is still checked and set below.
            if (box->isChecked()) value = QString();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(row.Field)) {
            if (!edit->text().trimmed().isEmpty()) value = edit->text().trimmed();
        }
        if (!value) continue;
        const std::string text = value->toStdString();
        if (row.Option->Check != nullptr) {
            if (const std::optional<std::string> refused = row.Option->Check(text)) {
                problem = QString::fromStdString(*refused);
                return std::nullopt;
            }
        }
        options.Set(std::string(row.Option->Name), text);
    }
    // A second pass, because the excluded option may come later in Rows_ and is known only once
    // all the values are set.
    for (const TOptionRow& row : Rows_) {
        if (!row.Option->Excludes.empty() && options.Has(row.Option->Name) && options.Has(row.Option->Excludes)) {
            problem = FromView(row.Option->ExcludesReason);
            return std::nullopt;
        }
    }
    return options;
}

void TExportDialog::Execute(const TBmfFont& font, std::string_view infoText, const QString& fileName,
                            const QString& importedFrom, const std::function<void(QString)>& exported) {
    // Kept in the dialog because open() below returns at once, and accept needs both when the user
    // presses Export later.
    Exported_ = exported;
    ImportedFrom_ = importedFrom;
    // Called from the main window's event: guarded here so that a failure lands on this
    // dialog's line.
    RunGuarded(
        [&] {
            TSourceResult source = SourceOf(font, infoText);
            Source_ = std::move(source.Source);
            SourceProblem_ = QString::fromStdString(source.Problem);
            FileEdit->setText(fileName);  // chooses the row its extension names, and runs the writer
            // Needed beside setText, which emits nothing when the name equals the previous
            // export's, and which may lead only to ShowOutcome. Without this call the result of
            // the earlier font would remain.
            Refresh();
        },
        [this] { ShowOutOfMemory(); });
    if (ExecuteHook) {
        RunGuarded(
            [this] {
                // The hook's answer plays the part of the Export button; false leaves everything
                // unwritten.
                if (ExecuteHook(*this)) accept();
            },
            [this] { ShowOutOfMemory(); });
        return;
    }
    FileEdit->setFocus();
    open();
}

void TExportDialog::Refresh() {
    // A call that arrives while a run is under way is dropped, so the writer is not started inside
    // itself.
    if (Refreshing_) return;
    Refreshing_ = true;
    // Guarded here so that the flag is cleared after a failure too.
    RunGuarded(
        [this] {
            // Hiding the row by its field takes the caption with it.
            for (const TOptionRow& row : Rows_) Options_->setRowVisible(row.Field, Shows(*row.Option));
            // Both are cleared first, so that a run ends with a problem, with a writer's result,
            // or with neither when the output name is refused.
            Written_.reset();
            Problem_.clear();
            const TFontFormat* format = Format();
            if (!Source_) {
                Problem_ = SourceProblem_;
            } else if (format == nullptr) {
                Problem_ = QStringLiteral("Choose a format");
            } else if (const std::optional<TFormatOptions> options = Options(Problem_)) {
                // The writer is given the name without its folder; accept adds the folder when it
                // writes.
                const std::string outputName = FileNameFromQString(NameOf(FileEdit->text()));
                if (!OutputProblem()) Written_ = format->Writing.Write({*Source_, outputName, *options});
            }
            ShowOutcome();
        },
        [this] { ShowOutOfMemory(); });
    Refreshing_ = false;
}

std::optional<QString> TExportDialog::OutputProblem() const {
    const TFontFormat* format = Format();
    if (format == nullptr || format->Writing.CheckOutput == nullptr) return std::nullopt;
    // Reads the name as it stands now, not as it was at the writer's last run. A row without
    // CheckOutput has no objection to any name.
    const auto refused = format->Writing.CheckOutput(FileNameFromQString(NameOf(FileEdit->text())));
    if (!refused) return std::nullopt;
    return QString::fromStdString(*refused);
}

// The refusal of the options or of the name, or what the last run of the writer said.
void TExportDialog::ShowOutcome() {
    // The order matters: a problem with the font or an option comes before one with the name, and
    // the writer's result is shown only when neither exists. With none of the three the old text
    // stays.
    if (!Problem_.isEmpty()) {
        Status->setText(Problem_);
    } else if (const std::optional<QString> refused = OutputProblem()) {
        Status->setText(*refused);
    } else if (Written_) {
        QString text;
        if (!Written_->Ok()) {
            text = QStringLiteral("Cannot export: ") + QString::fromStdString(Written_->Error->Reason);
        } else {
            text = QString::fromStdString(Written_->Printed).trimmed();
        }
        // Warnings are added after a refusal as well as after a success, each on its own line.
        for (const std::string& warning : Written_->Warnings) {
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Warning: ") +
                    QString::fromStdString(warning);
        }
        Status->setText(text);
    }
    ExportButton->setEnabled(CanExport());
}

// Each file the writer made, in its order, through the safe replace; the first that cannot
// be written ends it, as in convert.
void TExportDialog::accept() {
    Refresh();
    if (!CanExport()) return;
    const QString target = FileEdit->text().trimmed();
    // A file without a name is the main one and goes to the name in the box. One named by the
    // writer goes beside it: with the target "/tmp/a.fnt", a file "a_0.png" becomes
    // "/tmp/a_0.png".
    const auto pathOf = [&](const TWrittenFile& file) {
        return FileNameFromQString(file.Name.empty() ? target : FolderOf(target) + FileNameToQString(file.Name));
    };
    const std::string source = FileNameFromQString(ImportedFrom_);
    // All the paths are compared before the first write, so a clash in a later file leaves nothing
    // half exported.
    for (const TWrittenFile& file : Written_->Files) {
        if (source.empty() || !SameFile(pathOf(file), source)) continue;
        Status->setText(ShownFileName(pathOf(file)) +
                        QStringLiteral(": not exported: it is the file the font was imported from"));
        return;
    }
    std::size_t size = 0;
    for (const TWrittenFile& file : Written_->Files) {
        const std::string name = pathOf(file);
        const TReplaceResult result = ReplaceFile(name, file.Data());
        // Files written before the failing one stay on disk, and the dialog stays open with the
        // reason.
        if (!result.Ok()) {
            Status->setText(ShownFileName(name) + QStringLiteral(": not exported: ") +
                            QString::fromStdString(result.Message()));
            return;
        }
        // The message gives the size of the main file alone, not the sum of all.
        if (file.Name.empty()) size = file.Data().size();
    }
    QString message =
        QStringLiteral("Exported the font to %1 (%2 bytes)").arg(ShownFileName(FileNameFromQString(target))).arg(size);
    const QString printed = QString::fromStdString(Written_->Printed).trimmed();
    // The message is a single line, so printed lines "a" and "b" are added as "; a; b".
    if (!printed.isEmpty()) message += QStringLiteral("; ") + printed.split(QChar('\n')).join(QStringLiteral("; "));
    // The base class closes the dialog before the callback runs, so the message arrives when the
    // dialog is already gone.
    QDialog::accept();
    if (Exported_) Exported_(message);
}

}  // namespace bmf
