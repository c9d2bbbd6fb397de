// The glyph table: its window following the main one, the cells drawn at one zoom and
// marked when empty, the details and drawing of the selected glyph, the palette, and the
// character it types into the main window's text box.
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "bmf/font_guides.h"
#include "glyph_canvas.h"
#include "glyph_window.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// The hello font and, beside it, a glyph using index 5 of a three-colour palette, a
// zero-size glyph that advances ('_') and one that does nothing at all ('~').
FontBuilder TableFontBuilder() {
    return HelloBuilder()
        .Glyph('X', -1, -2, 2, {"5.", ".1"})
        .Glyph(TGlyphRecord{'_', 0, 0, 0, 0, 3, {}})
        .Glyph(TGlyphRecord{'~', 4, 0, 0, 0, 0, {}});
}

QImage Region(const QImage& image, const QRect& area) { return image.copy(area).convertToFormat(QImage::Format_RGB32); }

// The cells' zoom: the union box of all glyphs fits the cell's 32 pixels.
int UnionZoom(const TBmfFont& font) {
    const TFontRect box = UnionBox(font);
    return kCellGlyphSide / std::max(box.Width, box.Height);
}

// Empty when `shown` holds in `area` the glyph's box as the renderer draws it at `zoom` (a
// canvas rendered directly), placed at its offsets from a pen line shared by all cells:
// the union box of all glyphs centred in the area. Only the box is compared: the guide
// lines cross the rest of the area.
QString CellDifference(const QImage& shown, const QRect& area, const TBmfFont& font, std::uint8_t code, int zoom) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    const TFontRect all = UnionBox(font);
    const TRasterCanvas rendered = Expected(font, std::string(1, char(code)), std::uint8_t(zoom), 600, 600);
    const int boxLeft = kPenStart + glyph.OffsetX * zoom;
    const int boxTop = kPenStart + glyph.OffsetY * zoom;
    const int left = area.left() + (area.width() - all.Width * zoom) / 2 + (glyph.OffsetX - all.Left) * zoom;
    const int top = area.top() + (area.height() - all.Height * zoom) / 2 + (glyph.OffsetY - all.Top) * zoom;
    return QString::fromStdString(PixelDifference(
        glyph.Width * zoom, glyph.Height * zoom,
        [&](int x, int y) { return shown.pixel(left + x, top + y) & 0xFFFFFFu; },
        [&](int x, int y) { return rendered.Pixel(boxLeft + x, boxTop + y); }));
}

}  // namespace

class TGlyphTableTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Bytes_ = TableFontBuilder().Bytes();
    TBmfFont Font_ = Decoded(Bytes_);
    QString Path_;

    // The main window on the table font, its glyph table open as Ctrl+G opens it.
    std::unique_ptr<TForm1> StartWithTable() {
        auto form = StartWindow(Path_);
        if (!form) return nullptr;
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        if (form->GlyphTable() == nullptr || !QTest::qWaitForWindowExposed(form->GlyphTable())) return nullptr;
        return form;
    }

private slots:
    void initTestCase() { Path_ = WriteFile(Dir_, QStringLiteral("table.bmf"), Bytes_); }

    void FollowsTheMainWindow() {
        auto form = StartWindow(QString());
        QVERIFY(form);
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        QVERIFY(table && table->isVisible() && table->isWindow());
        QCOMPARE(table->windowTitle(), QStringLiteral("Glyphs"));

        PickFile(*form, Path_);
        QCOMPARE(table->windowTitle(), QStringLiteral("Glyphs \u2014 table.bmf"));
        table->SelectCode('H');
        QVERIFY(table->Details->text().contains(QStringLiteral("Width: 3")));
        const QString bye =
            WriteFile(Dir_, QStringLiteral("bye.bmf"), HelloBuilder().Glyph('H', 0, 0, 1, {"1"}).Bytes());
        PickFile(*form, bye);
        QCOMPARE(table->windowTitle(), QStringLiteral("Glyphs \u2014 bye.bmf"));
        QVERIFY(table->Details->text().contains(QStringLiteral("Width: 1")));
        PickFile(*form, WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'}));
        QCOMPARE(table->windowTitle(), QStringLiteral("Glyphs"));
        QVERIFY(table->Details->text().contains(QStringLiteral("Missing")));

        QVERIFY(form->close());
        QVERIFY(!table->isVisible());
    }

    // A change of the font shows at once: the changed glyph's cell and details, every cell
    // when the largest glyph (and with it the zoom) changed, the palette, ExtraAdvance.
    void FollowsChangesOfTheFont() {
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        table.SelectCode('H');
        TFontDocument& document = form->Document;
        const auto apply = [&](const TFontEdit& edit) { document.Apply(edit, TEditDirection::Forward); };
        apply(ReplaceGlyph(document.Font(), 'H', TBmfGlyph{1, 2, 0, 0, 3, {2, 3}}));
        QVERIFY2(table.Details->text().contains(QStringLiteral("Width: 1\nHeight: 2")),
                 qPrintable(table.Details->text()));
        const int zoom = UnionZoom(document.Font());
        QCOMPARE(table.CellScale(), (TCellScale{zoom, 1}));
        QImage grid = table.Grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QString difference = CellDifference(grid, table.Grid->GlyphArea('H'), form->Document.Font(), 'H', zoom);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        apply(ReplaceGlyph(document.Font(), 'Z', TBmfGlyph{12, 1, 0, 0, 12, std::vector<std::uint8_t>(12, 1)}));
        QCOMPARE(UnionZoom(document.Font()), 2);  // 13 columns from -1 on
        QCOMPARE(table.CellScale(), (TCellScale{2, 1}));
        grid = table.Grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        difference = CellDifference(grid, table.Grid->GlyphArea('e'), form->Document.Font(), 'e', 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        apply(SetPaletteEntry(document.Font(), 1, {0x10, 0x20, 0x30}));
        QCOMPARE(table.PaletteList->item(1)->text(), QStringLiteral("  1  #102030"));
        apply(SetHeaderField(document.Font(), THeaderField::ExtraAdvance, 5));
        QVERIFY2(table.Details->text().contains(QStringLiteral("ExtraAdvance 5")), qPrintable(table.Details->text()));
    }

    // Every cell at the zoom at which all glyphs at their offsets fit (rows -2 to 3 of 'X'
    // and 'e': 32 / 6 = 5), in the font's colours, exactly the renderer's pixels, each box at
    // its offsets from the one pen line; a glyph sitting lower shows lower in its cell.
    void CellsDrawEachGlyphAtOneZoom() {
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        QCOMPARE(table.CellScale(), (TCellScale{5, 1}));
        const auto inCell = [&](int code) {
            return table.Grid->GlyphPlace(code).y() - table.Grid->GlyphArea(code).top();
        };
        QCOMPARE(inCell('e') - inCell('H'), 5);  // OffsetY 1 against 0
        const QImage grid = table.Grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (std::uint8_t code : {'H', 'e', 'l', 'o', 'B', 'X'}) {
            const QString difference = CellDifference(grid, table.Grid->GlyphArea(code), Font_, code, 5);
            QVERIFY2(difference.isEmpty(), qPrintable(QString(QChar(code)) + ": " + difference));
        }
    }

    // The three kinds of empty cell look different from each other and from a black area;
    // cells of one kind look alike.
    void EmptyCellsAreMarkedByKind() {
        QCOMPARE(GlyphKind(Font_.Glyphs['H']), TGlyphKind::Drawn);
        QCOMPARE(GlyphKind(Font_.Glyphs[' ']), TGlyphKind::AdvanceOnly);
        QCOMPARE(GlyphKind(Font_.Glyphs['_']), TGlyphKind::AdvanceOnly);
        QCOMPARE(GlyphKind(Font_.Glyphs['~']), TGlyphKind::Missing);
        QCOMPARE(GlyphKind(Font_.Glyphs['z']), TGlyphKind::Missing);
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphGrid& grid = *form->GlyphTable()->Grid;
        const QImage image = grid.grab().toImage();
        const QImage advances = Region(image, grid.GlyphArea(' '));
        const QImage missing = Region(image, grid.GlyphArea('z'));
        QImage black(advances.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(advances != missing);
        QVERIFY(advances != black);
        QVERIFY(missing != black);
        QCOMPARE(Region(image, grid.GlyphArea('_')), advances);
        QCOMPARE(Region(image, grid.GlyphArea('~')), missing);
    }

    // A glyph larger than a cell is drawn smaller: the cells keep the size that shows 16
    // columns, and so does the window, whatever the glyphs; Ctrl+wheel zooms the grid.
    void CellsKeepTheirSize() {
        auto small = StartWithTable();
        QVERIFY(small);
        const QSize cell = small->GlyphTable()->Grid->CellRect(0).size();
        const int width = small->GlyphTable()->width();
        QTemporaryDir dir;
        std::vector<std::string> rows(120, std::string(120, '1'));
        // Every index from 1 to 255 in one glyph, which names them all in its details.
        std::string many;
        for (int index = 1; index < 256; ++index) many += char(index);
        auto form = StartWindow(WriteFile(dir, QStringLiteral("big.bmf"),
                                          FontBuilder()
                                              .Color(63, 0, 0)
                                              .Glyph('W', 0, 0, 120, rows)
                                              .Glyph(TGlyphRecord{'A', 255, 1, 0, 0, 0, {many.begin(), many.end()}})
                                              .Bytes()));
        QVERIFY(form);
        form->GlyphTableItemClick();
        TGlyphTable& table = *form->GlyphTable();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.CellScale(), (TCellScale{32, 255}));
        QCOMPARE(table.Grid->CellRect(0).size(), cell);
        QCOMPARE(table.Grid->GlyphArea('W').width(), kCellGlyphSide);
        QCOMPARE(table.GridArea->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(table.Details->text().contains(
                     QStringLiteral("Palette indices: 1\u2013255; beyond the palette of 1: 2\u2013255")),
                 qPrintable(table.Details->text()));
        QCOMPARE(table.width(), width);
        QVERIFY(table.minimumSizeHint().width() <= width);

        // The grid's own wheel: Ctrl zooms the cells, so that the grid scrolls sideways.
        QWheelEvent wheel(QPointF(10, 10), table.Grid->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table.Grid, &wheel);
        QCOMPARE(table.GridSide(), 48);
        QCOMPARE(table.CellScale(), (TCellScale{48, 255}));
        QVERIFY(table.Grid->CellRect(0).width() > cell.width());
        QVERIFY(table.GridArea->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(table.width(), width);
    }

    void SelectionShowsDetails_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("details");
        QTest::newRow("arrow right from A") << "right" << int('B')
                                            << "Code: 0x42 (66)\nCharacter: 'B' (U+0042)\nWidth: 2\nHeight: 2\n"
                                               "OffsetX: 0\nOffsetY: 0\nAdvance: 2\n"
                                               "Advance + ExtraAdvance: 3 (ExtraAdvance 1)\nPalette indices: 1, 2";
        QTest::newRow("arrow down from A") << "down" << int('Q')
                                           << "Code: 0x51 (81)\nCharacter: 'Q' (U+0051)\nWidth: 0\nHeight: 0\n"
                                              "OffsetX: 0\nOffsetY: 0\nAdvance: 0\n"
                                              "Advance + ExtraAdvance: 1 (ExtraAdvance 1)\nPalette indices: none\n"
                                              "Missing: no glyph for this code";
        QTest::newRow("click on X") << "click" << int('X')
                                    << "Code: 0x58 (88)\nCharacter: 'X' (U+0058)\nWidth: 2\nHeight: 2\n"
                                       "OffsetX: -1\nOffsetY: -2\nAdvance: 2\n"
                                       "Advance + ExtraAdvance: 3 (ExtraAdvance 1)\n"
                                       "Palette indices: 0, 1, 5; beyond the palette of 3: 5";
        QTest::newRow("Home") << "home" << 0
                              << "Code: 0x00 (0)\nCharacter: none that prints (U+0000)\nWidth: 0\nHeight: 0\n";
        QTest::newRow("End, then a space") << "space" << int(' ')
                                           << "Code: 0x20 (32)\nCharacter: ' ' (U+0020)\nWidth: 0\nHeight: 0\n"
                                              "OffsetX: 0\nOffsetY: 0\nAdvance: 2\n"
                                              "Advance + ExtraAdvance: 3 (ExtraAdvance 1)\nPalette indices: none\n"
                                              "No pixels: it only moves the pen";
    }

    // Arrow keys (sent to the table window or the grid) and the mouse select; the details
    // name the selected glyph's metrics.
    void SelectionShowsDetails() {
        QFETCH(QString, how);
        QFETCH(int, code);
        QFETCH(QString, details);
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        QCOMPARE(table.SelectedCode(), int('A'));
        if (how == "right") QTest::keyClick(&table, Qt::Key_Right);
        if (how == "down") QTest::keyClick(table.Grid, Qt::Key_Down);
        if (how == "home") QTest::keyClick(&table, Qt::Key_Home);
        if (how == "click") QTest::mouseClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect('X').center());
        if (how == "space") {
            QTest::keyClick(&table, Qt::Key_End);
            QCOMPARE(table.SelectedCode(), 255);
            table.SelectCode(' ');
        }
        QCOMPARE(table.SelectedCode(), code);
        QVERIFY2(table.Details->text().startsWith(details), qPrintable(table.Details->text()));
    }

    // The canvas opens fitted and shows each font pixel as a square in its colour, with
    // the pen point and the next pen point on the squares' borders; 'o' keeps clear of both
    // marks (OffsetX 1, OffsetY 1).
    void CanvasMarksPenAndAdvance() {
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        table.SelectCode('o');
        TGlyphCanvas& canvas = *table.Canvas;
        const int zoom = canvas.Zoom();
        QVERIFY(zoom > 4);
        // Fitted: the box, the pen point and the next pen point are all in view.
        for (const TFontPoint corner : {TFontPoint{0, 0}, TFontPoint{2, 2}, TFontPoint{4, 0}}) {
            QVERIFY(canvas.rect().contains(canvas.SquareRect(corner)));
        }
        const QImage image = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TBmfGlyph& glyph = Font_.Glyphs['o'];
        for (int row = 0; row < glyph.Height; ++row) {
            for (int column = 0; column < glyph.Width; ++column) {
                // Inside the square's borders, where a grid line may lie.
                const QRect square = canvas.SquareRect({1 + column, 1 + row}).adjusted(1, 1, 0, 0);
                const QRgb color = 0xFF000000u | RasterPixel(Font_.PaletteColor(glyph.Pixel(column, row)));
                for (const QPoint at : {square.topLeft(), square.center(), square.bottomRight()}) {
                    QCOMPARE(image.pixel(at), color);
                }
            }
        }
        const QPoint pen = canvas.PenPoint();
        QCOMPARE(pen, canvas.SquareRect({0, 0}).topLeft());
        QCOMPARE(QColor(image.pixel(pen)), QColor(0x00, 0xC0, 0xFF));
        const QPoint next(pen.x() + (3 + 1) * zoom, pen.y() + zoom + zoom / 2);  // Advance 3 + ExtraAdvance 1
        QCOMPARE(QColor(image.pixel(next)), QColor(0xFF, 0x40, 0xFF));
        QVERIFY(QColor(image.pixel(next - QPoint(1, 0))) != QColor(0xFF, 0x40, 0xFF));
        QVERIFY(QColor(image.pixel(next + QPoint(1, 0))) != QColor(0xFF, 0x40, 0xFF));

        // Zoom in and out about the middle; Ctrl+0 fits again.
        QTest::keyClick(&table, Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(canvas.Zoom() > zoom);
        QVERIFY(!canvas.IsFitted());
        QTest::keyClick(&table, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&table, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(canvas.Zoom() < zoom);
        QTest::keyClick(&table, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(canvas.Zoom(), zoom);
        QCOMPARE(canvas.PenPoint(), pen);
        QVERIFY(canvas.IsFitted());
    }

    // Entries 0 to the highest index in use (5), beyond the three colours flagged.
    void PaletteListsEveryEntryInUse() {
        auto form = StartWithTable();
        QVERIFY(form);
        const QListWidget& list = *form->GlyphTable()->PaletteList;
        QStringList entries;
        for (int row = 0; row < list.count(); ++row) entries << list.item(row)->text();
        QCOMPARE(entries, (QStringList{"  0  #000000", "  1  #FF0303", "  2  #03FF03", "  3  #0303FF",
                                       "  4  #000000  beyond the palette", "  5  #000000  beyond the palette"}));
    }

    void InsertsIntoTheTextBox_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("Enter") << "enter" << int('B') << "HeBllo";
        QTest::newRow("keypad Enter") << "keypad" << int('B') << "HeBllo";
        QTest::newRow("double click") << "double" << int('e') << "Heello";
        QTest::newRow("code above 127") << "enter" << 0xE9 << QString::fromUtf8("He\u00E9llo");
        QTest::newRow("code 0 cannot be typed") << "enter" << 0 << "Hello";
    }

    // At the cursor, as typing would; nothing is drawn or saved until asked for.
    void InsertsIntoTheTextBox() {
        QFETCH(QString, how);
        QFETCH(int, code);
        QFETCH(QString, text);
        auto form = StartWithTable();
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        form->Edit1->setText(QStringLiteral("Hello"));
        form->Edit1->setCursorPosition(2);
        table.SelectCode(code);
        if (how == "enter") QTest::keyClick(&table, Qt::Key_Return);
        if (how == "keypad") QTest::keyClick(table.Grid, Qt::Key_Enter, Qt::KeypadModifier);
        if (how == "double") QTest::mouseDClick(table.Grid, Qt::LeftButton, {}, table.Grid->CellRect(code).center());
        QCOMPARE(form->Edit1->text(), text);
        if (code == 0) {
            QCOMPARE(form->Message(), QStringLiteral("Code 0 cannot be typed: a zero byte ends the info text"));
            return;
        }
        QCOMPARE(form->Edit1->cursorPosition(), 3);
        QCOMPARE(form->windowTitle(), QStringLiteral("table.bmf* \u2014 bmf test"));
        const QString difference = CanvasDifference(form->Canvas(), Expected(Font_, "Hello", 1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(ReadFile(Path_) == Bytes_);
    }
};

QTEST_MAIN(TGlyphTableTest)
#include "glyph_table_test.moc"
