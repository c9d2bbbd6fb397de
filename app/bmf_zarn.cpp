#include "bmf_zarn.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <span>

#include "bmf/bmf_reader.h"
#include "bmf/code_page.h"
#include "bmf/font_format.h"
#include "bmf/hit_test.h"
#include "bmf/png_encoder.h"
#include "code_page_validator.h"
#include "feedback.h"
#include "glyph_window.h"
#include "import_dialog.h"
#include "memory_guard.h"

namespace bmf {

TForm1* Form1 = nullptr;

namespace {

const QString kTitle = QStringLiteral("bmf test");
const QString kTitleSeparator = QStringLiteral(" \u2014 ");

// The info text as the text box shows it: up to its first zero byte, in the code page.
QString InfoTextToBox(std::string_view bytes) {
    const std::u32string text = DecodeText(ShownText(bytes));
    return QString::fromStdU32String(text);
}

// The characters a key event types; Enter counts as carriage return even when the
// platform sends it without text.
QString TypedCharacters(const QKeyEvent& event) {
    if (event.text().isEmpty() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        return QStringLiteral("\r");
    }
    return event.text();
}

// The first local file among dropped data, its name as the bytes the URL encodes (a file
// manager percent-encodes every byte, so a name that is not UTF-8 arrives whole).
QString DroppedFileName(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) return FileNameToQString(bytes.toStdString());
    }
    return {};
}

// The drawing as PNG file bytes, empty when it cannot be encoded: with a palette, as
// bmf-tool writes its pictures, since a drawing of one font has at most 256 colours.
std::vector<std::uint8_t> DrawingPng(const TRasterCanvas& canvas) {
    const std::span<const std::uint32_t> pixels(canvas.Pixels(),
                                                static_cast<std::size_t>(canvas.Width()) * canvas.Height());
    if (const auto picture = IndexRgb32(canvas.Width(), canvas.Height(), pixels)) return EncodePng(*picture).Bytes;
    return EncodePng(Rgb32ToRgba(canvas.Width(), canvas.Height(), pixels)).Bytes;
}

}  // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent)
    : QWidget(parent),
      OpenDialog1(this),
      SaveDialog1(this),
      SaveDialog2(this),
      MessageDialog1(this),
      Arguments_(arguments),
      View_(*this, Document, Scale, Pen, PenStart),
      Files_(Document, MessageDialog1, SaveDialog2) {
    // A small control font (Qt's default family stands in for the Windows one, which Linux
    // lacks), set before the controls exist so that none of them is set up twice.
    QFont controlFont = font();
    controlFont.setPixelSize(11);
    setFont(controlFont);
    // The controls exist before anything could ask for a render.
    CreateControls();
    CreateMenu();
    setWindowTitle(kTitle);
    move(192, 107);
    resize(302, 146);
    setMinimumSize(302, 146);
    // Clicking the black area gives the window itself the focus, so that "+" and "-" work.
    setFocusPolicy(Qt::ClickFocus);
    // Every paint covers the whole window with the last rendering.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    SaveDialog1.Filter = QStringLiteral("PNG images (*.png)");
    SaveDialog1.DefaultSuffix = QStringLiteral("png");
    SaveDialog2.Filter = QStringLiteral("Bitmap files (*.bmf);;All files (*.*)");
    SaveDialog2.DefaultSuffix = QStringLiteral("bmf");
    View_.ResizeCanvas();
    View_.SetCovers({Edit1, Button1}, {ScrollBar1}, MessageLine);
    View_.OnMessage = [this](const QString& message) { ShowMessage(message); };
    // A message that the drawing is cut off no longer holds once it is back in view.
    View_.OnBackInView = [this](TCutSides before) {
        if (PassingMessage_ == CutFeedback(before)) ShowMessage({});
        if (PassingMessage_ == MagnificationFeedback(Scale, before)) ShowMessage(MagnificationFeedback(Scale, {}));
    };
    Files_.InfoText = [this] { return InfoTextBytes(); };
    Files_.ShowMessage = [this](const QString& message) { ShowMessage(message); };
    Files_.Warn = [this](const QString& title, const QString& message, const QString& more) {
        Warn(title, message, more);
    };
    // The open dialog names the file saved, so that the next pick starts there.
    Files_.Written = [this](const QString& target, const std::string& infoText) {
        OpenDialog1.FileName = target;
        ShowWhatWasSaved(infoText);
    };
    TGuardedApplication::SetMainReporter(this);
    connect(&Document, &TFontDocument::ModifiedChanged, this, [this] { UpdateTitle(); });
    connect(&Document, &TFontDocument::FileNameChanged, this, [this] { UpdateTitle(); });
    // An edit shows in the drawing at once.
    connect(&Document, &TFontDocument::GlyphChanged, this, [this](int code) { View_.FollowGlyph(code); });
    connect(&Document, &TFontDocument::PaletteChanged, this, [this] { View_.RerenderAll(); });
    connect(&Document, &TFontDocument::HeaderChanged, this, [this] { View_.RerenderAll(); });
    connect(&Document, &TFontDocument::FontReplaced, this, [this] { View_.ForgetGlyph(); });
    // Said on both windows' lines: the glyph window is where the editing happens.
    connect(&Document, &TFontDocument::OldestStepsDropped, this, [this] {
        ShowMessage(Document.DroppedStepsNote());
        if (GlyphTable_) GlyphTable_->ShowMessage(Document.DroppedStepsNote());
    });
    // A font that another replaced takes its problems off the message line.
    connect(&Document, &TFontDocument::FontReplaced, this, [this] { RefreshMessageLine(); });
    MessageTimer_.setSingleShot(true);
    connect(&MessageTimer_, &QTimer::timeout, this, [this] {
        PassingMessage_.clear();
        RefreshMessageLine();
    });
    // The one handler that runs outside the event dispatch, inside the constructor.
    RunGuarded([this] { FormCreate(); }, [this] { ShowOutOfMemory(); });
}

TForm1::TForm1() : TForm1(QCoreApplication::arguments()) {}

TForm1::~TForm1() {
    if (TGuardedApplication::MainReporter() == this) TGuardedApplication::SetMainReporter(nullptr);
    const QSignalBlocker quiet(Document);  // nothing is left to show the released glyphs
    FormDestroy();
}

void TForm1::CreateControls() {
    Edit1 = new QLineEdit(QStringLiteral("SAMPLE TEXT"), this);
    Edit1->setGeometry(24, 4, 265, 21);
    auto* validator = new TCodePageValidator(Edit1);
    validator->OnLeftOut = [this](const TFittedText& fitted) { ShowMessage(LeftOutFeedback(fitted)); };
    validator->Guard(*Edit1);
    // The validator holds the box to its length, so that a paste too long for it is
    // refused like any other and the window can say what it left out; Qt's own limit
    // would cut it silently.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Document.SetTypedInfoText(InfoTextBytes()); });

    Button1 = new QPushButton(QStringLiteral("^"), this);
    Button1->setGeometry(4, 4, 17, 22);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setGeometry(4, 32, 12, 81);
    ScrollBar1->setRange(1, 32);
    ScrollBar1->setValue(1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setCursor(Qt::SizeVerCursor);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });

    // Below the drawing like the other controls, so that no rendering covers what it says.
    // The mouse goes through it to the black area beneath: it must not swallow a double
    // click, a right click or a drop meant for the window.
    MessageLine = new QLabel(this);
    MessageLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    MessageLine->setObjectName(QStringLiteral("MessageLine"));
    MessageLine->setTextFormat(Qt::PlainText);
    MessageLine->setWordWrap(true);
    MessageLine->setAutoFillBackground(true);
    MessageLine->setMargin(2);
    MessageLine->hide();

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, ScrollBar1);
    Button1->setFocus();
}

// The actions, whose shortcuts work from the start; the menu that shows them is made on
// its first use (PopupMenu), so that the first frame does not wait for it.
void TForm1::CreateMenu() {
    const auto item = [this](const QString& text, QKeySequence shortcut, void (TForm1::*handler)()) {
        auto* action = new QAction(text, this);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        MenuItems_.push_back(action);
        addAction(action);  // the shortcut works while the window is active, menu closed
        return action;
    };
    OpenItem = item(QStringLiteral("Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::OpenItemClick);
    ImportItem = item(QStringLiteral("Import\u2026"), QKeySequence(Qt::CTRL | Qt::Key_I), &TForm1::ImportItemClick);
    SaveItem = item(QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::SaveItemClick);
    SaveAsItem =
        item(QStringLiteral("Save as\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SaveAsItemClick);
    NewItem = item(QStringLiteral("New font"), QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::NewItemClick);
    ExportFontItem = item(QStringLiteral("Export font\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                          &TForm1::ExportFontItemClick);
    GlyphTableItem =
        item(QStringLiteral("Glyph table"), QKeySequence(Qt::CTRL | Qt::Key_G), &TForm1::GlyphTableItemClick);
    MenuItems_.push_back(nullptr);
    CreateEditItems();
    MenuItems_.push_back(nullptr);
    ExportItem = item(QStringLiteral("Export drawing as PNG\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E),
                      &TForm1::ExportItemClick);
    CopyItem = item(QStringLiteral("Copy drawing"), QKeySequence(Qt::CTRL | Qt::Key_C), &TForm1::CopyItemClick);
    // In the text box Ctrl+C copies text: the drawing only while the window itself has the focus.
    CopyItem->setShortcutContext(Qt::WidgetShortcut);
    ShowAllItem = item(QStringLiteral("Move the drawing into view"), QKeySequence(Qt::CTRL | Qt::Key_0),
                       &TForm1::ShowAllItemClick);
    ShowAllItem->setShortcutContext(Qt::WidgetShortcut);
}

QMenu& TForm1::PopupMenu() {
    if (PopupMenu1 == nullptr) {
        PopupMenu1 = new QMenu(this);
        for (QAction* action : MenuItems_) {
            if (action != nullptr) {
                PopupMenu1->addAction(action);
            } else {
                PopupMenu1->addSeparator();
            }
        }
    }
    return *PopupMenu1;
}

void TForm1::Activate() { FormActivate(); }

void TForm1::ShowOutOfMemory() { ShowMessage(QStringLiteral("Not enough memory to finish the last action")); }

void TForm1::FormCreate() {
    OpenDialog1.InitialDir = QStringLiteral(".");
    Files_.DefaultFolder = OpenDialog1.InitialDir;
    const QString argument = Arguments_.value(1);
    // A missing name or a folder is passed over quietly; anything else that exists is
    // loaded, and the load says why it refuses what is not a regular file.
    struct stat info {};
    if (::stat(FileNameFromQString(argument).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
    LoadAndApply(argument);
}

void TForm1::FormActivate() { View_.Render(InfoTextBytes()); }

void TForm1::FormResize() { Activate(); }

void TForm1::FormKeyPress(QChar key) {
    if (key == QLatin1Char('+')) {
        StepScale(1);
    } else if (key == QLatin1Char('-')) {
        StepScale(-1);
    } else {
        Activate();
    }
}

// "+" and "-" (one step each) and Ctrl+wheel: the scale moves modulo 256, then redraws.
void TForm1::StepScale(int steps) {
    Scale = static_cast<std::uint8_t>(Scale + steps);
    // The scroll bar shows the scale while its range can, without a redraw of its own:
    // the one below is the only one.
    if (Scale >= ScrollBar1->minimum() && Scale <= ScrollBar1->maximum()) {
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setValue(Scale);
    }
    Activate();
    ShowMessage(MagnificationFeedback(Scale, View_.Cut()));
}

void TForm1::MoveDrawing(std::int64_t dx, std::int64_t dy) {
    View_.MoveBy(dx, dy);
    Activate();
}

void TForm1::FormDblClick() { Files_.Save(); }

void TForm1::FormDestroy() { Document.ClearGlyphs(); }

void TForm1::Edit1KeyPress(QChar key) {
    if (key == QChar(13)) Activate();
}

// The dialog's file name follows only what is opened: LoadAndApply sets it again, unless
// the user keeps the unsaved changes after all.
void TForm1::Button1Click() {
    const QString previous = OpenDialog1.FileName;
    if (!OpenDialog1.Execute()) return;
    const QString chosen = OpenDialog1.FileName;
    OpenDialog1.FileName = previous;
    LoadAndApply(chosen);
}

void TForm1::ScrollBar1Change() {
    Scale = static_cast<std::uint8_t>(ScrollBar1->value());
    Activate();
    ShowMessage(MagnificationFeedback(Scale, View_.Cut()));
}

void TForm1::OpenItemClick() { Button1Click(); }

void TForm1::SaveItemClick() { FormDblClick(); }

void TForm1::GlyphTableItemClick() {
    if (!GlyphTable_) {
        GlyphTable_ = std::make_unique<TGlyphTable>(Document);
        GlyphTable_->OnInsertCharacter = [this](std::uint8_t code) { InsertCharacter(code); };
        // The glyph window's "Info text" field is this text box, shown twice.
        GlyphTable_->ShowInfoText(Edit1->text());
        GlyphTable_->InfoTextField->setValidator(Edit1->validator());
        GlyphTable_->OnInfoTextEdited = [this](const QString& text) { Edit1->setText(text); };
        connect(Edit1, &QLineEdit::textChanged, GlyphTable_.get(),
                [this](const QString& text) { GlyphTable_->ShowInfoText(text); });
        // The same entries, so that their shortcuts work in either window.
        GlyphTable_->FileMenu->addActions({NewItem, SaveItem, SaveAsItem, ExportFontItem});
        // Undo and redo first, above the glyph window's own entries.
        GlyphTable_->EditMenu->insertActions(GlyphTable_->EditMenu->actions().value(0), {UndoItem, RedoItem});
        // Beside the main window where the screen has room, so that neither hides the other.
        const QPoint beside = frameGeometry().topRight() + QPoint(8, 0);
        const QScreen* shown = screen();
        if (shown != nullptr && shown->availableGeometry().contains(beside + QPoint(GlyphTable_->width(), 0))) {
            GlyphTable_->move(beside);
        }
    }
    GlyphTable_->show();
    GlyphTable_->raise();
    GlyphTable_->activateWindow();
}

void TForm1::ExportItemClick() {
    Document.CommitTyping();
    if (SaveDialog1.FileName.isEmpty() && !Document.FileName().isEmpty()) {
        QString proposed = Document.FileName();
        if (proposed.endsWith(QStringLiteral(".bmf"), Qt::CaseInsensitive)) proposed.chop(4);
        SaveDialog1.FileName = proposed + QStringLiteral(".png");
    }
    if (!SaveDialog1.Execute()) return;
    const std::string name = FileNameFromQString(SaveDialog1.FileName);
    const QString shown = ShownFileName(name);
    const auto refuse = [&](const QString& reason) {
        Warn(QStringLiteral("Not exported"), shown + QStringLiteral(": not exported: ") + reason);
    };
    if (!SaveDialog1.FileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        refuse(QStringLiteral("the drawing is written as PNG only; use a name ending in .png"));
        return;
    }
    const TRasterCanvas& canvas = View_.Canvas();
    const std::vector<std::uint8_t> png = DrawingPng(canvas);
    if (png.empty()) {
        refuse(QStringLiteral("the PNG could not be encoded"));
        return;
    }
    const TReplaceResult result = ReplaceFile(name, png);
    if (!result.Ok()) {
        refuse(QString::fromStdString(result.Message()));
        return;
    }
    ShowMessage(QStringLiteral("Exported the drawing to %1 (%2 x %3 pixels, %4 bytes)")
                    .arg(shown)
                    .arg(canvas.Width())
                    .arg(canvas.Height())
                    .arg(png.size()));
}

void TForm1::CopyItemClick() {
    const QImage image = Rendering();
    QGuiApplication::clipboard()->setImage(image);
    ShowMessage(QStringLiteral("Copied the drawing (%1 x %2 pixels)").arg(image.width()).arg(image.height()));
}

void TForm1::ShowAllItemClick() {
    View_.ShowAll(InfoTextBytes());
    Activate();
}

// The dialog's file name becomes the dropped file (LoadAndApply), so that a save afterwards
// goes where a pick in the dialog would have sent it. A file of a format that is imported
// (a PCF, a console font, ...) opens the Import dialog with it instead.
void TForm1::FormDragDrop(const QMimeData& mimeData) {
    const QString fileName = DroppedFileName(mimeData);
    if (fileName.isEmpty()) return;
    // A font of another format is imported, not opened.
    const TFontFormat* format = FormatOfFile(FileNameFromQString(fileName));
    if (format != nullptr && format->CanRead() && format != FormatOfFile("font.bmf")) {
        ImportDialog().FileEdit->setText(fileName);
        ImportItemClick();
        return;
    }
    LoadAndApply(fileName);
}

void TForm1::InsertCharacter(std::uint8_t code) {
    if (code == 0) {
        ShowMessage(QStringLiteral("Code 0 cannot be typed: a zero byte ends the info text"));
        return;
    }
    Edit1->insert(QString(QChar(static_cast<char16_t>(DecodeCodePageByte(code)))));
}

// Load and apply, then the redraw. The file is read first: when it cannot be, nothing
// changes and nothing is asked, but the dialog names it and the window redraws, as after
// any pick. Otherwise its contents replace the document once unsaved changes are settled;
// keeping them leaves everything as it was, the dialog's file name included, and draws
// nothing.
void TForm1::LoadAndApply(const QString& fileName) {
    auto read = std::make_shared<TFontOpenRead>(TFontDocument::Read(fileName));
    if (!read->Result.Opened) {
        OpenDialog1.FileName = fileName;
        Files_.Opened(fileName);
        ShowMessage(LoadFeedback(FileNameFromQString(fileName), read->Result));
        Activate();
        return;
    }
    Files_.SettleChanges([this, read] { ApplyLoad(std::move(*read)); });
}

// A font's problems then stand on the message line until it is saved or another loads
// (RefreshMessageLine); what a file that held no font says passes like any message. The
// drawing starts at (32, 32) again.
void TForm1::ApplyLoad(TFontOpenRead read) {
    OpenDialog1.FileName = read.FileName;
    Files_.Opened(read.FileName);
    Files_.Loaded(read.Identity);
    const bool isFont = read.Result.Report.IsFont;
    const QString feedback = LoadFeedback(FileNameFromQString(read.FileName), read.Result);
    // The text box shows the info text, or for a file that is not a font the bytes found
    // where the signature should be.
    const QString text = InfoTextToBox(read.Font.InfoText);
    Document.Open(std::move(read));
    Scale = static_cast<std::uint8_t>(ScrollBar1->value() & 0xFF);
    View_.Restart();
    Edit1->setText(text);
    ShowMessage(isFont ? QString() : feedback);
    Activate();
}

// The file took the box's first 255 bytes, one a character: the box keeps just those, so
// that it shows what was saved and the title's "*" goes. The rest is removed as an edit,
// which the box's own undo can bring back.
void TForm1::ShowWhatWasSaved(const std::string& infoText) {
    if (infoText.size() <= kMaxInfoLength || InfoTextBytes() != infoText) return;
    Edit1->setSelection(static_cast<int>(kMaxInfoLength), static_cast<int>(Edit1->text().size() - kMaxInfoLength));
    Edit1->del();
}

// On the message line and in a warning box, with `more` below it in the box.
void TForm1::Warn(const QString& title, const QString& message, const QString& more) {
    ShowMessage(message);
    MessageDialog1.Kind = TMessageDialog::TKind::Warning;
    MessageDialog1.Title = title;
    MessageDialog1.Text = more.isEmpty() ? message : message + QStringLiteral("\n\n") + more;
    MessageDialog1.Execute();
}

// A message passes: it stays until the timer runs out or the next message replaces it,
// and an empty one only ends the last.
void TForm1::ShowMessage(const QString& message) {
    PassingMessage_ = message;
    if (message.isEmpty()) {
        MessageTimer_.stop();
    } else {
        MessageTimer_.start(MessageTimeout);
    }
    RefreshMessageLine();
}

// The passing message, else the problems of the font as loaded, which a save clears.
void TForm1::RefreshMessageLine() {
    const QString shown = PassingMessage_.isEmpty()
                              ? ProblemsFeedback(FileNameFromQString(Document.FileName()), Document.Problems())
                              : PassingMessage_;
    MessageLine->setText(shown);
    MessageLine->setVisible(!shown.isEmpty());
    PlaceMessageLine();
}

QString TForm1::Message() const { return MessageLine->isHidden() ? QString() : MessageLine->text(); }

// Along the bottom edge, as high as its text needs, but never over the scroll bar.
void TForm1::PlaceMessageLine() {
    if (MessageLine->isHidden()) return;
    const int oneLine = MessageLine->fontMetrics().height() + 2 * MessageLine->margin();
    const int room = std::max(oneLine, height() - ScrollBar1->geometry().bottom() - 3);
    const int wanted = MessageLine->heightForWidth(width());
    const int lineHeight = std::clamp(wanted > 0 ? wanted : oneLine, oneLine, room);
    MessageLine->setGeometry(0, height() - lineHeight, width(), lineHeight);
}

// "NAME — bmf test" with a "*" after NAME while there are unsaved changes (edits, a box
// that differs from the info text the file holds, or an import not yet saved); NAME is
// Document.ShownName(): "STEM (imported)" for an import and "untitled" for a new font
// until a save names a file. The title is "bmf test" while no font is loaded.
void TForm1::UpdateTitle() {
    if (!Document.HoldsFont()) {
        setWindowTitle(kTitle);
        return;
    }
    setWindowTitle(Document.ShownName() + (Document.IsModified() ? QStringLiteral("*") : QString()) + kTitleSeparator +
                   kTitle);
}

std::string TForm1::InfoTextBytes() const {
    // The validator keeps the box encodable; should anything slip past it, what encodes is drawn.
    return EncodeText(Edit1->text().toStdU32String()).Bytes;
}

bool TForm1::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    if (!View_.ShowToolTip(*static_cast<QHelpEvent*>(event))) event->ignore();
    return true;
}

void TForm1::paintEvent(QPaintEvent* event) { View_.Paint(*event); }

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceMessageLine();
    FormResize();
}

// Some desktops never activate a new window, so the first show draws too.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Shown_) return;
    Shown_ = true;
    Activate();
}

// Only the first activation draws: coming back from another program or from the dialog does not.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || Activated_) return;
    Activated_ = true;
    Activate();
}

// Keys reach FormKeyPress only while the window itself has the focus; Qt hands on the
// keys a control ignores (Enter in the text box, "+" on the button), and those stop here.
// Shift+arrow keys move the drawing by one font pixel, at least 8 screen pixels.
void TForm1::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!hasFocus()) return;
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        const int step = std::max<int>(Scale, 8);
        const int dx = event->key() == Qt::Key_Left ? -step : event->key() == Qt::Key_Right ? step : 0;
        const int dy = event->key() == Qt::Key_Up ? -step : event->key() == Qt::Key_Down ? step : 0;
        if (dx != 0 || dy != 0) {
            MoveDrawing(dx, dy);
            return;
        }
    }
    for (QChar key : TypedCharacters(*event)) FormKeyPress(key);
}

// The middle button drags the drawing on the black area; the pointer may then cross the
// controls, which do not see it.
void TForm1::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || childAt(event->position().toPoint()) != nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    View_.BeginDrag(event->position().toPoint());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (!View_.IsDragging() || !(event->buttons() & Qt::MiddleButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (View_.DragTo(event->position().toPoint())) Activate();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || !View_.IsDragging()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    View_.EndDrag();
}

// Ctrl+wheel steps the scale as "+" and "-" do, one step a notch (120 eighths of a degree;
// finer wheels add up to it). Without Ctrl the wheel is not the window's.
void TForm1::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    WheelAngle_ += event->angleDelta().y();
    const int steps = WheelAngle_ / 120;
    WheelAngle_ -= steps * 120;
    if (steps != 0) StepScale(steps);
}

// Only the black area saves, on a double click of the left button; a double click a
// control passed on is not one.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) != nullptr) return;
    FormDblClick();
}

// The black area's menu; the controls have their own or none.
void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (childAt(event->pos()) != nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    PopupMenu().popup(event->globalPos());
}

// Takes a drag or a drop when it carries a local file; the window and the text box share
// this. A drop is only ever a copy: the window reads the file and leaves it where it is,
// and a source told that its file moved would delete it. A drag that offers no copy is
// refused, also by the text box.
bool TForm1::TakeDrop(QDropEvent& event) {
    if (DroppedFileName(*event.mimeData()).isEmpty()) return false;
    if (!(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return true;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    if (event.type() == QEvent::Drop) FormDragDrop(*event.mimeData());
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { TakeDrop(*event); }

void TForm1::dropEvent(QDropEvent* event) { TakeDrop(*event); }

// Unsaved changes are settled first: the window closes once they are saved or discarded,
// and stays open, the glyph table with it, when they are kept. The window is the
// program's only one: closing it ends the program, so the glyph table closes with it and
// the glyphs go now.
void TForm1::closeEvent(QCloseEvent* event) {
    Document.CommitTyping();
    if (Document.IsModified() && !CloseSettled_) {
        event->ignore();
        Closing_ = true;
        Files_.SettleChanges([this] {
            CloseSettled_ = true;
            // An answer given later, in the box, closes again; one given at once lets
            // this close go on.
            if (!Closing_) close();
        });
        Closing_ = false;
        if (!CloseSettled_) return;
        event->accept();
    }
    CloseSettled_ = false;
    QWidget::closeEvent(event);
    if (GlyphTable_) GlyphTable_->close();
    FormDestroy();
}

// Edit1's key press: the character then goes on to the text box as usual. The window's
// shortcuts other than Ctrl+C work in the text box too, and a file dropped on it is
// loaded, not typed.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Undo and redo are the box's own while it has the focus, on every key the
            // document's take, whatever the platform binds.
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            if (UndoItem->shortcuts().contains(pressed)) {
                Edit1->undo();
                return true;
            }
            if (RedoItem->shortcuts().contains(pressed)) {
                Edit1->redo();
                return true;
            }
            for (QChar key : TypedCharacters(*static_cast<QKeyEvent*>(event))) Edit1KeyPress(key);
            break;
        }
        case QEvent::ShortcutOverride: {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            for (const QAction* action :
                 {OpenItem, ImportItem, SaveItem, SaveAsItem, NewItem, GlyphTableItem, ExportItem}) {
                if (action->shortcut() == pressed) return true;  // not taken by the text box
            }
            if (UndoItem->shortcuts().contains(pressed) || RedoItem->shortcuts().contains(pressed)) {
                event->accept();  // the box's: the key comes as a key press
                return true;
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (TakeDrop(*static_cast<QDropEvent*>(event))) return true;  // else text, for the box
            break;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bmf
