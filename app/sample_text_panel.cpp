/*
 * Draws sample lines with the font being edited, and lets the user pick their scale, their
 * background and lines of their own. The panel gathers the lines and choices from its controls and
 * the settings and hands them to the view, which stores them and asks for a repaint. Glyphs and
 * palette are read from the document anew at each paint, so the document's change signals need
 * only trigger an update. Text becomes code page bytes just before drawing, and each byte selects
 * a glyph.
 */
#include "sample_text_panel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "bmf/code_page.h"
#include "bmf/font_guides.h"
#include "canvas_tool.h"
#include "memory_guard.h"

namespace bmf {
namespace {

const QString kLinesKey = QStringLiteral("sample/lines");
const QString kScaleKey = QStringLiteral("sample/scale");
constexpr int kMaxScale = 16;
// In screen pixels at every scale; it is not multiplied by Scale_.
constexpr int kMargin = 4;
constexpr int kChecker = 8;  // the checkerboard's squares, in screen pixels

// The line's bytes in the code page; characters it has no byte for are left out.
std::string LineBytes(const QString& line) {
    std::string bytes;
    // One character per call, so that one that fails to encode drops out alone and the rest of the
    // line stays.
    for (const char32_t character : line.toStdU32String()) {
        const TEncodedText encoded = EncodeText(std::u32string_view(&character, 1));
        if (encoded.Ok()) bytes += encoded.Bytes;
    }
    return bytes;
}

}  // namespace

// Keeps a reference to the document, not a copy, so the document must outlive the view.
TSampleView::TSampleView(const TFontDocument& document, QWidget* parent) : QWidget(parent), Document_(document) {
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole exposed
    // area with a background before it draws glyphs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(60);
    // An edit shows at once: every change of the font repaints the sample.
    for (const auto signal :
         {&TFontDocument::PaletteChanged, &TFontDocument::HeaderChanged, &TFontDocument::FontReplaced}) {
        connect(&document, signal, this, [this] { update(); });
    }
    connect(&document, &TFontDocument::GlyphChanged, this, [this] { update(); });
}

void TSampleView::SetLines(QStringList lines) {
    Lines_ = std::move(lines);
    // The size hint depends on the number of lines and on the scale, so the layout must ask for it
    // again.
    updateGeometry();
    update();
}

void TSampleView::SetScale(int scale) {
    Scale_ = std::clamp(scale, 1, kMaxScale);
    updateGeometry();
    update();
}

void TSampleView::SetBackground(TSampleBackground background, QColor other) {
    Background_ = background;
    Other_ = other;
    update();
}

QSize TSampleView::sizeHint() const {
    const TFontRect box = UnionBox(Document_.Font());
    // The same line height as in paintEvent; change both together. With a box 10 high at scale 2 a
    // line takes (10 + 1) * 2 = 22 pixels, so three lines ask for 8 + 66 = 74. A box of height 0
    // counts as 1.
    const int lineHeight = (std::max(box.Height, 1) + 1) * Scale_;
    return {400, 2 * kMargin + static_cast<int>(Lines_.size()) * lineHeight};
}

// Each line on a pen line of its own, spaced by the union box of all glyphs; each glyph's
// non-zero pixels in its palette colours, index 0 showing the background as the font's
// transparent ground.
void TSampleView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    switch (Background_) {
        case TSampleBackground::Black: painter.fillRect(event->rect(), Qt::black); break;
        case TSampleBackground::White: painter.fillRect(event->rect(), Qt::white); break;
        case TSampleBackground::Other: painter.fillRect(event->rect(), Other_); break;
        case TSampleBackground::Checkerboard:
            // Runs from the widget's corner rather than the exposed rectangle's, so the squares
            // stay in place when only a part is repainted.
            for (int y = 0; y < height(); y += kChecker) {
                for (int x = 0; x < width(); x += kChecker) {
                    const bool light = ((x / kChecker) + (y / kChecker)) % 2 == 0;
                    painter.fillRect(x, y, kChecker, kChecker,
                                     light ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x99, 0x99, 0x99));
                }
            }
            break;
    }
    // A paint cut short keeps what it drew and says nothing (it is not an action of the
    // user's); hence a guard of its own rather than the application's, which reports.
    RunGuarded(
        [&] {
            const TBmfFont& font = Document_.Font();
            const TFontRect box = UnionBox(font);
            const int lineHeight = (std::max(box.Height, 1) + 1) * Scale_;
            // Lowers the first pen line by what the glyphs reach above it: with Top -3 at scale 2
            // the pen starts at 4 + 6 = 10, and the highest pixel lands on the margin at 4. The
            // left side works the same way.
            int penY = kMargin - std::min(box.Top, 0) * Scale_;
            for (const QString& line : Lines_) {
                int penX = kMargin - std::min(box.Left, 0) * Scale_;
                for (const char byte : LineBytes(line)) {
                    // Where char is signed, bytes from 0x80 up are negative and would index before
                    // the table without the cast.
                    const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(byte)];
                    // A glyph without pixels draws nothing but still moves the pen by its advance.
                    for (int row = 0; row < glyph.Height && glyph.PixelCount() > 0; ++row) {
                        for (int column = 0; column < glyph.Width; ++column) {
                            const std::uint8_t index = glyph.Pixel(column, row);
                            if (index == 0) continue;
                            const TPaletteEntry& entry = font.Palette[index];
                            painter.fillRect(penX + (glyph.OffsetX + column) * Scale_,
                                             penY + (glyph.OffsetY + row) * Scale_, Scale_, Scale_,
                                             QColor(entry.Red, entry.Green, entry.Blue));
                        }
                    }
                    penX += (glyph.Advance + font.ExtraAdvance) * Scale_;
                    if (penX > width()) break;
                }
                penY += lineHeight;
                // Stops once even the highest pixel of the next line would fall below the widget.
                if (penY + std::min(box.Top, 0) * Scale_ > height()) break;
            }
        },
        [] {});
}

QString TSamplePanel::Pangram() { return QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789"); }

// Every code of the code page whose character is a letter, in code order.
QString TSamplePanel::CodePageLetters() {
    QString letters;
    // Starts at 0x20, past the control codes.
    for (int code = 0x20; code < kCodeCount; ++code) {
        const QString character =
            QString::fromStdU32String(std::u32string(1, DecodeCodePageByte(static_cast<std::uint8_t>(code))));
        if (!character.isEmpty() && character.at(0).isLetter()) letters += character;
    }
    return letters;
}

TSamplePanel::TSamplePanel(const TFontDocument& document, QWidget* parent) : QWidget(parent) {
    View = new TSampleView(document, this);
    OwnLines = new QPlainTextEdit(this);
    OwnLines->setObjectName(QStringLiteral("SampleLines"));
    OwnLines->setPlaceholderText(QStringLiteral("Your own lines"));
    OwnLines->setMaximumHeight(64);
    OwnLines->setPlainText(EditorSettings().value(kLinesKey).toString());
    ScaleBox = new QSpinBox(this);
    ScaleBox->setRange(1, kMaxScale);
    // A missing setting gives 2; one that is not a number reads as 0 and is raised to 1.
    ScaleBox->setValue(std::clamp(EditorSettings().value(kScaleKey, 2).toInt(), 1, kMaxScale));
    BackgroundBox = new QComboBox(this);
    // The rows must keep the order of TSampleBackground, as ChooseBackground casts the row number
    // to it.
    BackgroundBox->addItems({QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Checkerboard"),
                             QStringLiteral("Other\u2026")});

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Scale"), this));
    options->addWidget(ScaleBox);
    options->addWidget(new QLabel(QStringLiteral("Background"), this));
    options->addWidget(BackgroundBox);
    options->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(options);
    layout->addWidget(View, 1);
    layout->addWidget(OwnLines);

    // Connected only after the stored values are in place, so loading them does not write them
    // back. The view therefore gets its first scale and lines from the explicit calls at the end.
    connect(OwnLines, &QPlainTextEdit::textChanged, this, [this] {
        EditorSettings().setValue(kLinesKey, OwnLines->toPlainText());
        ShowLines();
    });
    connect(ScaleBox, &QSpinBox::valueChanged, this, [this](int scale) {
        EditorSettings().setValue(kScaleKey, scale);
        View->SetScale(scale);
    });
    // Unlike a signal for a changed index, activated also fires when the current row is picked
    // again, so "Other" can be chosen twice in a row to get a new colour.
    connect(BackgroundBox, &QComboBox::activated, this, [this](int row) { ChooseBackground(row); });
    View->SetScale(ScaleBox->value());
    ShowLines();
}

void TSamplePanel::ShowLines() {
    QStringList lines{Pangram(), CodePageLetters()};
    for (const QString& line : OwnLines->toPlainText().split(QChar('\n'))) {
        // Empty lines are skipped and take no room in the sample.
        if (!line.isEmpty()) lines << line;
    }
    View->SetLines(lines);
}

void TSamplePanel::ChooseBackground(int row) {
    const auto background = static_cast<TSampleBackground>(row);
    if (background != TSampleBackground::Other) {
        View->SetBackground(background);
        return;
    }
    const auto take = [this](const QColor& color) {
        // An invalid colour leaves the view's background as it was.
        if (color.isValid()) View->SetBackground(TSampleBackground::Other, color);
    };
    if (ColorDialogHook) {
        if (const std::optional<QColor> color = ColorDialogHook(Qt::darkBlue)) take(*color);
        return;
    }
    // open() returns at once; the colour arrives later through colorSelected, which is emitted
    // only when the user accepts. The dialog deletes itself on closing.
    auto* dialog = new QColorDialog(Qt::darkBlue, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QColorDialog::colorSelected, this, take);
    dialog->open();
}

}  // namespace bmf
