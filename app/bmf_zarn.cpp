#include "bmf_zarn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "bmf/code_page.h"
#include "code_page_validator.h"

namespace bmf {

TForm1* Form1 = nullptr;

namespace {

// The info text as the text box shows it: up to its first zero byte, in the code page.
QString InfoTextToBox(const std::string& bytes) {
    const std::u32string text = DecodeText(ShownText(bytes));
    return QString::fromStdU32String(text);
}

// File names go to the font core as the bytes the file system uses, whole.
std::string LocalFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The characters a key event types; Enter counts as carriage return even when the
// platform sends it without text.
QString TypedCharacters(const QKeyEvent& event) {
    if (event.text().isEmpty() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        return QStringLiteral("\r");
    }
    return event.text();
}

}  // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QWidget(parent), OpenDialog1(this), Arguments_(arguments) {
    // A small control font (Qt's default family stands in for the Windows one, which Linux
    // lacks), set before the controls exist so that none of them is set up twice.
    QFont controlFont = font();
    controlFont.setPixelSize(11);
    setFont(controlFont);
    // The controls exist before anything could ask for a render.
    CreateControls();
    setWindowTitle(QStringLiteral("bmf test"));
    move(192, 107);
    resize(302, 146);
    setMinimumSize(302, 146);
    // Clicking the black area gives the window itself the focus, so that "+" and "-" work.
    setFocusPolicy(Qt::ClickFocus);
    // Every paint covers the whole window with the last rendering.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas_.Resize(width(), height());
    FormCreate();
}

TForm1::TForm1() : TForm1(QCoreApplication::arguments()) {}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreateControls() {
    Edit1 = new QLineEdit(QStringLiteral("SAMPLE TEXT"), this);
    Edit1->setGeometry(24, 4, 265, 21);
    Edit1->setValidator(new TCodePageValidator(Edit1));
    Edit1->installEventFilter(this);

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

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, ScrollBar1);
    Button1->setFocus();
}

void TForm1::Activate() { FormActivate(); }

void TForm1::FormCreate() {
    OpenDialog1.InitialDir = QStringLiteral(".");
    const QString argument = Arguments_.value(1);
    if (!QFileInfo(argument).isFile()) return;
    OpenDialog1.FileName = argument;
    LoadAndApply(argument);
    Activate();
}

void TForm1::FormActivate() {
    if (Canvas_.Width() != width() || Canvas_.Height() != height()) Canvas_.Resize(width(), height());
    RenderText(Canvas_, width(), height(), Font, InfoTextBytes(), Scale, Pen);
    update();
}

void TForm1::FormResize() { Activate(); }

void TForm1::FormKeyPress(QChar key) {
    if (key == QLatin1Char('+')) Scale = static_cast<std::uint8_t>(Scale + 1);
    if (key == QLatin1Char('-')) Scale = static_cast<std::uint8_t>(Scale - 1);
    Activate();
}

// Saves only over the file the current font came from: after a pick that could not be
// opened, or a file that held no font, the dialog names a file this font was never read
// from, and writing it would destroy that file's contents.
void TForm1::FormDblClick() {
    const QString fileName = OpenDialog1.FileName;
    if (fileName.isEmpty() || fileName != LoadedFileName_) return;
    const TReplaceResult result = SaveFont(Font, InfoTextBytes(), LocalFileName(fileName));
    if (!result.Ok()) {
        std::fprintf(stderr, "bmf_zarn: %s: %s\n", LocalFileName(fileName).c_str(), result.Message().c_str());
    }
}

void TForm1::FormDestroy() { Font.ClearGlyphs(); }

void TForm1::Edit1KeyPress(QChar key) {
    if (key == QChar(13)) Activate();
}

void TForm1::Button1Click() {
    if (!OpenDialog1.Execute()) return;
    LoadAndApply(OpenDialog1.FileName);
    Activate();
}

void TForm1::ScrollBar1Change() {
    Scale = static_cast<std::uint8_t>(ScrollBar1->value());
    Activate();
}

// The file name is used whole; the core handles names of any length.
void TForm1::LoadAndApply(const QString& fileName) {
    const TLoadResult result = LoadFont(Font, LocalFileName(fileName));
    if (!result.Opened) return;
    LoadedFileName_ = result.Report.IsFont ? fileName : QString();
    Scale = static_cast<std::uint8_t>(ScrollBar1->value() & 0xFF);
    Edit1->setText(InfoTextToBox(result.Report.Text));
}

std::string TForm1::InfoTextBytes() const {
    // The validator keeps the box encodable; should anything slip past it, what encodes is drawn.
    return EncodeText(Edit1->text().toStdU32String()).Bytes;
}

QImage TForm1::CanvasImage() const {
    return QImage(reinterpret_cast<const uchar*>(Canvas_.Pixels()), Canvas_.Width(), Canvas_.Height(),
                  static_cast<qsizetype>(Canvas_.Width()) * 4, QImage::Format_RGB32);
}

QImage TForm1::Rendering() const { return CanvasImage().copy(); }

// Shows the last rendering again; rendering itself happens only on a redraw request.
void TForm1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);  // beyond the canvas, until the next render resizes it
    painter.drawImage(event->rect(), CanvasImage(), event->rect());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
void TForm1::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!hasFocus()) return;
    for (QChar key : TypedCharacters(*event)) FormKeyPress(key);
}

// Only the black area saves; a double click a control passed on is not one.
void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (childAt(event->position().toPoint()) != nullptr) return;
    FormDblClick();
}

// The window is the program's only one: closing it ends the program, so the glyphs go now.
void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FormDestroy();
}

// Edit1's key press: the character then goes on to the text box as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        for (QChar key : TypedCharacters(*static_cast<QKeyEvent*>(event))) Edit1KeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bmf
