// Editing in the glyph window: strokes on the canvas as one undo step each, the box that
// grows, the glyph that a stroke creates, refusals, the palette's choice of indices, and
// the one undo history both windows share.
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <random>

#include "bmf/bmf_writer.h"
#include "editor_input.h"
#include "glyph_canvas.h"
#include "glyph_window.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// A drag with `button` through the middles of the squares of `points`; released at the
// last unless `release` is false.
void Stroke(TGlyphCanvas& canvas, Qt::MouseButton button, const std::vector<TFontPoint>& points, bool release = true) {
    const auto at = [&](TFontPoint point) { return canvas.SquareRect(point).center(); };
    SendMouseEvent(canvas, QEvent::MouseButtonPress, at(points.front()), button, button);
    for (std::size_t n = 1; n < points.size(); ++n)
        SendMouseEvent(canvas, QEvent::MouseMove, at(points[n]), Qt::NoButton, button);
    if (release) SendMouseEvent(canvas, QEvent::MouseButtonRelease, at(points.back()), button, Qt::NoButton);
}

// The union of the regions a widget's paint events cover, from when it is made.
class TPaintRegions : public QObject {
public:
    explicit TPaintRegions(QWidget& widget) { widget.installEventFilter(this); }
    QRegion Region;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) Region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The glyph as text art, '.' for index 0 and the index's digit otherwise.
std::vector<std::string> Art(const TBmfGlyph& glyph) {
    std::vector<std::string> rows;
    for (int row = 0; row < glyph.Height; ++row) {
        std::string line;
        for (int column = 0; column < glyph.Width; ++column) {
            const int index = glyph.Pixel(column, row);
            line += index == 0 ? '.' : char('0' + index);
        }
        rows.push_back(line);
    }
    return rows;
}

QString ArtText(const TBmfGlyph& glyph) {
    QStringList rows;
    for (const std::string& row : Art(glyph)) rows << QString::fromStdString(row);
    return rows.join(QChar('/'));
}

}  // namespace

class TGlyphEditingTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    QString HelloPath_;

    // The window on the hello font, its glyph table open on `code`.
    std::unique_ptr<TForm1> StartEditing(std::uint8_t code = 'H', const QString& path = {}) {
        auto form = StartWindow(path.isEmpty() ? HelloPath_ : path);
        if (!form) return nullptr;
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        if (table == nullptr || !QTest::qWaitForWindowExposed(table)) return nullptr;
        table->SelectCode(code);
        return form;
    }

    static QString DrawingDifference(TForm1& form) {
        return CanvasDifference(form.Canvas(), Expected(form.Document.Font(), form.InfoTextBytes(), form.Scale));
    }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        SaveTool(TCanvasTool::Pencil);  // the tool of the last session, whatever ran before
    }

    // A drag paints every square on its way; undo gives back the font byte for byte, redo
    // the same result again; the main window's drawing follows each step at once.
    void PaintUndoRedo() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        const TBmfFont original = document.Font();
        table.ChooseIndex(Qt::LeftButton, 2);
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}, {1, 2}}, false);
        QCOMPARE(ArtText(document.Font().Glyphs['H']), QStringLiteral("121/121/121"));
        QString difference = DrawingDifference(*form);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        SendMouseEvent(*table.Canvas, QEvent::MouseButtonRelease, {}, Qt::LeftButton, Qt::NoButton);
        const TBmfFont painted = document.Font();
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo paint in 'H'"));
        QVERIFY(table.EditMenu->actions().contains(form->UndoItem));

        document.Undo();
        QVERIFY2(document.Font() == original, FontDifference(document.Font(), original).c_str());
        QVERIFY(EncodeFont(document.Font()) == EncodeFont(original));
        difference = DrawingDifference(*form);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(form->RedoItem->text(), QStringLiteral("Redo paint in 'H'"));
        document.Redo();
        QVERIFY2(document.Font() == painted, FontDifference(document.Font(), painted).c_str());
    }

    // A step that keeps the box repaints, of the main window, only the squares it changed,
    // wherever the glyph is drawn ('l' twice in "Hello"); what the window shows is the
    // font as it is.
    void DrawingRepaintsWhatChanged() {
        auto form = StartEditing('l');
        QVERIFY(form);
        form->ScrollBar1->setValue(3);
        TGlyphCanvas& canvas = *form->GlyphTable()->Canvas;
        Stroke(canvas, Qt::LeftButton, {{0, -1}});  // the first edit of 'l' repaints everything
        QApplication::processEvents();
        TPaintRegions painted(*form);
        Stroke(canvas, Qt::LeftButton, {{0, 0}});
        QApplication::processEvents();
        // The pen from (32, 32): 'H' and 'e' move it by (3 + 1) * 3 and (2 + 1) * 3, the
        // first 'l' by (1 + 1) * 3; the box starts a row above the pen line.
        for (const QRect square : {QRect(53, 32, 3, 3), QRect(59, 32, 3, 3)}) {
            QVERIFY2(painted.Region.contains(square),
                     qPrintable(QStringLiteral("%1 squares").arg(painted.Region.rectCount())));
        }
        QVERIFY(painted.Region.boundingRect().width() <= 9);
        QString difference = WindowDifference(*form, Expected(form->Document.Font(), "Hello", 3));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        difference = DrawingDifference(*form);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Strokes of both buttons with random indices on random glyphs (growing boxes and new
    // glyphs among them), then undone one by one: each undo gives back the font as it was
    // before that stroke, the last the original; redoing all gives the end again.
    void RandomStrokesUndoneAllTheWay() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        std::mt19937 random(20);
        const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const std::vector<std::uint8_t> codes{'H', 'e', 'l', 'o', 'B', ' ', 'Z', 0};
        std::vector<TBmfFont> states{document.Font()};
        for (int stroke = 0; stroke < 60; ++stroke) {
            table.SelectCode(codes[static_cast<std::size_t>(between(0, int(codes.size()) - 1))]);
            table.ChooseIndex(Qt::LeftButton, std::uint8_t(between(0, 5)));
            table.ChooseIndex(Qt::RightButton, std::uint8_t(between(0, 5)));
            std::vector<TFontPoint> points(static_cast<std::size_t>(between(1, 4)));
            for (TFontPoint& point : points) point = {between(-5, 7), between(-5, 7)};
            const int before = document.UndoStack().count();
            Stroke(*table.Canvas, between(0, 1) == 0 ? Qt::LeftButton : Qt::RightButton, points);
            const bool changed = document.Font() != states.back();
            QCOMPARE(document.UndoStack().count(), before + (changed ? 1 : 0));
            if (changed) states.push_back(document.Font());
        }
        QVERIFY(states.size() > 30);
        const TBmfFont end = document.Font();
        for (std::size_t step = states.size() - 1; step > 0; --step) {
            document.Undo();
            QVERIFY2(document.Font() == states[step - 1], FontDifference(document.Font(), states[step - 1]).c_str());
        }
        QVERIFY(!document.UndoStack().canUndo());
        QVERIFY(EncodeFont(document.Font()) == EncodeFont(states.front()));
        QVERIFY(!document.IsModified());
        while (document.UndoStack().canRedo()) document.Redo();
        QVERIFY2(document.Font() == end, FontDifference(document.Font(), end).c_str());
    }

    void OneStepPerPress_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("art");  // 'H' afterwards
        QTest::newRow("press, moves, release") << "drag" << 1 << "121/111/1.1";
        QTest::newRow("a drag over pixels of its own index") << "same index" << 0 << "1.1/111/1.1";
        QTest::newRow("index 0 outside the box") << "erase outside" << 0 << "1.1/111/1.1";
        QTest::newRow("Esc during the drag") << "escape" << 0 << "1.1/111/1.1";
        QTest::newRow("another button during the drag") << "two buttons" << 1 << "121/111/1.1";
        QTest::newRow("the window closed during the drag") << "close" << 1 << "121/111/1.1";
    }

    // One press to release is one step; a press whose moves change no pixel adds none,
    // and Esc takes the drag back, with the rest of it painting nothing.
    void OneStepPerPress() {
        QFETCH(QString, how);
        QFETCH(int, steps);
        QFETCH(QString, art);
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TGlyphCanvas& canvas = *table.Canvas;
        TFontDocument& document = form->Document;
        table.ChooseIndex(Qt::LeftButton, 2);
        const QPoint middle = canvas.SquareRect({1, 0}).center();
        if (how == "drag") Stroke(canvas, Qt::LeftButton, {{1, 0}, {1, 0}, {1, 0}});
        if (how == "same index") {
            table.ChooseIndex(Qt::LeftButton, 1);
            Stroke(canvas, Qt::LeftButton, {{0, 0}, {0, 2}, {0, 1}});
        }
        if (how == "erase outside") Stroke(canvas, Qt::RightButton, {{5, 5}, {-3, 5}});
        if (how == "escape") {
            Stroke(canvas, Qt::LeftButton, {{1, 0}, {1, 2}}, false);
            QCOMPARE(ArtText(document.Font().Glyphs['H']), QStringLiteral("121/121/121"));
            QVERIFY(document.IsModified());
            QTest::keyClick(&canvas, Qt::Key_Escape);
            SendMouseEvent(canvas, QEvent::MouseMove, canvas.SquareRect({0, 1}).center(), Qt::NoButton, Qt::LeftButton);
            SendMouseEvent(canvas, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        }
        if (how == "close") {
            Stroke(canvas, Qt::LeftButton, {{1, 0}}, false);
            table.close();
        }
        if (how == "two buttons") {
            SendMouseEvent(canvas, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
            SendMouseEvent(canvas, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
            SendMouseEvent(canvas, QEvent::MouseButtonRelease, middle, Qt::RightButton, Qt::LeftButton);
            QCOMPARE(document.UndoStack().count(), 0);  // the stroke goes on
            SendMouseEvent(canvas, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        }
        QCOMPARE(ArtText(document.Font().Glyphs['H']), art);
        QCOMPARE(document.UndoStack().count(), steps);
        QCOMPARE(document.IsModified(), steps > 0);
        QCOMPARE(form->windowTitle(), steps > 0 ? QStringLiteral("hello.bmf* \u2014 bmf test")
                                                : QStringLiteral("hello.bmf \u2014 bmf test"));
        if (steps == 0) QVERIFY(document.Font() == Decoded(Hello_));
    }

    // Outside the box the box grows and the offsets move, so that every pixel stays where
    // it was, on screen too; a code without a glyph gets one at the pen point, its advance
    // its width + 1. Undo takes both back.
    void GrowsTheBoxAndCreatesGlyphs() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TGlyphCanvas& canvas = *table.Canvas;
        TFontDocument& document = form->Document;
        const QPoint pen = canvas.PenPoint();
        table.ChooseIndex(Qt::LeftButton, 3);
        Stroke(canvas, Qt::LeftButton, {{-2, -1}});
        Stroke(canvas, Qt::LeftButton, {{4, 3}});
        const TBmfGlyph& grown = document.Font().Glyphs['H'];
        QCOMPARE(std::vector<int>({grown.Width, grown.Height, grown.OffsetX, grown.OffsetY, grown.Advance}),
                 std::vector<int>({7, 5, -2, -1, 3}));
        QCOMPARE(ArtText(grown), QStringLiteral("3....../..1.1../..111../..1.1../......3"));
        QCOMPARE(canvas.PenPoint(), pen);
        QCOMPARE(document.UndoStack().count(), 2);

        table.SelectCode('Z');
        Stroke(*table.Canvas, Qt::LeftButton, {{2, -3}, {3, -3}});
        const TBmfGlyph& created = document.Font().Glyphs['Z'];
        QCOMPARE(std::vector<int>({created.Width, created.Height, created.OffsetX, created.OffsetY, created.Advance}),
                 std::vector<int>({2, 1, 2, -3, 3}));
        QCOMPARE(ArtText(created), QStringLiteral("33"));
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo paint in 'Z'"));
        document.Undo();
        document.Undo();
        document.Undo();
        QVERIFY(document.Font() == Decoded(Hello_));
    }

    void RefusedChangesChangeNothing_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("message");
        QTest::newRow("wider than 255") << int('H') << 255 << 0
                                        << "Not painted: the glyph would be wider than 255 pixels";
        QTest::newRow("taller than 255") << int('H') << 0 << -254
                                         << "Not painted: the glyph would be taller than 255 pixels";
        QTest::newRow("OffsetX below -128") << int('H') << -129 << 1 << "Not painted: OffsetX would leave -128..127";
        QTest::newRow("a new glyph's OffsetY above 127")
            << int('Z') << 0 << 128 << "Not painted: OffsetY would leave -128..127";
    }

    // A pixel the glyph cannot grow to is refused with a message; nothing changes and no
    // step is added.
    void RefusedChangesChangeNothing() {
        QFETCH(int, code);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, message);
        auto form = StartEditing(std::uint8_t(code));
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        Stroke(*table.Canvas, Qt::LeftButton, {{x, y}});
        QCOMPARE(table.Message(), message);
        QVERIFY(form->Document.Font() == Decoded(Hello_));
        QCOMPARE(form->Document.UndoStack().count(), 0);
        QVERIFY(!form->Document.IsModified());
    }

    // A line that runs beyond what the box can reach paints the part it can.
    void ALineBeyondTheLimitPaintsWhatFits() {
        auto form = StartEditing('Z');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        Stroke(*table.Canvas, Qt::LeftButton, {{0, 0}, {200, 0}});
        QCOMPARE(table.Message(), QStringLiteral("Not painted: Advance would leave -128..127"));
        const TBmfGlyph& glyph = form->Document.Font().Glyphs['Z'];
        QCOMPARE(std::vector<int>({glyph.Width, glyph.Height, glyph.Advance}), std::vector<int>({126, 1, 127}));
        QCOMPARE(form->Document.UndoStack().count(), 1);
    }

    // A left click on a palette entry chooses the pen index, a right click the right
    // button's; the list selects nothing, and the strokes paint what was chosen.
    void PaletteChoosesEachButtonsIndex() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        QCOMPARE(int(table.LeftIndex()), 1);
        QCOMPARE(int(table.RightIndex()), 0);
        QListWidget& list = *table.PaletteList;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.item(3)).center());
        QCOMPARE(int(table.LeftIndex()), 2);
        QCOMPARE(int(table.RightIndex()), 3);
        QCOMPARE(table.PaintIndices->text(), QStringLiteral("Left button: 2 #03FF03\nRight button: 3 #0303FF"));
        QVERIFY(list.item(2)->font().bold() && list.item(3)->font().bold() && !list.item(1)->font().bold());
        QVERIFY(list.selectedItems().isEmpty());
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}});
        Stroke(*table.Canvas, Qt::RightButton, {{1, 2}});
        QCOMPARE(ArtText(form->Document.Font().Glyphs['H']), QStringLiteral("121/111/131"));
    }

    // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y in either window act on the one history and select
    // the glyph they change; in the main window's text box they undo its typing instead.
    void UndoInEitherWindow() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        const TBmfFont original = document.Font();
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}});
        const TBmfFont painted = document.Font();
        table.SelectCode('e');

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(document.Font() == original);
        QCOMPARE(table.SelectedCode(), int('H'));
        table.SelectCode('e');
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(document.Font() == painted);
        QCOMPARE(table.SelectedCode(), int('H'));

        form->Edit1->setFocus();
        QTest::keyClicks(form->Edit1, QStringLiteral("!"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello!"));
        QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello"));
        QTest::keyClick(form->Edit1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello!"));
        QVERIFY(document.Font() == painted);

        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(document.Font() == original);
        QTest::keyClick(&table, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(document.Font() == painted);
    }

    // The "*" of both titles follows the edits, a save (Ctrl+S in the glyph window, with the
    // text box's text) and undo back to what was saved; what was saved reads back equal.
    void TitlesFollowSavesAndUndo() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        const auto titles = [&] { return form->windowTitle() + " | " + table.windowTitle(); };
        const QString clean = QStringLiteral("hello.bmf \u2014 bmf test | Glyphs \u2014 hello.bmf");
        const QString edited = QStringLiteral("hello.bmf* \u2014 bmf test | Glyphs \u2014 hello.bmf*");
        QCOMPARE(titles(), clean);
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}});
        QCOMPARE(titles(), edited);
        form->Edit1->setText(QStringLiteral("Edited"));

        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QTest::keyClick(&table, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(titles(), clean);
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(document.Font(), "Edited"));
        const TFontOpenRead reread = TFontDocument::Read(HelloPath_);
        QVERIFY2(reread.Font == document.Font(), FontDifference(reread.Font, document.Font()).c_str());
        QCOMPARE(form->Message(), QStringLiteral("Saved hello.bmf (%1 bytes)").arg(QFileInfo(HelloPath_).size()));

        document.Undo();
        QCOMPARE(titles(), edited);
        document.Redo();
        QCOMPARE(titles(), clean);
        // A double click still saves the whole font.
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 2}});
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QCOMPARE(titles(), clean);
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(document.Font(), "Edited"));
    }

    // Save as writes a new file, which both windows then work on; cancelling writes nothing.
    void SaveAsMovesToTheNewFile() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        const QString other = Dir_.filePath(QStringLiteral("other.bmf"));
        QFile::remove(other);
        QString offered;
        bool choose = false;
        form->SaveDialog2.ExecuteHook = [&](TSaveDialog& dialog) {
            offered = dialog.FileName;
            dialog.FileName = other;
            return choose;
        };
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}});
        form->SaveAsItemClick();
        QCOMPARE(offered, HelloPath_);
        QVERIFY(!QFile::exists(other));
        QVERIFY(form->Document.IsModified());

        choose = true;
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(ReadFile(other) == EncodeFont(form->Document.Font(), "Hello"));
        QVERIFY(ReadFile(HelloPath_) == Hello_);
        QCOMPARE(form->windowTitle(), QStringLiteral("other.bmf \u2014 bmf test"));
        QCOMPARE(table.windowTitle(), QStringLiteral("Glyphs \u2014 other.bmf"));
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 2}});
        form->SaveItemClick();
        QVERIFY(ReadFile(other) == EncodeFont(form->Document.Font(), "Hello"));
        QVERIFY(ReadFile(HelloPath_) == Hello_);
    }

    // Ctrl+N: no glyphs, entry 1 white, ColorCount 2, "untitled"; asked about unsaved
    // changes first; its first save asks for a name.
    void NewFont() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        Stroke(*table.Canvas, Qt::LeftButton, {{1, 0}});
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);  // Cancel: the edit stays
        QCOMPARE(dialogs.Texts, QStringList{QStringLiteral("Save the changes to hello.bmf?")});
        QCOMPARE(document.FileName(), HelloPath_);
        dialogs.Changes = TMessageDialog::TAnswer::Discard;
        form->NewItemClick();
        QCOMPARE(form->windowTitle(), QStringLiteral("untitled \u2014 bmf test"));
        QCOMPARE(table.windowTitle(), QStringLiteral("Glyphs \u2014 untitled"));
        TBmfFont blank = TFontDocument::BlankFont();
        blank.InfoText = "Hello";
        QVERIFY2(document.Font() == blank, FontDifference(document.Font(), blank).c_str());
        QCOMPARE(blank.ColorCount, std::uint8_t{2});
        QCOMPARE(blank.Palette[1], (TPaletteEntry{255, 255, 255}));
        QVERIFY(ReadFile(HelloPath_) == Hello_);

        table.SelectCode('H');
        Stroke(*table.Canvas, Qt::LeftButton, {{0, 0}, {0, 1}});
        QCOMPARE(form->windowTitle(), QStringLiteral("untitled* \u2014 bmf test"));
        const QString difference = DrawingDifference(*form);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const QString named = Dir_.filePath(QStringLiteral("new.bmf"));
        QString offered;
        form->SaveDialog2.ExecuteHook = [&](TSaveDialog& dialog) {
            offered = dialog.FileName;
            dialog.FileName = named;
            return true;
        };
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QVERIFY(offered.endsWith(QStringLiteral("/untitled.bmf")));
        QCOMPARE(form->windowTitle(), QStringLiteral("new.bmf \u2014 bmf test"));
        const TFontOpenRead reread = TFontDocument::Read(named);
        QVERIFY2(reread.Font == document.Font(), FontDifference(reread.Font, document.Font()).c_str());
        QCOMPARE(reread.Font.Glyphs['H'].Advance, std::int8_t{2});
    }

    // Save as of a font whose load found problems asks first, as a save does.
    void SaveAsOfADamagedFontAsks() {
        QTemporaryDir dir;
        const QString damaged = WriteFile(dir, QStringLiteral("damaged.bmf"), HelloBuilder().Trailing({0}).Bytes());
        auto form = StartEditing('H', damaged);
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        const QString other = dir.filePath(QStringLiteral("other.bmf"));
        form->SaveDialog2.ExecuteHook = [&](TSaveDialog& dialog) {
            dialog.FileName = other;
            return true;
        };
        form->SaveAsItemClick();
        QCOMPARE(dialogs.Kinds, std::vector<TMessageDialog::TKind>{TMessageDialog::TKind::Confirm});
        QVERIFY(!QFile::exists(other));
        QCOMPARE(form->Message(), QStringLiteral("Not saved: other.bmf is unchanged"));
        dialogs.Confirm = true;
        form->SaveAsItemClick();
        QVERIFY(QFile::exists(other));
        QCOMPARE(form->Document.FileName(), other);
    }

    // The grid has the focus when the window opens; a printable character typed there
    // selects its code.
    void TypingSelectsTheCode() {
        auto form = StartEditing('H');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QVERIFY(table.Grid->hasFocus());
        const auto type = [&](char16_t character) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(character)));
            QApplication::sendEvent(table.Grid, &key);
        };
        type('B');
        QCOMPARE(table.SelectedCode(), int('B'));
        type(0x00E9);
        QCOMPARE(table.SelectedCode(), 0xE9);
        type(0x263A);  // not in the code page
        QCOMPARE(table.SelectedCode(), 0xE9);
        QTest::keyClick(table.Grid, Qt::Key_Return);
        QCOMPARE(form->Edit1->text(), QString::fromUtf8("Hello\u00E9"));
    }
};

QTEST_MAIN(TGlyphEditingTest)
#include "glyph_editing_test.moc"
