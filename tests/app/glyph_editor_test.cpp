// The glyph editor keeps what the user typed and made: a value typed in a metrics box
// reaches the file and the history before a save, undo or redo; steps on several glyphs.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>

#include "bmf/bmf_reader.h"
#include "canvas_tool.h"
#include "editor_input.h"
#include "metrics_panel.h"
#include "sample_text_panel.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// Typed without Enter: the box holds the text, nothing is applied yet.
void TypeWithoutEnter(QSpinBox& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
}

TBmfFont Reloaded(const QString& path) {
    TBmfFont font;
    LoadFont(font, FilePath(path).string());
    return font;
}

}  // namespace

class TGlyphEditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    QString Path_;

    std::unique_ptr<TForm1> StartEditing(int code) {
        auto form = StartWindow(Path_);
        if (!form) return nullptr;
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        if (table == nullptr || !QTest::qWaitForWindowActive(table, 5000)) return nullptr;
        table->SelectCode(code);
        return form;
    }

private slots:
    // The tool and the sample text are kept in the settings: each test starts with the
    // pencil and no lines of the user's, and leaves them so.
    void init() {
        Path_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), HelloBuilder().Bytes());
        SaveTool(TCanvasTool::Pencil);
        EditorSettings().remove(QStringLiteral("sample"));
    }
    void cleanup() {
        SaveTool(TCanvasTool::Pencil);
        EditorSettings().remove(QStringLiteral("sample"));
        EditorSettings().remove(QStringLiteral("editor/canvas-zoom"));
    }

    // Ctrl+S with "50" typed in Advance: the file holds 50, the title's "*" stays gone
    // when the box then loses the focus, and the step is one in the history.
    void SaveCommitsTheTypedValue() {
        auto form = StartEditing('e');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TMetricBox& advance = *table.Metrics->Box(TGlyphMetric::Advance);
        TypeWithoutEnter(advance, QStringLiteral("50"));
        QCOMPARE(form->Document.UndoStack().count(), 0);
        QTest::keyClick(&advance, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(int(Reloaded(Path_).Glyphs['e'].Advance), 50);
        QCOMPARE(form->Document.UndoStack().count(), 1);
        QVERIFY(!form->Document.IsModified());
        table.Grid->setFocus();
        QVERIFY(!form->Document.IsModified());
        QVERIFY2(!table.windowTitle().endsWith(QChar('*')), qPrintable(table.windowTitle()));
    }

    // With the focus in a box, Ctrl+Z undoes the font's last step (the typed value, now one
    // step, first), and Ctrl+Shift+Z and Ctrl+Y redo it; the box shows the glyph's value.
    void UndoKeysInABoxAreTheFonts() {
        auto form = StartEditing('e');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        table.Canvas->setFocus();
        QTest::keyClick(table.Canvas, Qt::Key_H,
                        Qt::ControlModifier | Qt::ShiftModifier);  // a flip: the font's last step
        QCOMPARE(document.UndoStack().count(), 1);
        const TBmfGlyph flipped = document.Font().Glyphs['e'];
        TMetricBox& width = *table.Metrics->Box(TGlyphMetric::Width);
        width.setFocus();
        QTest::keyClick(&width, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(document.UndoStack().index(), 0);
        QVERIFY(document.Font().Glyphs['e'] != flipped);
        QTest::keyClick(&width, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(document.Font().Glyphs['e'] == flipped);
        QTest::keyClick(&width, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&width, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(document.Font().Glyphs['e'] == flipped);

        TypeWithoutEnter(width, QStringLiteral("4"));
        QTest::keyClick(&width, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(document.Font().Glyphs['e'].Width), 2);
        QCOMPARE(width.value(), 2);
        QCOMPARE(form->RedoItem->text(), QStringLiteral("Redo set Width of 'e'"));
    }

    // With every code selected, Up in Advance adds 1 to each glyph's own advance and
    // Alt+Left takes it back; codes without a glyph stay without one. A typed value sets all.
    // The wheel over a box without the focus steps nothing.
    void StepsOnSeveralGlyphsAreRelative() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        const TBmfFont& font = form->Document.Font();
        const TBmfFont original = font;
        table.Grid->setFocus();
        QTest::keyClick(table.Grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(table.SelectedCodes().size(), std::size_t{256});
        TMetricBox& advance = *table.Metrics->Box(TGlyphMetric::Advance);
        advance.setFocus();
        QTest::keyClick(&advance, Qt::Key_Up);
        for (const int code : {'H', 'e', 'l', ' '})
            QCOMPARE(int(font.Glyphs[code].Advance), original.Glyphs[code].Advance + 1);
        QCOMPARE(int(font.Glyphs['Z'].Advance), 0);
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo set Advance of 256 glyphs"));
        QTest::keyClick(&advance, Qt::Key_Left, Qt::AltModifier);
        QVERIFY2(font == original, FontDifference(font, original).c_str());

        table.Grid->setFocus();
        QWheelEvent wheel(QPointF(5, 5), advance.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&advance, &wheel);
        QVERIFY2(font == original, "the wheel stepped a box without the focus");

        advance.setFocus();
        advance.selectAll();
        QTest::keyClicks(&advance, QStringLiteral("9"));
        QTest::keyClick(&advance, Qt::Key_Return);
        for (const int code : {'H', 'e', 'Z'}) QCOMPARE(int(font.Glyphs[code].Advance), 9);
    }

    // Pixels copied from a canvas selection and pasted into another code land in its glyph
    // at their place against the pen point; whole glyphs copied from the grid replace it.
    void PasteOfPixelsIntoACode() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        const TBmfFont& font = form->Document.Font();
        table.Canvas->setFocus();
        QTest::keyClick(table.Canvas, Qt::Key_M);
        DragThrough(*table.Canvas, {BoxSquare(table, 0, 1), BoxSquare(table, 1, 2)});
        QTest::keyClick(table.Canvas, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(table.Message(), QStringLiteral("Copied 2 x 2 pixels of 'H'"));
        QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('B').center());
        QTest::keyClick(table.Grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(GlyphArt(font.Glyphs['B']), QStringLiteral("12/11/1."));
        QCOMPARE(GlyphMetrics(font.Glyphs['B']), QStringLiteral("2 3 0 0 2"));
        QCOMPARE(table.Message(), QStringLiteral("Pasted 2 x 2 pixels into 'B'"));
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo paste into 'B'"));

        QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('e').center());
        QTest::keyClick(table.Grid, Qt::Key_C, Qt::ControlModifier);
        QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('B').center());
        QTest::keyClick(table.Grid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(font.Glyphs['B'] == font.Glyphs['e']);
        QCOMPARE(table.Message(), QStringLiteral("Pasted the glyph 'e' into 'B'"));
    }

    // A step on several glyphs selects them all again when it is undone or redone, also
    // after another code was selected meanwhile.
    void UndoKeepsTheSelectionOfSeveral() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        for (const int code : {'e', 'l'})
            QTest::mouseClick(table.Grid, Qt::LeftButton, Qt::ControlModifier, table.Grid->CellRect(code).center());
        const std::vector<std::uint8_t> several{'H', 'e', 'l'};
        QCOMPARE(table.SelectedCodes(), several);
        TMetricBox& width = *table.Metrics->Box(TGlyphMetric::Width);
        width.setFocus();
        QTest::keyClick(&width, Qt::Key_Up);
        QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('o').center());
        QCOMPARE(table.SelectedCodes().size(), std::size_t{1});
        QTest::keyClick(table.Grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(table.SelectedCodes(), several);
        QCOMPARE(table.SelectedCode(), int('H'));
        table.SelectCode('o');
        QTest::keyClick(table.Grid, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(table.SelectedCodes(), several);
    }

    // Tab and Shift+Tab go between the grid and the canvas; Shift and a letter in the grid
    // select the capital; the whole-glyph keys act from the grid too.
    void KeysBetweenGridAndCanvas() {
        auto form = StartEditing('e');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        table.Grid->setFocus();
        QTest::keyClick(table.Grid, Qt::Key_Tab);
        QVERIFY2(table.Canvas->hasFocus(), "Tab from the grid");
        QTest::keyClick(table.Canvas, Qt::Key_Tab);
        QVERIFY2(table.Metrics->Box(TGlyphMetric::Width)->hasFocus(), "Tab from the canvas");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(table.Canvas, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY2(table.Grid->hasFocus(), "Shift+Tab from the canvas");
        // As the keyboard sends them: the key with Shift, and the capital as its text.
        for (const char capital : {'B', 'H', 'R', 'V'}) {
            const auto key = static_cast<Qt::Key>(capital);
            QTest::sendKeyEvent(QTest::Press, table.Grid, key, QString(QChar(capital)), Qt::ShiftModifier);
            QTest::sendKeyEvent(QTest::Release, table.Grid, key, QString(QChar(capital)), Qt::ShiftModifier);
            QCOMPARE(table.SelectedCode(), int(capital));
        }
        QCOMPARE(form->Document.UndoStack().count(), 0);
        table.SelectCode('B');
        QTest::keyClick(table.Grid, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(GlyphArt(form->Document.Font().Glyphs['B']), QStringLiteral("21/12"));
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo flip 'B' horizontally"));
    }

    // A right click on an entry chooses the right button's index and opens no menu; the "…"
    // button opens it; Swap of an entry with itself is greyed out.
    void PaletteRightClickChoosesOnly() {
        auto form = StartEditing('e');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        QWidget* list = table.PaletteList->viewport();
        QTest::mouseClick(list, Qt::RightButton, {},
                          table.PaletteList->visualItemRect(table.PaletteList->item(2)).center());
        QCOMPARE(int(table.RightIndex()), 2);
        QVERIFY2(!table.PaletteMenu->isVisible(), "a right click opened the menu");
        QVERIFY(table.SwapEntriesButton->isEnabled());
        QTest::mouseClick(list, Qt::LeftButton, {},
                          table.PaletteList->visualItemRect(table.PaletteList->item(2)).center());
        QVERIFY(!table.SwapEntriesButton->isEnabled());
        table.PaletteMenuButton->click();
        QVERIFY(QTest::qWaitFor([&] { return table.PaletteMenu->isVisible(); }, 5000));
        table.PaletteMenu->close();
    }

    // New offsets typed in a box refit the canvas so that the glyph shows whole; the
    // window opens again at the size and the zoom it was closed with.
    void CanvasRefitsAndWindowKeepsItsSize() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TGlyphCanvas& canvas = *table.Canvas;
        const auto boxShown = [&] {
            const TBmfGlyph& glyph = form->Document.Font().Glyphs['H'];
            const QRect box =
                canvas.SquareRect({glyph.OffsetX, glyph.OffsetY})
                    .united(canvas.SquareRect({glyph.OffsetX + glyph.Width - 1, glyph.OffsetY + glyph.Height - 1}));
            return canvas.rect().contains(box);
        };
        QVERIFY(boxShown());
        const int zoom = canvas.Zoom();
        TMetricBox& offsetX = *table.Metrics->Box(TGlyphMetric::OffsetX);
        offsetX.setFocus();
        offsetX.selectAll();
        QTest::keyClicks(&offsetX, QStringLiteral("60"));
        QTest::keyClick(&offsetX, Qt::Key_Return);
        QCOMPARE(int(form->Document.Font().Glyphs['H'].OffsetX), 60);
        QVERIFY2(boxShown(), "the moved glyph lies outside the canvas");
        QVERIFY(canvas.Zoom() < zoom);
        QVERIFY(canvas.IsFitted());
        // A zoom chosen stays for the next glyph, which shows whole at it.
        QTest::keyClick(&table, Qt::Key_Minus, Qt::ControlModifier);
        const int chosen = canvas.Zoom();
        QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('e').center());
        QCOMPARE(canvas.Zoom(), chosen);
        QVERIFY(!canvas.IsFitted());
        QTest::keyClick(&table, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(canvas.IsFitted());
        table.SelectCode('H');
        QTest::keyClick(&table, Qt::Key_Minus, Qt::ControlModifier);
        const int kept = canvas.Zoom();

        table.resize(table.width() + 37, table.height() + 23);
        const QSize size = table.size();
        table.close();
        form.reset();
        form = StartEditing('H');
        QVERIFY(form);
        QCOMPARE(form->GlyphTable()->size(), size);
        // The zoom chosen comes back with the window while the glyph shows whole at it; a
        // zoom it does not fit at gives way to the fit.
        QCOMPARE(form->GlyphTable()->Canvas->Zoom(), kept);
        QVERIFY(!form->GlyphTable()->Canvas->IsFitted());
        form.reset();
        EditorSettings().setValue(QStringLiteral("editor/canvas-zoom"), TGlyphCanvas::kMaxZoom);
        form = StartEditing('H');
        QVERIFY(form);
        QVERIFY(form->GlyphTable()->Canvas->IsFitted());
        QVERIFY(form->GlyphTable()->Canvas->Zoom() < TGlyphCanvas::kMaxZoom);
        form->GlyphTable()->close();
        QVERIFY(!EditorSettings().contains(QStringLiteral("editor/canvas-zoom")));
        EditorSettings().remove(QStringLiteral("editor/window-size"));
    }

    // The baseline starts where most letters end (row 3 of the hello font), lies on the
    // squares' borders, is dragged beside the glyphs and comes back with the font's file.
    void BaselineIsDraggedAndKeptPerFile() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable* table = form->GlyphTable();
        TGlyphCanvas& canvas = *table->Canvas;
        QCOMPARE(table->Baseline(), 3);
        QVERIFY(canvas.Zoom() >= 8);
        const auto lineAt = [&](int row) {
            const QImage image = canvas.grab().toImage();
            const QPoint beside(canvas.SquareRect({-2, row}).center().x(), canvas.PenPoint().y() + row * canvas.Zoom());
            return QColor(image.pixel(beside)) == QColor(0x40, 0xC0, 0x60);
        };
        QVERIFY2(lineAt(3), "no baseline on the border below row 2");
        const int x = canvas.SquareRect({-2, 0}).center().x();
        const int y = canvas.PenPoint().y() + 3 * canvas.Zoom();
        DragThrough(canvas, {QPoint(x, y), QPoint(x, y + canvas.Zoom()), QPoint(x, y + 2 * canvas.Zoom() + 1)});
        QCOMPARE(table->Baseline(), 5);
        QVERIFY(lineAt(5));
        table->GuidesItem->trigger();
        QVERIFY2(!lineAt(5), "the guides stay after View > Guides");
        table->GuidesItem->trigger();
        QCOMPARE(form->Document.UndoStack().count(), 0);  // not in the font

        form.reset();
        form = StartEditing('H');
        QVERIFY(form);
        QCOMPARE(form->GlyphTable()->Baseline(), 5);
        form->GlyphTable()->SetBaseline(std::nullopt);
        form->GlyphTable()->SaveBaseline();
    }

    // The sample text is the glyph window's own: typing lines or choosing its scale and
    // background marks nothing unsaved, and it shows an edit at once. The "Info text"
    // field is the main window's text box: typing in either shows in the other.
    void SampleTextAndInfoText() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TSamplePanel& sample = *table.Sample;
        QVERIFY(QTest::qWaitForWindowExposed(sample.View, 5000));
        sample.OwnLines->setFocus();
        QTest::keyClicks(sample.OwnLines, QStringLiteral("HHH"));
        QCOMPARE(sample.View->Lines().back(), QStringLiteral("HHH"));
        QTest::keyClick(sample.ScaleBox, Qt::Key_Up);
        sample.BackgroundBox->setFocus();
        QTest::keyClick(sample.BackgroundBox, Qt::Key_Down);
        QVERIFY(!form->Document.IsModified());
        QVERIFY2(!table.windowTitle().endsWith(QChar('*')), qPrintable(table.windowTitle()));
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello"));

        const QImage before = sample.View->grab().toImage();
        table.SelectCode('B');  // "12/21": a flip changes it, and the pangram's B with it
        table.Canvas->setFocus();
        QTest::keyClick(table.Canvas, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(sample.View->grab().toImage() != before, "the sample did not follow the edit");

        QCOMPARE(table.InfoTextField->text(), QStringLiteral("Hello"));
        table.InfoTextField->setFocus();
        table.InfoTextField->end(false);
        QTest::keyClicks(table.InfoTextField, QStringLiteral(" you"));
        QTest::keyClick(table.InfoTextField, Qt::Key_Return);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello you"));
        QVERIFY(form->Document.IsModified());
        form->Edit1->setText(QStringLiteral("Bye"));
        QCOMPARE(table.InfoTextField->text(), QStringLiteral("Bye"));
    }
};

QTEST_MAIN(TGlyphEditorTest)
#include "glyph_editor_test.moc"
