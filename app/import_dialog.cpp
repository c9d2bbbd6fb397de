/*
 * Builds the dialog that turns a font file into an imported font, with its reader's options and a
 * live preview. A change to the file name or an option runs Refresh(), which drops the earlier
 * read, fits the option rows to the file's format and starts a timer; StartRead() then reads on a
 * detached thread, and ReadLanded() takes the result back on the dialog's thread. Job_ names the
 * one read still wanted, so a late one is known by not matching it. The dialog and the reading
 * thread share just the job, whose mutex covers the dialog pointer and the results. accept() hands
 * over the font in Read_, or waits for the read on its way.
 */
#include "import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "bmf/image.h"
#include "bmf/sheet_reader.h"
#include "feedback.h"
#include "import_preview.h"
#include "memory_guard.h"

namespace bmf {
namespace {

// "Fonts to import (*.png ...);;PNG sheets (*.png);;...;;All files (*.*)", from the table.
QString ImportFilter() {
    // Holds the patterns of all formats together, for the first entry of the filter; kinds gets
    // one entry for each format. An extension png gives "*.png" and "*.png.gz" in both.
    QStringList patterns;
    QStringList kinds;
    for (const TFontFormat* format : ImportedFormats()) {
        // The patterns of this format alone. The loop that adds the .gz forms walks a copy of this
        // list, since appending to the list being walked would invalidate its iterators.
        QStringList own;
        for (const std::string_view extension : format->Extensions) {
            own << QStringLiteral("*.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
        }
        // Every input may come gzip-compressed, as systems ship PCF and console fonts.
        for (const QString& pattern : QStringList(own)) own << pattern + QStringLiteral(".gz");
        QString plural = QString::fromUtf8(format->Plural.data(), static_cast<qsizetype>(format->Plural.size()));
        // Needs a format whose Plural is not empty, as the first letter is changed in place.
        plural[0] = plural[0].toUpper();
        kinds << plural + QStringLiteral(" (") + own.join(' ') + QChar(')');
        patterns << own;
    }
    return QStringLiteral("Fonts to import (") + patterns.join(' ') + QStringLiteral(");;") + kinds.join(";;") +
           QStringLiteral(";;All files (*.*)");
}

// "Choose a file: .txt (the text form), ... or .ttf/.otf/.ttc (an outline font).", from the table.
QString ChooseAFile() {
    const std::vector<const TFontFormat*> formats = ImportedFormats();
    QString text = QStringLiteral("Choose a file: ");
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // No separator comes before the first phrase and " or " comes before the last: three
        // phrases A, B and C read "A, B or C", and a single one stands alone.
        if (i > 0) text += i + 1 == formats.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        const std::string_view phrase = formats[i]->Reading.Phrase;
        text += QString::fromUtf8(phrase.data(), static_cast<qsizetype>(phrase.size()));
    }
    return text + QChar('.');
}

// The length is passed along because a string_view need not end in a zero byte.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The range is set before the value: a new QSpinBox runs from 0 to 99 and setValue() clamps to the
// range in force. The box has no parent yet; the layout it is put into gives it one.
QSpinBox* SpinBox(int least, int most, int value) {
    auto* box = new QSpinBox;
    box->setRange(least, most);
    box->setValue(value);
    return box;
}

// Two spin boxes side by side, as "W x H" or "X, Y"; their value is typed with `joint`
// between them ("8x8", "0,0").
QWidget* Pair(QSpinBox* first, const QString& between, QSpinBox* second, char joint) {
    auto* pair = new QWidget;
    // FieldValue() reads this property back to join the two numbers, so the character must be the
    // one the option's value is written with.
    pair->setProperty("joint", QString(QChar(joint)));
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(new QLabel(between));
    layout->addWidget(second);
    layout->addStretch();
    return pair;
}

// One takes the singular and other counts, 0 included, the plural: "1 glyph", "0 glyphs".
QString Plural(int count, const QString& one, const QString& more) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : more);
}

const QString kReading = QStringLiteral("reading\u2026");

}  // namespace

// One read on its thread. The thread owns a share of it and may outlive the dialog: the
// dialog, on its way out, clears Dialog under the lock, and a read that lands later tells
// no one. A read the dialog no longer waits for (a newer change came) lands unseen.
struct TImportDialog::TReadJob {
    // StartRead() fills this and the fields down to Grid before the thread starts, so the thread
    // reads them without the lock.
    std::string FileName;
    TFormatOptions Options;
    std::function<void(const QString&)> Hook;
    // Travels with the job so that the cells drawn over the sheet are those of the options it was
    // read with.
    std::optional<TSheetGrid> Grid;
    std::mutex Mutex;
    // Signalled when Finished turns true; WaitForRead() sleeps on it.
    std::condition_variable Landed;
    TImportDialog* Dialog = nullptr;  // under Mutex
    bool Finished = false;            // under Mutex
    // Still empty once Finished is true when the thread ran out of memory; a file that could not
    // be read gives a result that holds an error instead.
    std::optional<TFontRead> Result;  // under Mutex until Finished
    QImage Sheet;                     // under Mutex until Finished: the sheet's picture, if any
};

// The timer is set up and the controls are made before Refresh(), which uses both. With no file
// named yet, that first call shows the hint to choose one and starts no read.
TImportDialog::TImportDialog(QWidget* owner) : QDialog(owner), OpenDialog1(this) {
    setWindowTitle(QStringLiteral("Import a font"));
    OpenDialog1.InitialDir = QStringLiteral(".");
    OpenDialog1.Filter = ImportFilter();
    ReadTimer_.setSingleShot(true);
    ReadTimer_.setInterval(kReadDelay);
    // The timer's event is the timer's, which belongs to no window: guarded here so that a
    // failure lands on this dialog's line.
    connect(&ReadTimer_, &QTimer::timeout, this,
            [this] { RunGuarded([this] { StartRead(); }, [this] { ShowOutOfMemory(); }); });
    CreateControls();
    resize(780, 520);
    Refresh();
}

// Takes this dialog's address out of the running job under its lock, so that a thread that
// finishes later has no destroyed dialog to call.
TImportDialog::~TImportDialog() { CancelRead(); }

// Adds one option as a form row and records it in Rows_, from which ShowOptions() and Options()
// work. The name must begin with "--" and outlive the dialog, since Rows_ keeps the pointer; the
// calls here pass literals.
void TImportDialog::AddOption(const char* name, const char* value, const QString& label, QWidget* field,
                              const QString& help) {
    auto* caption = new QLabel(label);
    const QString option =
        *value != '\0' ? QLatin1String(name) + QChar(' ') + QLatin1String(value) : QLatin1String(name);
    const QString tip = option + QStringLiteral(": ") + help;
    caption->setToolTip(tip);
    field->setToolTip(tip);
    for (QWidget* part : field->findChildren<QWidget*>()) part->setToolTip(tip);
    // The object name is the option without its dashes: "--cell" gives "cell".
    field->setObjectName(QLatin1String(name).mid(2));
    Options_->addRow(caption, field);
    Rows_.push_back({name, field, caption});
}

// Makes the widgets, lays them out and connects them last. The option rows stand in the order of
// the AddOption() calls, which is also the order in which Options() collects their values.
void TImportDialog::CreateControls() {
    FileEdit = new QLineEdit;
    FileEdit->setObjectName(QStringLiteral("file"));
    BrowseButton = new QPushButton(QStringLiteral("Browse\u2026"));
    BrowseButton->setAutoDefault(false);  // Enter imports, wherever the focus is
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File")));
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BrowseButton);
    FormatLabel = new QLabel;

    GridButton = new QRadioButton(QStringLiteral("Grid of cells (--cell)"));
    GridButton->setToolTip(QStringLiteral("--cell WxH: cells of one size, read left to right and top to bottom"));
    DetectButton = new QRadioButton(QStringLiteral("Glyphs in boxes (--detect)"));
    DetectButton->setToolTip(QStringLiteral("--detect: each glyph is a rectangle of its own colour on the key colour"));
    GridButton->setChecked(true);
    // Both radio buttons become children of this widget. That makes them exclude each other, and
    // ShowOptions() reaches the row through GridButton's parent to hide it.
    auto* modes = new QWidget;
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(GridButton);
    modeRow->addWidget(DetectButton);
    modeRow->addStretch();

    auto* optionsBox = new QWidget;
    Options_ = new QFormLayout(optionsBox);
    Options_->addRow(modes);
    // Where a reader needs a value the command line has no default for: cells of 8 x 8 and
    // a size of 16 pixels.
    const TSheetOptions sheet;
    const TOutlineOptions outline;
    constexpr int side = kMaxDecodedSide;
    CellWidth = SpinBox(1, side, 8);
    CellHeight = SpinBox(1, side, 8);
    AddOption("--cell", "WxH", QStringLiteral("Cell"), Pair(CellWidth, QStringLiteral("\u00D7"), CellHeight, 'x'),
              QStringLiteral("each glyph's cell, in pixels"));
    MarginX = SpinBox(0, side, 0);
    MarginY = SpinBox(0, side, 0);
    AddOption("--margin", "X,Y", QStringLiteral("Margin"), Pair(MarginX, QStringLiteral(","), MarginY, ','),
              QStringLiteral("where the first cell starts (default 0,0)"));
    GutterX = SpinBox(0, side, 0);
    GutterY = SpinBox(0, side, 0);
    AddOption("--gutter", "X,Y", QStringLiteral("Gutter"), Pair(GutterX, QStringLiteral(","), GutterY, ','),
              QStringLiteral("the space between cells (default 0,0)"));
    // Starts with the default written out, so the code is passed on explicitly; clearing the field
    // leaves the option out and the reader's default applies.
    First = new QLineEdit(QString::number(sheet.First));
    First->setPlaceholderText(QString::number(sheet.First));
    AddOption("--first", "CODE", QStringLiteral("First code"), First,
              QStringLiteral("the first cell's or box's code, decimal or 0x (default 32); unused when codes are "
                             "given"));
    Codes = new QLineEdit;
    AddOption("--codes", "LIST", QStringLiteral("Codes"), Codes,
              QStringLiteral("the codes of the cells or boxes in order, of the outline font's glyphs (default "
                             "32-126) or of a bitmap font's (default: all it has): ranges and codes, decimal or 0x, "
                             "as 32-126,0xA0-0xFF"));
    Baseline = new QLineEdit;
    AddOption("--baseline", "ROW", QStringLiteral("Baseline row"), Baseline,
              QStringLiteral("the pen line's row in a cell or box (default: its height, the line below it)"));
    PenX = SpinBox(-side, side, 0);
    AddOption("--pen-x", "COLUMN", QStringLiteral("Pen column"), PenX,
              QStringLiteral("the pen's column in a cell (default 0)"));
    Fixed = new QCheckBox(QStringLiteral("The whole cell is the glyph"));
    AddOption("--fixed", "", QString(), Fixed, QStringLiteral("the whole cell is the glyph, empty cells too"));
    Key = new QLineEdit;
    Key->setPlaceholderText(QStringLiteral("the pixel at 0,0"));
    AddOption("--key", "RRGGBB", QStringLiteral("Key colour"), Key,
              QStringLiteral("the background colour (default: the pixel at 0,0)"));
    AlphaThreshold = new QLineEdit;
    AlphaThreshold->setPlaceholderText(QStringLiteral("only 0 and 255"));
    AddOption("--alpha-threshold", "N", QStringLiteral("Alpha threshold"), AlphaThreshold,
              QStringLiteral("1..255, alpha N and more is opaque, less is background (default: only 0 and 255 "
                             "are allowed)"));
    // 0 leaves --size out: a bitmap font of one strike needs none.
    Size = SpinBox(0, kMaxOutlineSize, 16);
    Size->setSuffix(QStringLiteral(" px"));
    // Shown in place of the number at the box's minimum, 0. FieldValue() takes a box that has such
    // a text and stands at its minimum as no value.
    Size->setSpecialValueText(QStringLiteral("the font's only strike"));
    AddOption("--size", "PX", QStringLiteral("Size"), Size,
              QStringLiteral("the pixel size to render, or a bitmap font's strike (needed when it has several)"));
    Levels = SpinBox(2, kMaxOutlineLevels, outline.Levels);
    AddOption("--levels", "N", QStringLiteral("Levels"), Levels,
              QStringLiteral("2 for FreeType's monochrome bitmaps (default), up to 16 grey levels"));
    Hinting = new QComboBox;
    // The chosen text itself is passed on as the option's value, so these words must stay as the
    // reader spells them.
    Hinting->addItems({QStringLiteral("native"), QStringLiteral("auto"), QStringLiteral("none")});
    AddOption("--hinting", "native|auto|none", QStringLiteral("Hinting"), Hinting,
              QStringLiteral("FreeType's own (default), its auto-hinter, or none"));
    Color = new QLineEdit;
    AddOption("--color", "RRGGBB", QStringLiteral("Colour"), Color,
              QStringLiteral("the ink: an outline font's last level (default FFFFFF), a BDF font's index 1 "
                             "(default: its BMF_PALETTE_1, else FFFFFF)"));
    Face = SpinBox(0, 65535, 0);
    AddOption("--face", "N", QStringLiteral("Face"), Face,
              QStringLiteral("the face of a collection or of a .fon's fonts, from 0"));
    Force = new QCheckBox(QStringLiteral("Drop glyphs too large for BMF"));
    AddOption("--force", "", QString(), Force,
              QStringLiteral("drop the glyphs too large for BMF instead of refusing the font"));

    Zoom = SpinBox(1, 16, 2);
    Zoom->setToolTip(QStringLiteral("The preview's magnification; the import is not changed by it"));
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Preview zoom")));
    zoomRow->addWidget(Zoom);
    zoomRow->addStretch();
    Preview = new QLabel;
    Preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Preview->setObjectName(QStringLiteral("preview"));
    PreviewArea_ = new QScrollArea;
    PreviewArea_->setWidget(Preview);
    PreviewArea_->setWidgetResizable(true);
    PreviewArea_->setBackgroundRole(QPalette::Dark);
    SheetView = new TSheetView;
    SheetView->setToolTip(QStringLiteral("The sheet, with the cells the options cut drawn over it"));
    SheetView->hide();
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(SheetView, 1);
    pictures->addWidget(PreviewArea_, 1);
    Status = new QLabel;
    Status->setObjectName(QStringLiteral("status"));
    // File names and readers' messages are shown here. Left to itself a QLabel guesses the format,
    // and a text with tags in it could be drawn as rich text.
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addLayout(zoomRow);
    previewColumn->addLayout(pictures, 1);
    previewColumn->addWidget(Status);

    auto* middle = new QHBoxLayout;
    middle->addWidget(optionsBox);
    middle->addLayout(previewColumn, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    ImportButton = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TImportDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(FormatLabel);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    ImportButton->setDefault(true);  // once it is inside the dialog, which keeps it the default

    // Every change reads the file again; the zoom only redraws.
    const auto refresh = [this] { Refresh(); };
    // Connected after the initial values are set, so that filling the controls above starts no
    // refresh; the constructor calls Refresh() once itself.
    connect(FileEdit, &QLineEdit::textChanged, this, refresh);
    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
    // One button is enough: the two exclude each other, so choosing either one toggles this one,
    // and connecting both would refresh twice.
    connect(GridButton, &QRadioButton::toggled, this, refresh);
    for (QSpinBox* box : {CellWidth, CellHeight, MarginX, MarginY, GutterX, GutterY, PenX, Size, Levels, Face}) {
        connect(box, &QSpinBox::valueChanged, this, refresh);
    }
    for (QLineEdit* edit : {First, Codes, Baseline, Key, AlphaThreshold, Color}) {
        connect(edit, &QLineEdit::textChanged, this, refresh);
    }
    for (QCheckBox* box : {Fixed, Force}) connect(box, &QCheckBox::toggled, this, refresh);
    connect(Hinting, &QComboBox::currentIndexChanged, this, refresh);
    connect(Zoom, &QSpinBox::valueChanged, this, [this] { ShowPreview(); });
}

void TImportDialog::ShowOutOfMemory() {
    // Comes first, so that a read still on its way cannot land later and replace the message.
    CancelRead();
    Read_.reset();
    PreviewCanvas_ = TRasterCanvas();
    Preview->clear();
    SheetView->Clear();
    SheetView->hide();
    Status->setText(QStringLiteral("Not enough memory to finish the last action"));
    ImportButton->setEnabled(false);
}

// Keeps the callback for accept() and reads the file afresh. A set ExecuteHook drives the dialog
// without showing it; a false answer from it just drops the read.
void TImportDialog::Execute(const std::function<void(TImportedFont)>& imported) {
    Imported_ = imported;
    Refresh();
    if (ExecuteHook) {
        if (!ExecuteHook(*this)) {
            CancelRead();
            return;
        }
        // The hook stands in for a user who waits for the preview before pressing Import.
        WaitForRead(std::chrono::seconds(30));
        accept();
        return;
    }
    // The file first, so that Enter presses Import rather than a button that took the focus.
    FileEdit->setFocus();
    // Returns at once, with the dialog shown; the answer comes later through Imported_.
    open();
}

void TImportDialog::accept() {
    if (IsReading()) {
        // Remembered for ReadLanded(), which calls accept() again when the read lands.
        // CancelRead() clears it, so a change made in the meantime withdraws the import.
        ImportWhenRead_ = true;
        return;
    }
    ImportWhenRead_ = false;
    if (!CanImport()) return;
    // Copied before the dialog closes: if memory runs out here, the dialog stays open and the
    // callback has not run.
    TImportedFont font{FileEdit->text(), *Read_};
    QDialog::accept();
    if (Imported_) Imported_(std::move(font));
}

void TImportDialog::reject() {
    // Also forgets an import that waits for its read, so that no font is handed over after Cancel.
    CancelRead();
    QDialog::reject();
}

// Drops the read that waits and the one on its way: neither will be shown.
void TImportDialog::CancelRead() {
    ReadTimer_.stop();
    // StartRead() does nothing without pending options, so clearing them withdraws the waiting
    // read as well as stopping the timer does.
    PendingOptions_.reset();
    ImportWhenRead_ = false;
    if (!Job_) return;
    // The thread checks Dialog under this same lock. It has therefore either queued its call
    // already, which ReadLanded() ignores because Job_ no longer matches, or it will find null and
    // queue nothing.
    const std::lock_guard lock(Job_->Mutex);
    Job_->Dialog = nullptr;
    Job_.reset();
}

// Moves the pending file, options and grid into a new job and sets a thread to read it. It runs
// when the timer fires, or early from WaitForRead().
void TImportDialog::StartRead() {
    if (!PendingOptions_) return;
    auto job = std::make_shared<TReadJob>();
    job->FileName = FileNameFromQString(PendingFile_);
    job->Options = *PendingOptions_;
    // The thread gets its own copies of the hook and the options and captures the job rather than
    // the dialog, since it may outlive the dialog.
    job->Hook = ReadHook;
    job->Grid = PendingGrid_;
    // Set without the lock, which is fine here because the thread that shares the job does not
    // exist yet.
    job->Dialog = this;
    PendingOptions_.reset();
    Job_ = job;
    ++ReadsStarted_;
    std::thread([job] {
        std::optional<TFontRead> result;
        QImage sheet;
        try {
            if (job->Hook) job->Hook(QString::fromStdString(job->FileName));
            result = ReadImportFile(job->FileName, job->Options, true);
            // The picture the reader decoded, made Qt's here, so that the dialog's thread
            // neither decodes nor converts; a picture Qt cannot hold is left out.
            if (result->Picture) sheet = SheetImage(*result->Picture);
            // Once the QImage is made, the decoded picture is dropped, so it does not travel on
            // with the font.
            result->Picture.reset();
        } catch (const std::bad_alloc&) {
            result.reset();  // shown as the window's out-of-memory message
        }
        // The reading and converting above run without the lock, so CancelRead() on the dialog's
        // thread does not have to wait for a slow file.
        const std::lock_guard lock(job->Mutex);
        job->Result = std::move(result);
        job->Sheet = std::move(sheet);
        job->Finished = true;
        job->Landed.notify_all();
        // Queued to the dialog's thread; a dialog destroyed before it runs drops it.
        if (job->Dialog != nullptr) {
            // Queued while the lock is still held: the destructor must take the same lock to clear
            // Dialog, so the dialog cannot go away between the check and this call.
            QMetaObject::invokeMethod(
                job->Dialog, [dialog = job->Dialog, job] { dialog->ReadLanded(job); }, Qt::QueuedConnection);
        }
    }).detach();
}

bool TImportDialog::WaitForRead(std::chrono::milliseconds timeout) {
    // A read still waiting for its delay is started now, so the timeout is spent on the reading
    // and not on the delay.
    if (ReadTimer_.isActive()) {
        ReadTimer_.stop();
        StartRead();
    }
    if (!Job_) return true;
    // A share of its own, because ReadLanded() clears Job_ before it uses the job.
    const std::shared_ptr<TReadJob> job = Job_;
    {
        // The lock ends with this block. ReadLanded() takes the same mutex, which is not
        // recursive, so calling it from inside would deadlock.
        std::unique_lock lock(job->Mutex);
        // The condition covers a read that finished before the wait began as well as wake-ups
        // without cause. On a timeout the read goes on and lands later through its queued call.
        if (!job->Landed.wait_for(lock, timeout, [&] { return job->Finished; })) return false;
    }
    // Shows the result now. The call the thread has queued finds that Job_ no longer matches and
    // returns, so the read is not shown twice.
    ReadLanded(job);
    return true;
}

// A read has landed: shown if it is the one the dialog waits for, and imported if Import
// was pressed meanwhile.
void TImportDialog::ReadLanded(const std::shared_ptr<TReadJob>& job) {
    // Passes over a read that was cancelled, replaced or already shown. The argument must be
    // another share than Job_ itself, as the next step empties Job_.
    if (job != Job_) return;
    // From here IsReading() no longer counts this read, which lets accept() below go through.
    Job_.reset();
    {
        const std::lock_guard lock(job->Mutex);
        job->Dialog = nullptr;
        Read_ = std::move(job->Result);
        std::vector<QRect> boxes;
        if (Read_) {
            for (const TPictureBox& box : Read_->Boxes) boxes.emplace_back(box.X, box.Y, box.Width, box.Height);
        }
        SheetView->Show(std::move(job->Sheet), job->Grid, std::move(boxes));
    }
    SheetView->setVisible(!SheetView->Sheet().isNull());
    // An empty result means the thread ran out of memory; the failure is raised again here, on the
    // dialog's thread.
    if (!Read_) throw std::bad_alloc();
    ShowRead();
    ImportButton->setEnabled(CanImport());
    ShowPreview();
    // If the read failed, accept() forgets the wish and returns, so a later successful read does
    // not import by itself.
    if (ImportWhenRead_ && !IsReading()) accept();
}

void TImportDialog::BrowseClick() {
    OpenDialog1.FileName = FileEdit->text();
    // Setting the text is enough to read the file: the change signal runs Refresh(). A dismissed
    // dialog leaves the field as it was.
    if (OpenDialog1.Execute()) FileEdit->setText(OpenDialog1.FileName);
}

// The button alone does not decide: it keeps its state while its row is hidden. Detection chosen
// for a sheet must not reach the reader of an outline font named next, so the format is asked
// first.
TFormatOptions TImportDialog::ModeOptions() const {
    TFormatOptions mode;
    if (Format_ != nullptr && ImportTakes(*Format_, "detect", {}) && DetectButton->isChecked()) mode.Set("detect");
    return mode;
}

bool TImportDialog::Shows(const char* name) const {
    // The format table knows the names without their two dashes. The mode goes along, so switching
    // between grid and boxes can change which rows are shown.
    return Format_ != nullptr && ImportTakes(*Format_, std::string_view(name).substr(2), ModeOptions());
}

QStringList TImportDialog::ShownOptions() const {
    QStringList names;
    for (const TOptionRow& row : Rows_) {
        if (Shows(row.Name)) names << QLatin1String(row.Name);
    }
    return names;
}

// Fits the rows, hints and format label to Format_ and the mode. It must run before Options(),
// which leaves out a field disabled here.
void TImportDialog::ShowOptions() {
    const bool modes = Format_ != nullptr && ImportTakes(*Format_, "detect", {});
    Options_->setRowVisible(GridButton->parentWidget(), modes);
    for (const TOptionRow& row : Rows_) Options_->setRowVisible(row.Field, Shows(row.Name));
    const bool detect = DetectButton->isChecked();
    // Without --first, a reader's codes start where its own default says.
    const bool fromFirst = Shows("--first");
    // A list of codes makes the first code meaningless. FieldValue() skips a disabled field, so
    // the two are not sent together.
    First->setEnabled(Codes->text().trimmed().isEmpty());
    // The kind of font is told by the options it takes: one with --first counts on from that code,
    // one with --levels has the outline default, and others give the codes they have.
    Codes->setPlaceholderText(fromFirst           ? QStringLiteral("from the first code on")
                              : Shows("--levels") ? QStringLiteral("32-126")
                                                  : QStringLiteral("every code the font has"));
    Baseline->setPlaceholderText(detect ? QStringLiteral("each box's height") : QStringLiteral("the cell's height"));
    Color->setPlaceholderText(Shows("--force") ? QStringLiteral("the font's own, else FFFFFF")
                                               : QStringLiteral("FFFFFF"));
    FormatLabel->setText(Format_ == nullptr || FileEdit->text().isEmpty()
                             ? QString()
                             : QStringLiteral("Reads it as: ") + FromView(Format_->Name));
}

namespace {

// A field's value as the command line would give it: a switch's is empty, an unticked box
// or an empty text gives none (the reader's default), and a disabled field none either.
std::optional<QString> FieldValue(const QWidget* field) {
    // A disabled field may still hold text, such as the first code while a list of codes is given,
    // so this is asked before the content.
    if (!field->isEnabled()) return std::nullopt;
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) return std::nullopt;
        return text;
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(field)) {
        if (!box->isChecked()) return std::nullopt;
        return QString();
    }
    if (const auto* box = qobject_cast<const QSpinBox*>(field)) {
        // A special value names the reader's default.
        if (box->value() == box->minimum() && !box->specialValueText().isEmpty()) return std::nullopt;
        // A box without a special text gives its number even at its minimum, so a face of 0 is
        // passed on as "0".
        return QString::number(box->value());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(field)) return combo->currentText();
    // What is left is a widget from Pair(), whose boxes are found in the order they were added: 8
    // and 16 with the joint x give "8x16". A widget without exactly two boxes gives no value.
    const QList<QSpinBox*> pair = field->findChildren<QSpinBox*>();
    if (pair.size() != 2) return std::nullopt;
    return QString::number(pair[0]->value()) + field->property("joint").toString() + QString::number(pair[1]->value());
}

}  // namespace

// Collects the mode and the values of the rows shown, then has the format check them together.
// `problem` is written just when they are refused.
std::optional<TFormatOptions> TImportDialog::Options(QString& problem) const {
    TFormatOptions options = ModeOptions();
    for (const TOptionRow& row : Rows_) {
        if (!Shows(row.Name)) continue;
        if (const std::optional<QString> value = FieldValue(row.Field)) {
            options.Set(std::string(row.Name + 2), value->toStdString());
        }
    }
    // Without a known format no row is shown and nothing is checked: the options come back empty,
    // not refused, so such a file is still read and the reader's answer shown.
    if (Format_ != nullptr) {
        if (const std::optional<std::string> refused = ImportOptionsProblem(*Format_, options)) {
            problem = QString::fromStdString(*refused);
            return std::nullopt;
        }
    }
    return options;
}

std::optional<TSheetGrid> TImportDialog::Grid() const {
    // The cell fields keep their numbers when another format or box mode hides them, so both are
    // checked before a grid is made from them.
    if (!Shows("--cell") || DetectButton->isChecked()) return std::nullopt;
    return TSheetGrid{CellWidth->value(), CellHeight->value(), MarginX->value(),
                      MarginY->value(),   GutterX->value(),    GutterY->value()};
}

void TImportDialog::Refresh() {
    // Setting Size below emits its change signal, which leads back here; the flag stops that inner
    // call, and the outer one goes on with the new value.
    if (Refreshing_) return;
    Refreshing_ = true;
    // Guarded here so that the flag is cleared after a failure too.
    RunGuarded(
        [this] {
            CancelRead();
            const QString fileName = FileEdit->text();
            // Kept so that Size is preset on a change of format alone. A new name of the same
            // format leaves the user's size; going from an outline font to a bitmap font that
            // takes a size replaces it with 0.
            const TFontFormat* previous = Format_;
            Format_ = FormatOfFile(FileNameFromQString(fileName));
            // Outline fonts need a size; bitmap fonts have their own, and ask only with several.
            if (Format_ != previous && Shows("--size")) Size->setValue(Shows("--levels") ? 16 : 0);
            ShowOptions();
            // The sheet shown stays until the next read lands, unless the file is no sheet now.
            if (Format_ == nullptr || !ImportTakes(*Format_, "detect", {})) {
                SheetView->Clear();
                SheetView->hide();
            }
            // Without a read CanImport() is false, so ShowPreview() below clears the old picture
            // instead of drawing a font that no longer fits the options.
            Read_.reset();
            // Ends up as the status line in all cases: the hint to choose a file, the reason the
            // options were refused, or the note that a read is coming.
            QString problem;
            if (fileName.isEmpty()) {
                problem = ChooseAFile();
            } else if (std::optional<TFormatOptions> options = Options(problem)) {
                PendingFile_ = fileName;
                PendingOptions_ = std::move(options);
                PendingGrid_ = Grid();
                // CancelRead() above stopped the timer, so the delay counts from the latest
                // change: with 150 ms, edits at 0 and 100 ms lead to one read, at 250 ms.
                ReadTimer_.start();
                problem = kReading;
            }
            Status->setText(problem);
            ImportButton->setEnabled(false);
            ShowPreview();
        },
        [this] { ShowOutOfMemory(); });
    Refreshing_ = false;
}

// The error as "NAME: reason" ("NAME:LINE: reason" in a text input), or what the font
// holds and each warning on a line of its own.
void TImportDialog::ShowRead() {
    // Needs a read that has landed with a result; ReadLanded() throws before calling this when
    // there is none.
    const QString name = ShownFileName(FileNameFromQString(FileEdit->text()));
    if (!Read_->Ok()) {
        // An error without a place reads "NAME: reason"; a place of 12 makes it "NAME:12: reason".
        const std::string place = Read_->Error->PlaceText();
        Status->setText(name + QChar(':') + (place.empty() ? QString() : QString::fromStdString(place) + QChar(':')) +
                        QChar(' ') + QString::fromStdString(Read_->Error->Reason));
        return;
    }
    const TBmfFont& font = Read_->Font;
    // Gives, for instance, "95 glyphs, 1 palette entry", before the warnings.
    QString text =
        Plural(DefinedGlyphCount(font), QStringLiteral("glyph"), QStringLiteral("glyphs")) + QStringLiteral(", ") +
        Plural(static_cast<int>(font.PaletteCount), QStringLiteral("palette entry"), QStringLiteral("palette entries"));
    for (const std::string& warning : Read_->Warnings) {
        text += QStringLiteral("\nWarning: ") + QString::fromStdString(warning);
    }
    Status->setText(text);
}

// Draws the font of the last good read at the chosen zoom, or clears the picture when there is
// none. A new zoom redraws from Read_ without touching the file.
void TImportDialog::ShowPreview() {
    if (!CanImport()) {
        PreviewCanvas_ = TRasterCanvas();
        Preview->clear();
        return;
    }
    // Zoom runs from 1 to 16, so the narrowing to eight bits loses nothing.
    PreviewCanvas_ = RenderPreview(Read_->Font, SampleText, static_cast<std::uint8_t>(Zoom->value()));
    // This QImage wraps the canvas's pixels without copying them, so PreviewCanvas_ must stay
    // unchanged until the pixmap is made. A pixel takes 4 bytes, so a canvas 200 wide has rows of
    // 800 bytes.
    const QImage image(reinterpret_cast<const uchar*>(PreviewCanvas_.Pixels()), PreviewCanvas_.Width(),
                       PreviewCanvas_.Height(), static_cast<qsizetype>(PreviewCanvas_.Width()) * 4,
                       QImage::Format_RGB32);
    Preview->setPixmap(QPixmap::fromImage(image));
}

}  // namespace bmf
