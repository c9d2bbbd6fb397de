#include "glyph_window.h"

#include <QAction>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <new>

#include "baseline_setting.h"
#include "bmf/code_page.h"
#include "bmf/font_guides.h"
#include "bmf/raster_canvas.h"
#include "feedback.h"
#include "glyph_canvas.h"
#include "memory_guard.h"
#include "metrics_panel.h"
#include "sample_text_panel.h"

namespace bmf {
namespace {

constexpr int kColumns = kGridColumns;
// The sides Ctrl+wheel steps the cells' glyph area through.
constexpr std::array<int, 7> kGridSides{16, 24, 32, 48, 64, 96, 128};
// How many runs of palette indices the details name before they only count the rest.
constexpr std::size_t kListedIndexRuns = 24;

const QColor kBeyondPalette(0xE0, 0x60, 0x20);
const QColor kSwatchBorder(0x70, 0x70, 0x70);

const QString kWindowSizeKey = QStringLiteral("editor/window-size");
// The canvas zoom the user chose; none while the canvas fits the glyph.
const QString kCanvasZoomKey = QStringLiteral("editor/canvas-zoom");

bool HasPixels(const TBmfGlyph& glyph) { return glyph.PixelCount() > 0; }

std::vector<std::uint8_t> IndicesUsed(const TBmfGlyph& glyph) {
    std::array<bool, kPaletteSize> used{};
    if (HasPixels(glyph)) {
        for (std::uint8_t index : glyph.Pixels) used[index] = true;
    }
    std::vector<std::uint8_t> indices;
    for (int index = 0; index < kPaletteSize; ++index) {
        if (used[index]) indices.push_back(static_cast<std::uint8_t>(index));
    }
    return indices;
}

// "0, 1, 5" or, for three or more in a row, "0\u201399"; after kListedIndexRuns runs the
// rest is counted, so that a glyph using every index still takes a line or two.
QString JoinIndices(const std::vector<std::uint8_t>& indices) {
    QStringList parts;
    std::size_t at = 0;
    while (at < indices.size() && parts.size() < static_cast<qsizetype>(kListedIndexRuns)) {
        std::size_t end = at + 1;
        while (end < indices.size() && indices[end] == indices[end - 1] + 1) ++end;
        if (end - at >= 3) {
            parts << QStringLiteral("%1\u2013%2").arg(indices[at]).arg(indices[end - 1]);
        } else {
            for (std::size_t n = at; n < end; ++n) parts << QString::number(indices[n]);
        }
        at = end;
    }
    QString text = parts.join(QStringLiteral(", "));
    if (at < indices.size()) text += QStringLiteral(" and %1 more").arg(indices.size() - at);
    return text;
}

// The step of kGridSides nearest `side`.
std::size_t GridSideStep(int side) {
    const auto found = std::lower_bound(kGridSides.begin(), kGridSides.end(), side);
    return found == kGridSides.end() ? kGridSides.size() - 1 : static_cast<std::size_t>(found - kGridSides.begin());
}

}  // namespace

// ---- the window

TGlyphTable::TGlyphTable(TFontDocument& document, QWidget* parent) : QMainWindow(parent), Document_(document) {
    setWindowTitle(QStringLiteral("Glyphs"));
    Grid = new TGlyphGrid(Document_, State_, *this);
    GridArea = new QScrollArea(this);
    GridArea->setWidget(Grid);
    GridArea->setFocusPolicy(Qt::NoFocus);
    GridArea->setBackgroundRole(QPalette::Dark);
    Canvas = new TGlyphCanvas(Document_, State_, *this);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(GridArea);
    layout->addWidget(CreatePanel(), 1);
    setCentralWidget(central);
    StatusLine_ = new QLabel(this);
    StatusLine_->setObjectName(QStringLiteral("StatusLine"));
    StatusLine_->setTextFormat(Qt::PlainText);
    StatusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(StatusLine_, 1);
    CreateMenus();
    CreateSampleDock();

    // No focus proxy for the window: it would stand in the focus chain as the grid, and
    // Tab from the canvas would lead back to the grid. showEvent gives the grid the focus.
    // Tab from the grid goes to the canvas, Shift+Tab back; then the metrics, the info
    // text and the sample text.
    QWidget* previous = Grid;
    for (QWidget* next : std::initializer_list<QWidget*>{
             Canvas, Metrics->Box(TGlyphMetric::Width), Metrics->Box(TGlyphMetric::Height),
             Metrics->Box(TGlyphMetric::OffsetX), Metrics->Box(TGlyphMetric::OffsetY),
             Metrics->Box(TGlyphMetric::Advance), Metrics->ExtraAdvanceBox, InfoTextField, Sample->OwnLines}) {
        setTabOrder(previous, next);
        previous = next;
    }
    connect(&Document_, &TFontDocument::FontReplaced, this, [this] { ShowFont(); });
    connect(&Document_, &TFontDocument::GlyphChanged, this, [this](int code) { ShowGlyph(code); });
    connect(&Document_, &TFontDocument::PaletteChanged, this, [this] { ShowPalette(); });
    connect(&Document_, &TFontDocument::HeaderChanged, this, [this] { ShowPalette(); });
    // A save under another name takes the baseline along.
    connect(&Document_, &TFontDocument::FileNameChanged, this, [this] {
        UpdateTitle();
        SaveBaseline();
    });
    connect(&Document_, &TFontDocument::ModifiedChanged, this, [this] { UpdateTitle(); });
    connect(&Document_, &TFontDocument::GlyphRevisited, this, [this](int code) { SelectCode(code); });
    connect(&Document_, &TFontDocument::GlyphsRevisited, this,
            [this](const std::vector<std::uint8_t>& codes) { MarkCodes(codes); });
    // The document's signals come during another window's events (an undo or a save in the
    // main window): what fails while this window follows them is reported here, and the
    // change itself still finishes in the window that made it. Hence the local guards on
    // the slots below (ShowFont, ShowGlyph, ShowPalette, ShowSelected).
    connect(&Document_, &TFontDocument::CommitRequested, this,
            [this] { RunGuarded([&] { Metrics->CommitTyped(); }, [this] { ShowOutOfMemory(); }); });
    UpdateTitle();
    ShowFont();
    UpdatePaintIndices();
    // Room for all 16 columns at the first glyph side, whatever the font: larger glyphs are
    // drawn smaller, and a zoomed grid scrolls.
    const int gridWidth =
        Grid->WidthFor(kCellGlyphSide) + 2 * GridArea->frameWidth() + GridArea->verticalScrollBar()->sizeHint().width();
    GridArea->setFixedWidth(gridWidth);
    resize(gridWidth + 520, std::min(Grid->height() + 80, 760));
    // The size the window had when it was last closed, in this session or an earlier one.
    const QSize saved = EditorSettings().value(kWindowSizeKey).toSize();
    if (saved.isValid() && !saved.isEmpty()) resize(saved.expandedTo(minimumSizeHint()));
    SavedZoom_ = EditorSettings().value(kCanvasZoomKey, 0).toInt();
}

TGlyphTable::~TGlyphTable() = default;

// Beside the canvas: the details and, next to them, the palette with the buttons' indices.
QWidget* TGlyphTable::CreatePanel() {
    Details = new QLabel(this);
    Details->setObjectName(QStringLiteral("Details"));
    Details->setTextFormat(Qt::PlainText);
    Details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Details->setWordWrap(true);
    // Long lines wrap rather than widen the window.
    Details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PaintIndices = new QLabel(this);
    PaintIndices->setObjectName(QStringLiteral("PaintIndices"));
    PaintIndices->setTextFormat(Qt::PlainText);
    PaletteList = new QListWidget(this);
    PaletteList->setObjectName(QStringLiteral("Palette"));
    PaletteList->setFocusPolicy(Qt::NoFocus);
    PaletteList->setSelectionMode(QAbstractItemView::NoSelection);
    PaletteList->viewport()->installEventFilter(this);
    PaletteList->setMinimumWidth(200);
    PaletteList->setContextMenuPolicy(Qt::NoContextMenu);
    Metrics = new TMetricsPanel(this);
    Metrics->OnMetric = [this](TGlyphMetric metric, int value) { SetGlyphMetric(metric, value); };
    Metrics->OnMetricStep = [this](TGlyphMetric metric, int delta) { StepGlyphMetric(metric, delta); };
    Metrics->OnExtraAdvance = [this](int value) { SetFontExtraAdvance(value); };

    auto* palette = new QVBoxLayout;
    palette->addWidget(new QLabel(QStringLiteral("Palette"), this));
    palette->addWidget(PaintIndices);
    palette->addWidget(PaletteList, 1);
    palette->addWidget(CreatePaletteButtons());
    auto* glyph = new QVBoxLayout;
    glyph->addWidget(Metrics);
    glyph->addWidget(Details, 1);
    auto* below = new QHBoxLayout;
    below->addLayout(glyph, 1);
    below->addLayout(palette);
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Canvas, 3);
    column->addLayout(below, 2);
    return panel;
}

// The info text field mirrors the main window's text box both ways; the sample text
// is the glyph window's own and touches neither the font nor the box.
void TGlyphTable::CreateSampleDock() {
    InfoTextField = new QLineEdit(this);
    InfoTextField->setObjectName(QStringLiteral("InfoText"));
    InfoTextField->setMaxLength(32767);
    connect(InfoTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (OnInfoTextEdited) OnInfoTextEdited(text);
    });
    Sample = new TSamplePanel(Document_, this);
    Sample->setObjectName(QStringLiteral("SampleText"));
    auto* holder = new QWidget(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Info text"), InfoTextField);
    auto* column = new QVBoxLayout(holder);
    column->addLayout(form);
    column->addWidget(Sample, 1);
    SampleDock = new QDockWidget(QStringLiteral("Sample text"), this);
    SampleDock->setObjectName(QStringLiteral("SampleDock"));
    SampleDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    SampleDock->setWidget(holder);
    addDockWidget(Qt::BottomDockWidgetArea, SampleDock);
    ViewMenu->addSeparator();
    GuidesItem = ViewMenu->addAction(QStringLiteral("Guides"));
    GuidesItem->setCheckable(true);
    GuidesItem->setChecked(State_.Guides.Shown);
    connect(GuidesItem, &QAction::toggled, this, [this](bool shown) {
        State_.Guides.Shown = shown;
        Grid->update();
        Canvas->update();
    });
    ViewMenu->addAction(SampleDock->toggleViewAction());
}

void TGlyphTable::ShowInfoText(const QString& text) {
    if (InfoTextField->text() != text) InfoTextField->setText(text);
}

void TGlyphTable::CreateMenus() {
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    const auto item = [this](const QString& text, QList<QKeySequence> shortcuts, auto handler) {
        auto* action = new QAction(text, this);
        action->setShortcuts(shortcuts);
        connect(action, &QAction::triggered, this, handler);
        ViewMenu->addAction(action);
        return action;
    };
    ZoomInItem =
        item(QStringLiteral("Zoom in"), {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
             [this] { Canvas->ZoomIn(); });
    ZoomOutItem =
        item(QStringLiteral("Zoom out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Canvas->ZoomOut(); });
    FitItem = item(QStringLiteral("Fit the glyph"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { Canvas->Fit(); });
    CreateEditActions();
}

void TGlyphTable::closeEvent(QCloseEvent* event) {
    // A value typed and not finished is kept as a step, not left in a hidden box. Guarded
    // here so that the window still remembers its size and closes when that step fails.
    RunGuarded([&] { Metrics->CommitTyped(); }, [this] { ShowOutOfMemory(); });
    EditorSettings().setValue(kWindowSizeKey, size());
    if (Canvas->IsFitted()) {
        EditorSettings().remove(kCanvasZoomKey);
    } else {
        EditorSettings().setValue(kCanvasZoomKey, Canvas->Zoom());
    }
    QMainWindow::closeEvent(event);
}

void TGlyphTable::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The layout has given the canvas its size by now, so the zoom can be judged against it.
    if (!event->spontaneous() && SavedZoom_ > 0) {
        Canvas->UseZoom(SavedZoom_);
        SavedZoom_ = 0;
    }
    if (!event->spontaneous() && !Grid->hasFocus() && !Canvas->hasFocus()) Grid->setFocus();
}

void TGlyphTable::ShowFont() {
    RunGuarded(
        [&] {
            for (int code = 0; code < kCodeCount; ++code) Highest_[code] = HighestPaletteIndex(Font().Glyphs[code]);
            UpdateCellScale();
            LoadBaseline();
            Grid->Relayout();
            UpdatePalette();
            UpdateDetails();
            Canvas->LeaveGlyph();
            Canvas->ShowAnother();
        },
        [this] { ShowOutOfMemory(); });
}

// One glyph is another: its cell, or every cell when the largest glyph changed and with
// it the scale; the palette list, which ends at the highest index in use; its details and
// the canvas when it is the selected one.
void TGlyphTable::ShowGlyph(int code) {
    RunGuarded(
        [&] {
            Highest_[code] = HighestPaletteIndex(Font().Glyphs[code]);
            if (UpdateCellScale()) {
                Grid->update();
                Canvas->update();
            } else {
                Grid->update(Grid->CellRect(code));
            }
            const unsigned last =
                std::max<unsigned>(PaletteCount(), *std::max_element(Highest_.begin(), Highest_.end()));
            if (PaletteList->count() != static_cast<int>(std::min<unsigned>(last, kPaletteSize - 1)) + 1)
                UpdatePalette();
            if (code == State_.Shown) {
                UpdateDetails();
                Canvas->GlyphChanged();
            }
        },
        [this] { ShowOutOfMemory(); });
}

// The colours (or the palette count, or ExtraAdvance, which the details and the canvas
// show) changed: the cells keep their size.
void TGlyphTable::ShowPalette() {
    RunGuarded(
        [&] {
            Grid->update();
            UpdatePalette();
            UpdateDetails();
            UpdatePaintIndices();
            Canvas->update();
        },
        [this] { ShowOutOfMemory(); });
}

// "Glyphs — NAME", with a "*" while there are unsaved changes; NAME as the main window
// gives it ("untitled" for a new font, "STEM (imported)" for an import).
void TGlyphTable::UpdateTitle() {
    if (!Document_.HoldsFont()) {
        setWindowTitle(QStringLiteral("Glyphs"));
        return;
    }
    setWindowTitle(QStringLiteral("Glyphs \u2014 ") + Document_.ShownName() +
                   (Document_.IsModified() ? QStringLiteral("*") : QString()));
}

void TGlyphTable::SelectCode(int code) {
    code = std::clamp(code, 0, kCodeCount - 1);
    if (State_.Marked.count() > 1) Grid->update();
    State_.Marked.reset();
    State_.Marked.set(static_cast<std::size_t>(code));
    State_.Anchor = code;
    ShowSelected(code);
}

// The code is added, or taken away unless it is the last; the canvas shows the code added,
// or after a removal the lowest one left.
void TGlyphTable::ToggleCode(int code) {
    code = std::clamp(code, 0, kCodeCount - 1);
    const auto bit = static_cast<std::size_t>(code);
    State_.Anchor = code;
    Grid->update(Grid->CellRect(code));
    if (!State_.Marked.test(bit)) {
        State_.Marked.set(bit);
        ShowSelected(code);
        return;
    }
    if (State_.Marked.count() == 1) return;
    State_.Marked.reset(bit);
    if (code == State_.Shown) ShowSelected(SelectedCodes().front());
}

void TGlyphTable::ExtendTo(int code) {
    code = std::clamp(code, 0, kCodeCount - 1);
    State_.Marked.reset();
    for (int marked = std::min(State_.Anchor, code); marked <= std::max(State_.Anchor, code); ++marked) {
        State_.Marked.set(static_cast<std::size_t>(marked));
    }
    Grid->update();
    ShowSelected(code);
}

// The codes selected, the lowest shown: what a paste of glyphs made.
void TGlyphTable::MarkCodes(const std::vector<std::uint8_t>& codes) {
    State_.Marked.reset();
    for (const std::uint8_t code : codes) State_.Marked.set(code);
    State_.Anchor = codes.front();
    Grid->update();
    ShowSelected(codes.front());
}

void TGlyphTable::SelectAllCodes() {
    State_.Marked.set();
    Grid->update();
}

// Another glyph ends a stroke on the one before, drops the canvas's selection and drag and
// is shown fitted.
void TGlyphTable::ShowSelected(int code) {
    RunGuarded(
        [&] {
            if (code != State_.Shown) {
                Canvas->FinishStroke();
                Canvas->LeaveGlyph();
                Grid->update(Grid->CellRect(State_.Shown));
                State_.Shown = code;
                Canvas->ShowAnother();
            }
            UpdateDetails();
            Grid->update(Grid->CellRect(State_.Shown));
            const QRect cell = Grid->CellRect(State_.Shown);
            GridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 2, cell.height() / 2 + 2);
        },
        [this] { ShowOutOfMemory(); });
}

void TGlyphTable::InsertSelected() {
    if (OnInsertCharacter) OnInsertCharacter(static_cast<std::uint8_t>(State_.Shown));
}

void TGlyphTable::ZoomGrid(int steps) {
    const int step =
        std::clamp(static_cast<int>(GridSideStep(GridSide_)) + steps, 0, static_cast<int>(kGridSides.size()) - 1);
    if (kGridSides[static_cast<std::size_t>(step)] == GridSide_) return;
    GridSide_ = kGridSides[static_cast<std::size_t>(step)];
    UpdateCellScale();
    Grid->Relayout();
    const QRect cell = Grid->CellRect(State_.Shown);
    GridArea->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 2, cell.height() / 2 + 2);
}

bool TGlyphTable::UpdateCellScale() {
    const TCellScale scale = bmf::CellScale(Font(), GridSide_);
    const TFontRect box = UnionBox(Font());
    const int baseline = DefaultBaseline(Font());
    const bool changed = scale != Scale_ || box != Union_ || baseline != DefaultBaseline_;
    Scale_ = scale;
    Union_ = box;
    DefaultBaseline_ = baseline;
    return changed;
}

int TGlyphTable::Baseline() const { return State_.Guides.Baseline.value_or(DefaultBaseline_); }

void TGlyphTable::SetBaseline(std::optional<int> row) {
    State_.Guides.Baseline = row;
    Grid->update();
    Canvas->update();
}

void TGlyphTable::SaveBaseline() { SaveBaselineSetting(Document_.FileName(), State_.Guides.Baseline); }

void TGlyphTable::LoadBaseline() { State_.Guides.Baseline = SavedBaseline(Document_.FileName()); }

void TGlyphTable::ChooseIndex(Qt::MouseButton button, std::uint8_t index) {
    if (button == Qt::LeftButton) State_.LeftIndex = index;
    if (button == Qt::RightButton) State_.RightIndex = index;
    UpdatePaintIndices();
}

void TGlyphTable::ShowMessage(const QString& message) { StatusLine_->setText(message); }

QString TGlyphTable::Message() const { return StatusLine_->text(); }

// Shift with a movement key extends the grid's selection; Ctrl+Page Up and Down go to the
// previous and next code that has a glyph. Other keys with Ctrl or Alt are not these.
bool TGlyphTable::HandleKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool extend = (modifiers & Qt::ShiftModifier) != 0;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    if (control && (event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown)) {
        const int step = event.key() == Qt::Key_PageUp ? -1 : 1;
        for (int code = State_.Shown + step; code >= 0 && code < kCodeCount; code += step) {
            if (IsWrittenGlyph(Font().Glyphs[code])) {
                MoveTo(code, extend);
                break;
            }
        }
        return true;
    }
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    switch (event.key()) {
        case Qt::Key_Left: MoveTo(std::max(State_.Shown - 1, 0), extend); return true;
        case Qt::Key_Right: MoveTo(std::min(State_.Shown + 1, kCodeCount - 1), extend); return true;
        case Qt::Key_Up: MoveTo(State_.Shown >= kColumns ? State_.Shown - kColumns : State_.Shown, extend); return true;
        case Qt::Key_Down:
            MoveTo(State_.Shown + kColumns < kCodeCount ? State_.Shown + kColumns : State_.Shown, extend);
            return true;
        case Qt::Key_PageUp: MoveTo(std::max(State_.Shown - 1, 0), extend); return true;
        case Qt::Key_PageDown: MoveTo(std::min(State_.Shown + 1, kCodeCount - 1), extend); return true;
        case Qt::Key_Home: MoveTo(0, extend); return true;
        case Qt::Key_End: MoveTo(kCodeCount - 1, extend); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: InsertSelected(); return true;
        default: return false;
    }
}

void TGlyphTable::MoveTo(int code, bool extend) {
    if (extend) {
        ExtendTo(code);
    } else {
        SelectCode(code);
    }
}

void TGlyphTable::keyPressEvent(QKeyEvent* event) {
    // The fields below the editor keep their keys: Enter there types no character.
    QWidget* focus = focusWidget();
    if (focus != nullptr && SampleDock->isAncestorOf(focus)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (!HandleKey(*event)) QMainWindow::keyPressEvent(event);
}

// A press on a palette entry chooses it for the button pressed; the list selects nothing.
bool TGlyphTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched != PaletteList->viewport()) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QListWidgetItem* item = PaletteList->itemAt(mouse->position().toPoint());
        if (item != nullptr && event->type() == QEvent::MouseButtonPress) {
            ChooseIndex(mouse->button(), static_cast<std::uint8_t>(PaletteList->row(item)));
        }
        if (item != nullptr && event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            ChooseColor(PaletteList->row(item));
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TGlyphTable::UpdateDetails() {
    const TBmfFont& font = Font();
    Metrics->Show(font, static_cast<std::uint8_t>(State_.Shown));
    const unsigned paletteCount = PaletteCount();
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    const TBmfGlyph& glyph = font.Glyphs[code];
    const auto character = static_cast<unsigned>(DecodeCodePageByte(code));
    QStringList lines;
    lines << QStringLiteral("Code: 0x%1 (%2)").arg(code, 2, 16, QChar('0')).arg(code);
    const QString name = CharacterName(code);
    const QString unicode = QStringLiteral("U+%1").arg(character, 4, 16, QChar('0')).toUpper();
    lines << (name == unicode ? QStringLiteral("Character: none that prints (%1)").arg(unicode)
                              : QStringLiteral("Character: %1 (%2)").arg(name, unicode));
    lines << QStringLiteral("Width: %1").arg(glyph.Width) << QStringLiteral("Height: %1").arg(glyph.Height);
    lines << QStringLiteral("OffsetX: %1").arg(glyph.OffsetX) << QStringLiteral("OffsetY: %1").arg(glyph.OffsetY);
    lines << QStringLiteral("Advance: %1").arg(glyph.Advance);
    lines << QStringLiteral("Advance + ExtraAdvance: %1 (ExtraAdvance %2)")
                 .arg(glyph.Advance + font.ExtraAdvance)
                 .arg(font.ExtraAdvance);
    const std::vector<std::uint8_t> used = IndicesUsed(glyph);
    std::vector<std::uint8_t> beyond;
    for (std::uint8_t index : used) {
        if (index > paletteCount) beyond.push_back(index);
    }
    QString indices = QStringLiteral("Palette indices: ") + (used.empty() ? QStringLiteral("none") : JoinIndices(used));
    if (!beyond.empty())
        indices += QStringLiteral("; beyond the palette of %1: %2").arg(paletteCount).arg(JoinIndices(beyond));
    lines << indices;
    switch (GlyphKind(glyph)) {
        case TGlyphKind::Drawn: break;
        case TGlyphKind::AdvanceOnly: lines << QStringLiteral("No pixels: it only moves the pen"); break;
        case TGlyphKind::Missing: lines << QStringLiteral("Missing: no glyph for this code"); break;
    }
    lines << QString()
          << QStringLiteral(
                 "Dashed: the box; blue: the pen point; magenta: the next pen point; green: the baseline (drag it "
                 "beside the glyphs); yellow and cyan: the tops of 'H' and 'x'; dotted: the box of all glyphs");
    Details->setText(lines.join(QChar('\n')));
}

// Every entry from 0 to the larger of the palette count and the highest index in use; the
// entries the buttons paint are in bold.
void TGlyphTable::UpdatePalette() {
    const TBmfFont& font = Font();
    const unsigned paletteCount = PaletteCount();
    const unsigned last = std::min<unsigned>(
        std::max<unsigned>(paletteCount, *std::max_element(Highest_.begin(), Highest_.end())), kPaletteSize - 1);
    PaletteList->clear();
    for (unsigned index = 0; index <= last; ++index) {
        const TPaletteEntry& entry = font.Palette[index];
        const bool isBeyond = index > paletteCount;
        QString text = QStringLiteral("%1  %2").arg(index, 3).arg(ColorName(entry));
        if (isBeyond) text += QStringLiteral("  beyond the palette");
        QPixmap swatch(14, 14);
        swatch.fill(QColor(entry.Red, entry.Green, entry.Blue));
        {
            // A border, so that a white or a light entry shows against a light list.
            QPainter border(&swatch);
            border.setPen(kSwatchBorder);
            border.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
        }
        auto* item = new QListWidgetItem(QIcon(swatch), text, PaletteList);
        if (isBeyond) item->setForeground(kBeyondPalette);
    }
    UpdatePaintIndices();
}

void TGlyphTable::UpdatePaintIndices() {
    const TBmfFont& font = Font();
    PaintIndices->setText(QStringLiteral("Left button: %1 %2\nRight button: %3 %4")
                              .arg(State_.LeftIndex)
                              .arg(ColorName(font.Palette[State_.LeftIndex]))
                              .arg(State_.RightIndex)
                              .arg(ColorName(font.Palette[State_.RightIndex])));
    SwapEntriesButton->setText(QStringLiteral("Swap %1 and %2").arg(State_.LeftIndex).arg(State_.RightIndex));
    // An entry swapped with itself would change nothing.
    SwapEntriesButton->setEnabled(State_.LeftIndex != State_.RightIndex);
    for (int row = 0; row < PaletteList->count(); ++row) {
        QListWidgetItem* item = PaletteList->item(row);
        QFont shown = item->font();
        shown.setBold(row == State_.LeftIndex || row == State_.RightIndex);
        item->setFont(shown);
    }
}

void TGlyphTable::ShowOutOfMemory() { Details->setText(QStringLiteral("Not enough memory to show this glyph")); }

}  // namespace bmf
