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

#include "bmf/image.h"
#include "feedback.h"
#include "import_preview.h"
#include "memory_guard.h"

namespace bmf {
namespace {

// Which reads take each option: a sheet in either mode, an outline font, a .fnt, a BDF font.
struct TOptionUse {
    const char* Name;
    bool Grid;
    bool Detect;
    bool Outline;
    bool AngelCode;
    bool Bdf;
};
constexpr TOptionUse kOptionUses[] = {
    {"--cell", true, false, false, false, false},         {"--margin", true, false, false, false, false},
    {"--gutter", true, false, false, false, false},       {"--first", true, true, false, false, false},
    {"--codes", true, true, true, false, false},          {"--baseline", true, true, false, false, false},
    {"--pen-x", true, false, false, false, false},        {"--fixed", true, false, false, false, false},
    {"--key", true, true, false, false, false},           {"--alpha-threshold", true, true, false, true, false},
    {"--size", false, false, true, false, false},         {"--levels", false, false, true, false, false},
    {"--hinting", false, false, true, false, false},      {"--color", false, false, true, false, true},
    {"--face", false, false, true, false, false},         {"--force", false, false, false, false, true},
};

bool Applies(const QString& name, TImportFormat format, bool detect) {
    for (const TOptionUse& use : kOptionUses) {
        if (name != QLatin1String(use.Name)) continue;
        switch (format) {
            case TImportFormat::Sheet: return detect ? use.Detect : use.Grid;
            case TImportFormat::Outline: return use.Outline;
            case TImportFormat::AngelCode: return use.AngelCode;
            case TImportFormat::Bdf: return use.Bdf;
            default: return false;
        }
    }
    return false;
}

const QString kFilter = QStringLiteral(
    "Fonts to import (*.png *.ttf *.otf *.ttc *.fnt *.bdf *.txt);;PNG sprite sheets (*.png);;"
    "Outline fonts (*.ttf *.otf *.ttc);;AngelCode BMFont text (*.fnt);;BDF fonts (*.bdf);;"
    "BMF text form (*.txt);;All files (*.*)");

QSpinBox* SpinBox(int least, int most, int value) {
    auto* box = new QSpinBox;
    box->setRange(least, most);
    box->setValue(value);
    return box;
}

// Two spin boxes side by side, as "W x H" or "X, Y".
QWidget* Pair(QSpinBox* first, const QString& between, QSpinBox* second) {
    auto* pair = new QWidget;
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(new QLabel(between));
    layout->addWidget(second);
    layout->addStretch();
    return pair;
}

std::optional<int> WholeNumber(const QString& text, int least, int most) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < least || value > most) return std::nullopt;
    return value;
}

// The command line's words for a value it does not take.
QString Refused(const char* option, const QString& takes, const QString& text) {
    return QStringLiteral("%1 takes %2, not '%3'").arg(QLatin1String(option), takes, text);
}

QString Plural(int count, const QString& one, const QString& more) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : more);
}

}  // namespace

TImportDialog::TImportDialog(QWidget* owner) : QDialog(owner), OpenDialog1(this) {
    setWindowTitle(QStringLiteral("Import a font"));
    OpenDialog1.InitialDir = QStringLiteral(".");
    OpenDialog1.Filter = kFilter;
    CreateControls();
    resize(780, 520);
    Refresh();
}

void TImportDialog::AddOption(const char* name, const char* value, const QString& label, QWidget* field,
                              const QString& help) {
    auto* caption = new QLabel(label);
    const QString option = *value != '\0' ? QLatin1String(name) + QChar(' ') + QLatin1String(value) : QLatin1String(name);
    const QString tip = option + QStringLiteral(": ") + help;
    caption->setToolTip(tip);
    field->setToolTip(tip);
    for (QWidget* part : field->findChildren<QWidget*>()) part->setToolTip(tip);
    field->setObjectName(QLatin1String(name).mid(2));
    Options_->addRow(caption, field);
    Rows_.push_back({name, field, caption});
}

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
    DetectButton->setToolTip(
        QStringLiteral("--detect: each glyph is a rectangle of its own colour on the key colour"));
    GridButton->setChecked(true);
    auto* modes = new QWidget;
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(GridButton);
    modeRow->addWidget(DetectButton);
    modeRow->addStretch();

    auto* optionsBox = new QWidget;
    Options_ = new QFormLayout(optionsBox);
    Options_->addRow(modes);
    const TImportSettings defaults = DefaultImportSettings();
    const TSheetOptions& sheet = defaults.Sheet;
    constexpr int side = kMaxDecodedSide;
    CellWidth = SpinBox(1, side, sheet.CellWidth);
    CellHeight = SpinBox(1, side, sheet.CellHeight);
    AddOption("--cell", "WxH", QStringLiteral("Cell"), Pair(CellWidth, QStringLiteral("\u00D7"), CellHeight),
              QStringLiteral("each glyph's cell, in pixels"));
    MarginX = SpinBox(0, side, 0);
    MarginY = SpinBox(0, side, 0);
    AddOption("--margin", "X,Y", QStringLiteral("Margin"), Pair(MarginX, QStringLiteral(","), MarginY),
              QStringLiteral("where the first cell starts (default 0,0)"));
    GutterX = SpinBox(0, side, 0);
    GutterY = SpinBox(0, side, 0);
    AddOption("--gutter", "X,Y", QStringLiteral("Gutter"), Pair(GutterX, QStringLiteral(","), GutterY),
              QStringLiteral("the space between cells (default 0,0)"));
    First = new QLineEdit(QString::number(sheet.First));
    First->setPlaceholderText(QString::number(sheet.First));
    AddOption("--first", "CODE", QStringLiteral("First code"), First,
              QStringLiteral("the first cell's or box's code, decimal or 0x (default 32); unused when codes are "
                             "given"));
    Codes = new QLineEdit;
    AddOption("--codes", "LIST", QStringLiteral("Codes"), Codes,
              QStringLiteral("the codes of the cells or boxes in order, or of the outline font's glyphs (default "
                             "32-126): ranges and codes, decimal or 0x, as 32-126,0xA0-0xFF"));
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
    Size = SpinBox(1, kMaxOutlineSize, defaults.Outline.Size);
    Size->setSuffix(QStringLiteral(" px"));
    AddOption("--size", "PX", QStringLiteral("Size"), Size, QStringLiteral("the pixel size to render"));
    Levels = SpinBox(2, kMaxOutlineLevels, defaults.Outline.Levels);
    AddOption("--levels", "N", QStringLiteral("Levels"), Levels,
              QStringLiteral("2 for FreeType's monochrome bitmaps (default), up to 16 grey levels"));
    Hinting = new QComboBox;
    Hinting->addItems({QStringLiteral("native"), QStringLiteral("auto"), QStringLiteral("none")});
    AddOption("--hinting", "native|auto|none", QStringLiteral("Hinting"), Hinting,
              QStringLiteral("FreeType's own (default), its auto-hinter, or none"));
    Color = new QLineEdit;
    AddOption("--color", "RRGGBB", QStringLiteral("Colour"), Color,
              QStringLiteral("the ink: an outline font's last level (default FFFFFF), a BDF font's index 1 "
                             "(default: its BMF_PALETTE_1, else FFFFFF)"));
    Face = SpinBox(0, 65535, 0);
    AddOption("--face", "N", QStringLiteral("Face"), Face, QStringLiteral("the face of a collection, from 0"));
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
    Status = new QLabel;
    Status->setObjectName(QStringLiteral("status"));
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addLayout(zoomRow);
    previewColumn->addWidget(PreviewArea_, 1);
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
    connect(FileEdit, &QLineEdit::textChanged, this, refresh);
    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(GridButton, &QRadioButton::toggled, this, refresh);
    for (QSpinBox* box : {CellWidth, CellHeight, MarginX, MarginY, GutterX, GutterY, PenX, Size, Levels, Face}) {
        connect(box, &QSpinBox::valueChanged, this, refresh);
    }
    for (QLineEdit* edit : {First, Codes, Baseline, Key, AlphaThreshold, Color}) {
        connect(edit, &QLineEdit::textChanged, this, refresh);
    }
    for (QCheckBox* box : {Fixed, Force}) connect(box, &QCheckBox::toggled, this, refresh);
    connect(Hinting, &QComboBox::currentIndexChanged, this, refresh);
    connect(Zoom, &QSpinBox::valueChanged, this, [this] { Guarded([this] { ShowPreview(); }); });
}

void TImportDialog::Guarded(const std::function<void()>& body) {
    RunGuarded(body, [this] {
        Read_.reset();
        PreviewCanvas_ = TRasterCanvas();
        Preview->clear();
        Status->setText(QStringLiteral("Not enough memory to finish the last action"));
        ImportButton->setEnabled(false);
    });
}

void TImportDialog::Execute(const std::function<void(TImportedFont)>& imported) {
    Imported_ = imported;
    Refresh();
    if (ExecuteHook) {
        if (ExecuteHook(*this)) accept();
        return;
    }
    // The file first, so that Enter presses Import rather than a button that took the focus.
    FileEdit->setFocus();
    open();
}

void TImportDialog::accept() {
    if (!CanImport()) return;
    TImportedFont font{FileEdit->text(), *Read_};
    QDialog::accept();
    if (Imported_) Imported_(std::move(font));
}

void TImportDialog::BrowseClick() {
    OpenDialog1.FileName = FileEdit->text();
    if (OpenDialog1.Execute()) FileEdit->setText(OpenDialog1.FileName);
}

QStringList TImportDialog::ShownOptions() const {
    QStringList names;
    for (const TOptionRow& row : Rows_) {
        if (Applies(QLatin1String(row.Name), Format_, DetectButton->isChecked())) names << QLatin1String(row.Name);
    }
    return names;
}

void TImportDialog::ShowOptionsOf(TImportFormat format) {
    const bool detect = DetectButton->isChecked();
    Options_->setRowVisible(GridButton->parentWidget(), format == TImportFormat::Sheet);
    for (const TOptionRow& row : Rows_) {
        Options_->setRowVisible(row.Field, Applies(QLatin1String(row.Name), format, detect));
    }
    const bool sheet = format == TImportFormat::Sheet;
    First->setEnabled(Codes->text().trimmed().isEmpty());
    Codes->setPlaceholderText(sheet ? QStringLiteral("from the first code on") : QStringLiteral("32-126"));
    Baseline->setPlaceholderText(detect ? QStringLiteral("each box's height") : QStringLiteral("the cell's height"));
    Color->setPlaceholderText(format == TImportFormat::Bdf ? QStringLiteral("the font's own, else FFFFFF")
                                                           : QStringLiteral("FFFFFF"));
    FormatLabel->setText(format == TImportFormat::Unknown || FileEdit->text().isEmpty()
                             ? QString()
                             : QStringLiteral("Reads it as: ") + QLatin1String(ImportFormatName(format)));
}

// The options of the rows shown; nothing, with the reason, when one does not parse.
std::optional<TImportSettings> TImportDialog::Settings(QString& problem) const {
    TImportSettings settings = DefaultImportSettings();
    const bool detect = DetectButton->isChecked();
    const auto applies = [&](const char* name) { return Applies(QLatin1String(name), Format_, detect); };
    TSheetOptions& sheet = settings.Sheet;
    sheet.Mode = detect ? TSheetMode::Detect : TSheetMode::Grid;
    sheet.CellWidth = CellWidth->value();
    sheet.CellHeight = CellHeight->value();
    sheet.MarginX = MarginX->value();
    sheet.MarginY = MarginY->value();
    sheet.GutterX = GutterX->value();
    sheet.GutterY = GutterY->value();
    sheet.PenX = PenX->value();
    sheet.Fixed = Fixed->isChecked();
    const QString codes = Codes->text().trimmed();
    if (applies("--codes") && !codes.isEmpty()) {
        std::string error;
        const auto list = ParseCodeList(codes.toStdString(), error);
        if (!list) {
            problem = QStringLiteral("--codes: ") + QString::fromStdString(error);
            return std::nullopt;
        }
        sheet.Codes = *list;
        settings.Outline.Codes = *list;
    }
    const QString first = First->text().trimmed();
    if (applies("--first") && codes.isEmpty() && !first.isEmpty()) {
        std::string error;
        const auto code = ParseCodeList(first.toStdString(), error);
        if (!code || code->size() != 1) {
            problem = Refused("--first", QStringLiteral("a code 0..255, decimal or 0x"), first);
            return std::nullopt;
        }
        sheet.First = code->front();
    }
    const QString baseline = Baseline->text().trimmed();
    if (applies("--baseline") && !baseline.isEmpty()) {
        sheet.Baseline = WholeNumber(baseline, -kMaxDecodedSide, kMaxDecodedSide);
        if (!sheet.Baseline) {
            problem = Refused("--baseline", QStringLiteral("a whole number, the row of the pen line"), baseline);
            return std::nullopt;
        }
    }
    const QString key = Key->text().trimmed();
    if (applies("--key") && !key.isEmpty()) {
        sheet.Key = ParseRgb(key.toStdString());
        if (!sheet.Key) {
            problem = Refused("--key", QStringLiteral("RRGGBB, six hex digits"), key);
            return std::nullopt;
        }
    }
    const QString threshold = AlphaThreshold->text().trimmed();
    if (applies("--alpha-threshold") && !threshold.isEmpty()) {
        sheet.AlphaThreshold = WholeNumber(threshold, 1, 255);
        if (!sheet.AlphaThreshold) {
            problem = Refused("--alpha-threshold", QStringLiteral("a whole number 1..255"), threshold);
            return std::nullopt;
        }
        settings.AngelCode.AlphaThreshold = sheet.AlphaThreshold;
    }
    settings.Outline.Size = Size->value();
    settings.Outline.Levels = Levels->value();
    settings.Outline.Hinting = static_cast<THinting>(Hinting->currentIndex());
    settings.Outline.Face = Face->value();
    const QString color = Color->text().trimmed();
    if (applies("--color") && !color.isEmpty()) {
        const std::optional<TPaletteEntry> ink = ParseRgb(color.toStdString());
        if (!ink) {
            problem = Refused("--color", QStringLiteral("RRGGBB, six hex digits"), color);
            return std::nullopt;
        }
        settings.Outline.Color = *ink;
        settings.Bdf.Ink = ink;
    }
    settings.Bdf.Force = Force->isChecked();
    return settings;
}

void TImportDialog::Refresh() {
    if (Refreshing_) return;
    Refreshing_ = true;
    Guarded([this] {
        const QString fileName = FileEdit->text();
        Format_ = ImportFormatOf(FileNameFromQString(fileName));
        ShowOptionsOf(Format_);
        Read_.reset();
        QString problem;
        if (fileName.isEmpty()) {
            problem = QStringLiteral("Choose a file: a .png sprite sheet, a .ttf, .otf or .ttc outline font, or a "
                                     ".fnt, .bdf or .txt font.");
        } else if (const std::optional<TImportSettings> settings = Settings(problem)) {
            Read_ = ReadImportFile(FileNameFromQString(fileName), Format_, *settings);
        }
        if (!Read_) {
            Status->setText(problem);
        } else {
            ShowRead();
        }
        ImportButton->setEnabled(CanImport());
        ShowPreview();
    });
    Refreshing_ = false;
}

// The error as "NAME: reason" ("NAME:LINE: reason" in a text input), or what the font
// holds and each warning on a line of its own.
void TImportDialog::ShowRead() {
    const QString name = ShownFileName(FileNameFromQString(FileEdit->text()));
    if (!Read_->Ok()) {
        const TImportError& error = *Read_->Error;
        const QString place = error.Line > 0 ? QStringLiteral(":%1").arg(error.Line) : QString();
        Status->setText(name + place + QStringLiteral(": ") + QString::fromStdString(error.Reason));
        return;
    }
    const TBmfFont& font = Read_->Font;
    QString text = Plural(DefinedGlyphCount(font), QStringLiteral("glyph"), QStringLiteral("glyphs")) +
                   QStringLiteral(", ") +
                   Plural(static_cast<int>(font.PaletteCount), QStringLiteral("palette entry"),
                          QStringLiteral("palette entries"));
    for (const std::string& warning : Read_->Warnings) {
        text += QStringLiteral("\nWarning: ") + QString::fromStdString(warning);
    }
    Status->setText(text);
}

void TImportDialog::ShowPreview() {
    if (!CanImport()) {
        PreviewCanvas_ = TRasterCanvas();
        Preview->clear();
        return;
    }
    PreviewCanvas_ = RenderPreview(Read_->Font, SampleText, static_cast<std::uint8_t>(Zoom->value()));
    const QImage image(reinterpret_cast<const uchar*>(PreviewCanvas_.Pixels()), PreviewCanvas_.Width(),
                       PreviewCanvas_.Height(), static_cast<qsizetype>(PreviewCanvas_.Width()) * 4,
                       QImage::Format_RGB32);
    Preview->setPixmap(QPixmap::fromImage(image));
}

}  // namespace bmf
