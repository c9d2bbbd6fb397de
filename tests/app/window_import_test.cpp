// Import… (Ctrl+I): the dialog's options for each format and its live preview, the font it
// hands over replacing the document without an undo step, the question before unsaved
// changes are lost, the title of an import and its first save, which asks for a name, and
// files that cannot be imported, which change nothing.
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QUndoCommand>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

#include "bmf/angelcode_writer.h"
#include "bmf/bdf_reader.h"
#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/bmf_writer.h"
#include "bmf/png_codec.h"
#include "bmf/psf_font.h"
#include "bmf/sheet_reader.h"
#include "glyph_window.h"
#include "import_dialog.h"
#include "support/glyph_art.h"
#include "support/gzip_bytes.h"
#include "support/interchange_samples.h"
#include "support/sheet_art.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

using TAnswer = TMessageDialog::TAnswer;
using TKind = TMessageDialog::TKind;

// Two cells of 4 x 4 on black: 'A' in white and 'B' in red, when the first code is 'A'.
const TImage kSheet = RgbaArt({"........", ".#...r..", ".##..rr.", "........"});

// Tests call this again to check that a source file was left alone, comparing the file on disk
// with a fresh encoding of kSheet. That works only while equal images encode to equal bytes.
TBytes Png(const TImage& image) { return EncodePng(image).Bytes; }

TBytes Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The sheet's options in the dialog: cells of 4 x 4 from 'A' on.
void SheetOptions(TImportDialog& dialog) {
    // The callers set the path first. Every setValue and setText then makes the dialog read the
    // file again, so the status and preview are up to date when this returns. 0x41 is 65, the code
    // of 'A'.
    dialog.CellWidth->setValue(4);
    dialog.CellHeight->setValue(4);
    dialog.First->setText(QStringLiteral("0x41"));
}

// The font the sheet reader makes of kSheet with those options, with the info text the
// window gives a font that brings none.
TBmfFont SheetFont(const std::string& infoText) {
    // This goes round the dialog and calls the reader directly, so a comparison with it shows that
    // the controls reached the reader unchanged. The three values must stay equal to those in
    // SheetOptions, or each test that compares the two fails.
    TSheetOptions options;
    options.CellWidth = 4;
    options.CellHeight = 4;
    options.First = 'A';
    TBmfFont font = ReadSheet(kSheet, options).Font;
    font.InfoText = infoText;
    return font;
}

// The picture as text art: '.' black, '#' white, 'r' red, '?' anything else.
QStringList Art(const TRasterCanvas& canvas) {
    // One string for each canvas row from the top, so a failed comparison can be read as a
    // picture. A canvas of height 0 gives an empty list.
    QStringList rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t pixel = canvas.Pixel(x, y);
            // Pixels are compared as 0xRRGGBB. An unexpected colour becomes '?', which appears in
            // no expected picture, so it fails the comparison and is not taken for background.
            row += pixel == 0 ? '.' : pixel == 0xFFFFFF ? '#' : pixel == 0xFF0000 ? 'r' : '?';
        }
        rows << row;
    }
    return rows;
}

// Stands in for the save dialog of an import's first save: remembers what it proposed
// and names `chosen`, or cancels when that is empty.
struct TSaveRecorder {
    // One entry for each time the save dialog was opened, cancelled or not, so comparing the whole
    // list also checks how often the user was asked.
    QStringList Proposed;
    QString Chosen;

    // The hook keeps a pointer to this recorder, so the recorder must stay alive and in place for
    // as long as the form may open its save dialog.
    void Attach(TForm1& form) {
        form.SaveDialog2.ExecuteHook = [this](TSaveDialog& dialog) {
            // The proposal is noted before FileName is overwritten with the chosen name, and
            // before the cancelling return, so cancelled dialogs are recorded too.
            Proposed << dialog.FileName;
            if (Chosen.isEmpty()) return false;
            dialog.FileName = Chosen;
            return true;
        };
    }
};

}  // namespace

class TWindowImportTest : public QObject {
    Q_OBJECT

    // The dialog once the read its last change started has landed; a read that takes
    // longer than ten seconds fails the test.
    static TImportDialog& Landed(TImportDialog& dialog) {
        if (!dialog.WaitForRead(std::chrono::seconds(10)))
            QTest::qFail("the read did not land within 10 s", __FILE__, __LINE__);
        return dialog;
    }

    QTemporaryDir Dir_;
    // The reference bytes of hello.bmf. They are never changed, so tests compare the file on disk
    // with them to see whether a save reached it.
    TBytes Hello_ = HelloBuilder().Bytes();
    QString HelloPath_, SheetPath_;

    // Ctrl+I with the dialog answered by `answer`, which sets its controls and says
    // whether Import is pressed.
    static void ImportWith(TForm1& form, const std::function<bool(TImportDialog&)>& answer) {
        // The hook must be in place before the key is pressed, because it answers the dialog while
        // the key click is being handled. When this returns, the import is over and locals filled
        // by the hook can be checked. The hook stays installed afterwards.
        form.ImportDialog().ExecuteHook = answer;
        QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    }

    // Ctrl+I on `path`, `set` then setting the options, and Import pressed.
    static void Import(TForm1& form, const QString& path, const std::function<void(TImportDialog&)>& set = {}) {
        // Both arguments are captured by value because the form keeps the hook after this function
        // has returned; references to the parameters would dangle at the next Ctrl+I.
        ImportWith(form, [path, set](TImportDialog& dialog) {
            // The path goes in before the options because its extension decides which options the
            // dialog reads.
            dialog.FileEdit->setText(path);
            // The default argument is an empty std::function, and calling that would throw
            // std::bad_function_call.
            if (set) set(dialog);
            return true;
        });
    }

    // The window without a font, its text box saying `text`.
    static std::unique_ptr<TForm1> StartEmpty(const QString& text) {
        // A window that failed to start comes back as null for the caller to check: QVERIFY leaves
        // a function with a bare return, which cannot be used in one that returns a value.
        auto form = StartWindow(QString());
        if (form) form->Edit1->setText(text);
        return form;
    }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        SheetPath_ = WriteFile(Dir_, QStringLiteral("sheet.png"), Png(kSheet));
        QFile::remove(Dir_.filePath(QStringLiteral("sheet-2.bmf")));
        QVERIFY(!HelloPath_.isEmpty() && !SheetPath_.isEmpty());
    }

    void OptionsOfEachFormat_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("detect");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("format");
        QTest::newRow("sheet, grid") << "a.png" << false
                                     << QStringList{"--cell",  "--margin",         "--gutter", "--first",
                                                    "--codes", "--baseline",       "--pen-x",  "--fixed",
                                                    "--key",   "--alpha-threshold"}
                                     << "PNG sheet";
        QTest::newRow("sheet, boxes") << "a.PNG" << true
                                      << QStringList{"--first", "--codes", "--baseline", "--key", "--alpha-threshold"}
                                      << "PNG sheet";
        for (const char* file : {"a.ttf", "a.otf", "a.ttc"}) {
            QTest::newRow(file) << file << false
                                << QStringList{"--codes", "--size", "--levels", "--hinting", "--color", "--face"}
                                << "outline font";
        }
        QTest::newRow(".fnt") << "a.fnt" << false << QStringList{"--codes", "--alpha-threshold", "--size", "--face"}
                              << "AngelCode BMFont";
        const struct {
            const char* File;
            const char* Format;
        } bitmapFonts[] = {
            {"a.pcf", "PCF"}, {"a.pcf.gz", "PCF"}, {"a.otb", "OpenType bitmap font"}, {"a.fon", "Windows font"}};
        for (const auto& font : bitmapFonts) {
            QTest::newRow(font.File) << font.File << false << QStringList{"--codes", "--size", "--face"} << font.Format;
        }
        QTest::newRow(".psf.gz") << "a.psf.gz" << false << QStringList{} << "PSF";
        QTest::newRow(".hex") << "a.hex" << false << QStringList{} << "Unifont hex";
        QTest::newRow(".bdf") << "a.bdf" << false << QStringList{"--color", "--force"} << "BDF";
        QTest::newRow(".txt") << "a.txt" << false << QStringList{} << "text form";
        QTest::newRow("no extension") << "a" << false << QStringList{} << "";
    }

    // Each format shows the options its reader takes, every one named in its tooltip as
    // the command line names it, and only those.
    void OptionsOfEachFormat() {
        QFETCH(QString, file);
        QFETCH(bool, detect);
        QFETCH(QStringList, options);
        QFETCH(QString, format);
        TImportDialog dialog;
        dialog.DetectButton->setChecked(detect);
        dialog.FileEdit->setText(Dir_.filePath(file));
        QCOMPARE(dialog.ShownOptions(), options);
        QCOMPARE(dialog.FormatLabel->text(), format.isEmpty() ? QString() : "Reads it as: " + format);
        QCOMPARE(dialog.GridButton->isVisibleTo(&dialog), file.endsWith(".png", Qt::CaseInsensitive));
        for (QWidget* field :
             {static_cast<QWidget*>(dialog.CellWidth->parentWidget()), static_cast<QWidget*>(dialog.Codes),
              static_cast<QWidget*>(dialog.Size), static_cast<QWidget*>(dialog.Hinting),
              static_cast<QWidget*>(dialog.Force), static_cast<QWidget*>(dialog.AlphaThreshold)}) {
            const QString name = "--" + field->objectName();
            QVERIFY2(field->toolTip().startsWith(name + ' ') || field->toolTip().startsWith(name + ':'),
                     qPrintable(field->toolTip()));
            QCOMPARE(field->isVisibleTo(&dialog), options.contains(name));
        }
    }

    // The sheet's font replaces the document: no file, the title STEM (imported)*, and an
    // empty info text, which the text box then shows: the box's text before it was the
    // previous font's.
    void ImportsASheet() {
        auto form = StartEmpty(QStringLiteral("AB"));
        QVERIFY(form);
        QString status;
        QStringList preview;
        ImportWith(*form, [&](TImportDialog& dialog) {
            dialog.FileEdit->setText(SheetPath_);
            SheetOptions(dialog);
            dialog.Zoom->setValue(1);
            status = Landed(dialog).Status->text();
            preview = Art(Landed(dialog).PreviewCanvas());
            return true;
        });
        QCOMPARE(status, QStringLiteral("2 glyphs, 2 palette entries"));
        // The text box's text first, then every code, each line placed whole.
        QStringList expectedPreview(21, QString(22, '.'));
        expectedPreview[8] = expectedPreview[11] = QStringLiteral("........#...r.........");
        expectedPreview[9] = expectedPreview[12] = QStringLiteral("........##..rr........");
        QCOMPARE(preview, expectedPreview);
        const TBmfFont expected = SheetFont("");
        QCOMPARE(QString::fromStdString(FontDifference(form->Document.Font(), expected)), QString());
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->Document.FileName(), QString());
        QCOMPARE(form->Document.ImportedFrom(), SheetPath_);
        QVERIFY(form->Document.IsModified());
        QCOMPARE(form->windowTitle(), QStringLiteral("sheet (imported)* \u2014 bmf test"));
        form->GlyphTableItemClick();
        QCOMPARE(form->GlyphTable()->windowTitle(), QStringLiteral("Glyphs \u2014 sheet (imported)*"));
        QCOMPARE(form->Message(), QStringLiteral("Imported sheet.png (2 glyphs)"));
        form->Edit1->setText(QStringLiteral("AB"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        const QString difference = WindowDifference(*form, Expected(expected, "AB", 1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(ReadFile(SheetPath_) == Png(kSheet));
    }

    // A grid sheet stands beside the font with the cells the options cut outlined on it:
    // the outlines follow the margin, the cell and the gutter, and move with them; box mode
    // shows the sheet alone, and a font that is no sheet none.
    void SheetShowsItsCells() {
        TImage sheet;
        sheet.Width = 30;
        sheet.Height = 20;
        for (int i = 0; i < sheet.Width * sheet.Height; ++i) sheet.Pixels.insert(sheet.Pixels.end(), {0, 0, 0, 255});
        std::fill_n(sheet.Pixels.begin() + (3 * sheet.Width + 4) * 4, 3, std::uint8_t{255});  // (4, 3) white
        TImportDialog dialog;
        dialog.FileEdit->setText(WriteFile(Dir_, QStringLiteral("grid.png"), Png(sheet)));
        dialog.CellWidth->setValue(4);
        dialog.CellHeight->setValue(5);
        dialog.MarginX->setValue(3);
        dialog.MarginY->setValue(2);
        dialog.GutterX->setValue(2);
        dialog.GutterY->setValue(1);
        TSheetView& view = *Landed(dialog).SheetView;
        QVERIFY(!view.isHidden());
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("1 glyph, 1 palette entry"));
        QCOMPARE(view.Columns(), 4);
        QCOMPARE(view.Rows(), 3);
        QCOMPARE(view.CellRect(1, 2), QRect(9, 14, 4, 5));
        dialog.layout()->activate();  // the size the dialog gives the view
        QVERIFY2(view.Scale() >= 4, qPrintable(QString::number(view.Scale())));
        const auto colorAt = [&](QPoint point) { return QColor(view.grab().toImage().pixel(point)); };
        const auto sheetPixel = [&](int x, int y) { return view.ShownRect(QRect(x, y, 1, 1)).center(); };
        const QRect cell = view.ShownRect(view.CellRect(1, 2));
        QCOMPARE(colorAt(cell.topLeft()), TSheetView::kGridColor);
        QCOMPARE(colorAt(cell.bottomRight()), TSheetView::kGridColor);
        QCOMPARE(colorAt(cell.center()), QColor(Qt::black));
        QCOMPARE(colorAt(sheetPixel(7, 15)), QColor(Qt::black));  // the gutters beside a cell
        QCOMPARE(colorAt(sheetPixel(3, 13)), QColor(Qt::black));
        QCOMPARE(colorAt(sheetPixel(4, 3)), QColor(Qt::white));
        QCOMPARE(colorAt(sheetPixel(1, 1)), QColor(Qt::black));  // the margin

        dialog.GutterX->setValue(3);
        QCOMPARE(Landed(dialog).SheetView->CellRect(1, 2), QRect(10, 14, 4, 5));
        QCOMPARE(colorAt(view.ShownRect(view.CellRect(1, 2)).topLeft()), TSheetView::kGridColor);
        QCOMPARE(colorAt(sheetPixel(9, 15)), QColor(Qt::black));

        // Box mode outlines the boxes found: the one white pixel.
        dialog.DetectButton->setChecked(true);
        QCOMPARE(Landed(dialog).SheetView->Columns(), 0);
        QVERIFY(!view.isHidden());
        QCOMPARE(view.Boxes(), std::vector<QRect>{QRect(4, 3, 1, 1)});
        QCOMPARE(colorAt(cell.topLeft()), QColor(Qt::black));
        QCOMPARE(colorAt(view.ShownRect(QRect(4, 3, 1, 1)).topLeft()), TSheetView::kGridColor);
        dialog.FileEdit->setText(QStringLiteral(BMF_TEST_OUTLINE_FONT));
        QVERIFY(Landed(dialog).SheetView->isHidden());
    }

    // Each change reads the file again: the preview follows the cell size and the outline
    // font's size, and a change that breaks the read disables Import.
    void PreviewFollowsEachChange() {
        TImportDialog dialog;
        dialog.FileEdit->setText(SheetPath_);
        QCOMPARE(Landed(dialog).Status->text(),
                 QStringLiteral("sheet.png: no whole 8x8 cell fits in the 8x4 sheet from the "
                                "margin 0,0"));
        QVERIFY(!Landed(dialog).ImportButton->isEnabled());
        dialog.CellHeight->setValue(4);
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("1 glyph, 2 palette entries"));
        SheetOptions(dialog);
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("2 glyphs, 2 palette entries"));
        dialog.Codes->setText(QStringLiteral("65,0x300"));
        QVERIFY(!dialog.First->isEnabled());
        QVERIFY(Landed(dialog).Status->text().startsWith("--codes: "));
        QVERIFY(!Landed(dialog).ImportButton->isEnabled());
        QCOMPARE(Landed(dialog).PreviewCanvas().Width(), 0);
        dialog.Codes->clear();
        QVERIFY(Landed(dialog).ImportButton->isEnabled());

        dialog.FileEdit->setText(QStringLiteral(BMF_TEST_OUTLINE_FONT));
        dialog.Codes->setText(QStringLiteral("65-66"));
        dialog.Size->setValue(12);
        const int small = Landed(dialog).PreviewCanvas().Height();
        dialog.Size->setValue(24);
        QVERIFY2(Landed(dialog).PreviewCanvas().Height() > small, qPrintable(QString::number(small)));
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("2 glyphs, 1 palette entry"));
        dialog.Levels->setValue(4);
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("2 glyphs, 3 palette entries"));
    }

    void ValuesThatDoNotParse_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("--first") << "a.png"
                                 << "first"
                                 << "A"
                                 << "--first takes a code 0..255, decimal or 0x, not 'A'";
        QTest::newRow("--codes") << "a.png"
                                 << "codes"
                                 << "1-x"
                                 << "";
        QTest::newRow("--baseline") << "a.png"
                                    << "baseline"
                                    << "2.5"
                                    << "--baseline takes a whole number, the row of the pen line, not '2.5'";
        QTest::newRow("--key") << "a.png"
                               << "key"
                               << "#12345"
                               << "--key takes RRGGBB, six hex digits, not '#12345'";
        QTest::newRow("--alpha-threshold") << "a.fnt"
                                           << "alpha-threshold"
                                           << "0"
                                           << "--alpha-threshold takes a whole number 1..255, not '0'";
        QTest::newRow("--color") << "a.bdf"
                                 << "color"
                                 << "red"
                                 << "--color takes RRGGBB, six hex digits, not 'red'";
        // A field the format does not read is not looked at.
        QTest::newRow("--key, outline font") << "a.ttf"
                                             << "key"
                                             << "red"
                                             << "a.ttf: cannot open: no such file or directory";
    }

    // A value is refused in the command line's words before anything is read.
    void ValuesThatDoNotParse() {
        QFETCH(QString, file);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, status);
        TImportDialog dialog;
        dialog.FileEdit->setText(Dir_.filePath(file));
        dialog.findChild<QLineEdit*>(field)->setText(text);
        if (status.isEmpty()) {
            QVERIFY2(Landed(dialog).Status->text().startsWith("--codes: "), qPrintable(Landed(dialog).Status->text()));
        } else {
            QCOMPARE(Landed(dialog).Status->text(), status);
        }
        QVERIFY(!Landed(dialog).ImportButton->isEnabled());
    }

    void ImportsEachFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow(".fnt") << "fnt";
        QTest::newRow(".bdf") << "bdf";
        QTest::newRow(".txt") << "txt";
        QTest::newRow("outline font") << "ttf";
    }

    // The fonts convert reads, as their readers make them; a font with an info text of its
    // own shows it in the text box.
    void ImportsEachFormat() {
        QFETCH(QString, format);
        const TBmfFont hello = Decoded(Hello_);
        QString path;
        std::string infoText;
        TBmfFont expected;
        if (format == "fnt") {
            // The page name given here is written into the .fnt, and the reader looks for the page
            // under it. The PNG below must therefore be stored as game_0.png in the same folder.
            const TAngelCodeExport fnt = ExportAngelCode(hello, hello.InfoText, "game_0.png", false);
            TImage page;
            page.Width = fnt.PageWidth;
            page.Height = fnt.PageHeight;
            page.Pixels = fnt.PageRgba;
            QVERIFY(!WriteFile(Dir_, QStringLiteral("game_0.png"), Png(page)).isEmpty());
            path = WriteFile(Dir_, QStringLiteral("game.fnt"), Bytes(fnt.Fnt));
        } else if (format == "bdf") {
            path = WriteFile(Dir_, QStringLiteral("game.bdf"), Bytes(ToolWrittenBdf()));
            // The reader is called directly for the expected font, so this row checks that the
            // window hands on its result unchanged. The text form row is stricter: written from
            // hello and read back, it must equal hello itself.
            expected = ReadBdf(ToolWrittenBdf()).Font;
        } else if (format == "txt") {
            path = WriteFile(Dir_, QStringLiteral("game.txt"), Bytes(WriteTextForm(RecordsFromFont(hello))));
            expected = hello;
        } else {
            // No expected font is built for the outline font. Its row checks only that 'A' has
            // ink, the title and the info text.
            path = QStringLiteral(BMF_TEST_OUTLINE_FONT);
        }
        auto form = StartEmpty(QStringLiteral("typed"));
        QVERIFY(form);
        // The size is set for all formats, but only an outline font reads it; the other rows show
        // that it does no harm there.
        Import(*form, path, [](TImportDialog& dialog) { dialog.Size->setValue(12); });
        const TBmfFont& font = form->Document.Font();
        if (format == "fnt") {
            // Index 0 is transparent on the page: what survives is each glyph's ink, in its colours.
            for (const int code : {'H', 'e', 'l', 'o', 'B'}) {
                const TBmfGlyph& glyph = font.Glyphs[code];
                const TBmfGlyph& original = hello.Glyphs[code];
                // The exported advance already includes the font's extra advance, so the two are
                // added on the original's side before comparing.
                QCOMPARE(glyph.Advance, original.Advance + hello.ExtraAdvance);
                QCOMPARE(glyph.OffsetX, original.OffsetX);
                QCOMPARE(glyph.OffsetY, original.OffsetY);
                // The equal counts must be established first: the loop below uses one index for
                // both pixel arrays, and a failure here leaves the test before it runs.
                QCOMPARE(glyph.PixelCount(), original.PixelCount());
                for (std::size_t n = 0; n < glyph.PixelCount(); ++n) {
                    // Colours are compared and not palette indices, since the imported font builds
                    // its own palette and may number the same colour differently.
                    QCOMPARE(font.PaletteColor(glyph.Pixels[n]), hello.PaletteColor(original.Pixels[n]));
                }
            }
        } else if (format == "ttf") {
            QVERIFY(!font.Glyphs['A'].IsEmpty());
            QCOMPARE(form->windowTitle(), QStringLiteral("DejaVuSans (imported)* \u2014 bmf test"));
        } else {
            QCOMPARE(QString::fromStdString(FontDifference(font, expected)), QString());
        }
        if (format != "ttf") QCOMPARE(form->windowTitle(), QStringLiteral("game (imported)* \u2014 bmf test"));
        // The box shows the font's own info text, and the next check makes sure this is not simply
        // the typed text having been kept.
        QCOMPARE(form->InfoTextBytes(), font.InfoText);
        QVERIFY(form->Edit1->text() != QStringLiteral("typed"));
    }

    // A bitmap font of one strike imports with the fields as the dialog sets them: Size
    // shows the font's only strike and gives no --size; an outline font gets 16 back.
    void BitmapFontNeedsNoSize() {
        const QString pcf = QStringLiteral("/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz");
        if (!QFile::exists(pcf)) QSKIP("the Terminus PCF is missing: install Debian's xfonts-terminus");
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        int shownSize = -1;
        Import(*form, pcf, [&shownSize](TImportDialog& dialog) { shownSize = dialog.Size->value(); });
        QCOMPARE(shownSize, 0);
        QCOMPARE(form->Document.Font().Glyphs['A'].Height, 16);
        form->ImportDialog().FileEdit->setText(Dir_.filePath(QStringLiteral("face.ttf")));
        QCOMPARE(form->ImportDialog().Size->value(), 16);
    }

    // A console font dropped on the window opens the Import dialog with it, where a load
    // would only say it is not a BMF font; Import then makes the document from it, from its
    // gzip-compressed form as systems ship it as well.
    void DropOfAnImportedFormatOpensTheDialog_data() {
        QTest::addColumn<bool>("gzipped");
        QTest::newRow(".psf") << false;
        QTest::newRow(".psf.gz") << true;
    }
    void DropOfAnImportedFormatOpensTheDialog() {
        QFETCH(bool, gzipped);
        const TOutcome<TPsfWrite> psf = WritePsf(Decoded(Hello_));
        QVERIFY(psf.Ok());
        const std::vector<std::uint8_t> bytes(psf.Value->Bytes.begin(), psf.Value->Bytes.end());
        const QString path = gzipped ? WriteFile(Dir_, QStringLiteral("console.psf.gz"), test::Gzipped(bytes))
                                     : WriteFile(Dir_, QStringLiteral("console.psf"), bytes);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QStringList shown;
        form->ImportDialog().ExecuteHook = [&shown](TImportDialog& dialog) {
            shown << dialog.FileEdit->text();
            return true;
        };
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        form->FormDragDrop(data);
        QCOMPARE(shown, QStringList{path});
        QCOMPARE(form->Document.ImportedFrom(), path);  // the window held hello.bmf before
        QCOMPARE(form->Document.Font().Glyphs['H'].Width, Decoded(Hello_).Glyphs['H'].Width);
    }

    void QuestionBeforeUnsavedChangesGo_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        const QString hello = QStringLiteral("Save the changes to hello.bmf?");
        const QString imported = QStringLiteral("sheet (imported)* \u2014 bmf test");
        QTest::newRow("edit, Save") << "edit" << int(TAnswer::Save) << hello << imported;
        QTest::newRow("edit, Discard") << "edit" << int(TAnswer::Discard) << hello << imported;
        QTest::newRow("edit, Cancel") << "edit" << int(TAnswer::Cancel) << hello
                                      << QStringLiteral("hello.bmf* \u2014 bmf test");
        // The answer is set to Cancel although no question is expected: if one were asked after
        // all, the import would be called off and the title would give it away.
        QTest::newRow("no edit") << "" << int(TAnswer::Cancel) << "" << imported;
        // An import is unsaved: Save asks for its name first.
        QTest::newRow("import, Save") << "import" << int(TAnswer::Save)
                                      << QStringLiteral("Save the changes to sheet (imported)?") << imported;
        // The title cannot tell a cancelled second import from a completed one, as both come from
        // sheet.png. This row rests on the question asked and on no save dialog having been
        // opened.
        QTest::newRow("import, Cancel") << "import" << int(TAnswer::Cancel)
                                        << QStringLiteral("Save the changes to sheet (imported)?") << imported;
    }

    void QuestionBeforeUnsavedChangesGo() {
        QFETCH(QString, before);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, title);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Changes = TAnswer(answer);
        dialogs.Attach(*form);
        TSaveRecorder saves;
        saves.Chosen = Dir_.filePath(QStringLiteral("first.bmf"));
        saves.Attach(*form);
        if (before == "edit") form->Edit1->setText(QStringLiteral("Edited"));
        if (before == "import") Import(*form, SheetPath_, SheetOptions);
        QCOMPARE(dialogs.Texts, QStringList{});
        Import(*form, SheetPath_, SheetOptions);
        QCOMPARE(dialogs.Texts, question.isEmpty() ? QStringList{} : QStringList{question});
        QCOMPARE(form->windowTitle(), title);
        const bool saved = TAnswer(answer) == TAnswer::Save;
        QVERIFY(ReadFile(HelloPath_) == (saved && before == "edit" ? EncodeFont(Decoded(Hello_), "Edited") : Hello_));
        QCOMPARE(saves.Proposed,
                 saved && before == "import" ? QStringList{Dir_.filePath("sheet-2.bmf")} : QStringList{});
        QCOMPARE(QFile::exists(saves.Chosen), saved && before == "import");
        if (TAnswer(answer) == TAnswer::Cancel && before == "edit") {
            QCOMPARE(form->Edit1->text(), QStringLiteral("Edited"));
            QCOMPARE(form->Document.FileName(), HelloPath_);
        }
        QFile::remove(saves.Chosen);
    }

    void FirstSaveAsksForAName_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("chosen");  // "" cancels the save dialog
        QTest::newRow("double click") << "double click"
                                      << "out.bmf";
        QTest::newRow("Ctrl+S") << "Ctrl+S"
                                << "out.bmf";
        QTest::newRow("Save as") << "Ctrl+Shift+S"
                                 << "out.bmf";
        QTest::newRow("close, Save") << "close"
                                     << "out.bmf";
        QTest::newRow("double click, cancelled") << "double click"
                                                 << "";
        QTest::newRow("close, cancelled") << "close"
                                          << "";
        QTest::newRow("the imported file named") << "double click"
                                                 << "sheet.png";
    }

    // The save dialog proposes STEM-SIZE.bmf beside the imported file (the sheet's font is
    // 2 pixels high); once a file is named it
    // is the font's, and the next saves go there without asking (Save as asks again,
    // starting at that file). The imported file is never written.
    void FirstSaveAsksForAName() {
        QFETCH(QString, how);
        QFETCH(QString, chosen);
        auto form = StartEmpty(QStringLiteral("AB"));
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Changes = TAnswer::Save;
        dialogs.Attach(*form);
        TSaveRecorder saves;
        saves.Chosen = chosen.isEmpty() ? QString() : Dir_.filePath(chosen);
        saves.Attach(*form);
        Import(*form, SheetPath_, SheetOptions);
        const auto save = [&] {
            if (how == "double click") QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
            if (how == "Ctrl+S") QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
            if (how == "Ctrl+Shift+S") QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            if (how == "close") form->close();
        };
        save();
        QCOMPARE(saves.Proposed, QStringList{Dir_.filePath(QStringLiteral("sheet-2.bmf"))});
        QVERIFY(ReadFile(SheetPath_) == Png(kSheet));
        if (chosen != "out.bmf") {
            QCOMPARE(form->windowTitle(), QStringLiteral("sheet (imported)* \u2014 bmf test"));
            QVERIFY(form->isVisible());
            QCOMPARE(form->Message(), chosen.isEmpty() ? QStringLiteral("Imported sheet.png (2 glyphs)")
                                                       : QStringLiteral("Not saved: sheet.png is the file the font "
                                                                        "was imported from"));
            return;
        }
        const TBytes written = EncodeFont(SheetFont(""), "");
        QVERIFY(ReadFile(saves.Chosen) == written);
        QCOMPARE(form->isVisible(), how != "close");
        if (how == "close") return;
        QCOMPARE(form->windowTitle(), QStringLiteral("out.bmf \u2014 bmf test"));
        QCOMPARE(form->Document.FileName(), saves.Chosen);
        QCOMPARE(form->Document.ImportedFrom(), QString());
        form->Edit1->setText(QStringLiteral("BA"));
        save();
        QCOMPARE(saves.Proposed, how == "Ctrl+Shift+S"
                                     ? (QStringList{Dir_.filePath(QStringLiteral("sheet-2.bmf")), saves.Chosen})
                                     : QStringList{Dir_.filePath(QStringLiteral("sheet-2.bmf"))});
        QVERIFY(ReadFile(saves.Chosen) == EncodeFont(SheetFont(""), "BA"));
        QFile::remove(saves.Chosen);
    }

    // After a save, the next import's first save proposes that folder; an outline font's
    // name carries the size it was rendered at. A font's own info text comes with it.
    void ProposesTheLastSaveFolderAndTheSize() {
        auto form = StartEmpty(QStringLiteral("AB"));
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Changes = TAnswer::Discard;
        dialogs.Attach(*form);
        QVERIFY(QDir(Dir_.path()).mkpath(QStringLiteral("saved")));
        TSaveRecorder saves;
        saves.Chosen = Dir_.filePath(QStringLiteral("saved/first.bmf"));
        saves.Attach(*form);
        Import(*form, SheetPath_, SheetOptions);
        form->SaveItemClick();
        QVERIFY(QFile::exists(saves.Chosen));
        Import(*form, SheetPath_, SheetOptions);
        QCOMPARE(form->Edit1->text(), QString());
        saves.Chosen.clear();  // cancels
        form->SaveItemClick();
        Import(*form, QStringLiteral(BMF_TEST_OUTLINE_FONT), [](TImportDialog& dialog) {
            dialog.Codes->setText(QStringLiteral("65-66"));
            dialog.Size->setValue(12);
        });
        QVERIFY(!form->Edit1->text().isEmpty());  // the family, style, size and copyright
        form->SaveItemClick();
        const QString stem = QFileInfo(QStringLiteral(BMF_TEST_OUTLINE_FONT)).completeBaseName();
        QCOMPARE(saves.Proposed, (QStringList{Dir_.filePath(QStringLiteral("sheet-2.bmf")),
                                              Dir_.filePath(QStringLiteral("saved/sheet-2.bmf")),
                                              Dir_.filePath(QStringLiteral("saved/") + stem + "-12.bmf")}));
    }

    // The history goes with the font it was about; the import itself is no step of it, and
    // Undo and Redo are disabled right after it.
    void ImportIsNotAnUndoStep() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        // The commands pushed below leave unsaved changes, so the import asks about them. Discard
        // lets it go on.
        form->MessageDialog1.ExecuteHook = [](TMessageDialog&) { return TAnswer::Discard; };
        form->Document.UndoStack().push(new QUndoCommand(QStringLiteral("an edit")));
        form->Document.UndoStack().push(new QUndoCommand(QStringLiteral("another edit")));
        // Two commands and one undo leave one to undo and one to redo, so both menu items start
        // enabled and their change after the import means something. Plain QUndoCommands do
        // nothing themselves, so the font is not touched.
        form->Document.UndoStack().undo();
        QVERIFY(form->UndoItem->isEnabled());
        QVERIFY(form->RedoItem->isEnabled());
        Import(*form, SheetPath_, SheetOptions);
        QCOMPARE(form->Document.ImportedFrom(), SheetPath_);
        QCOMPARE(form->Document.UndoStack().count(), 0);
        QVERIFY(!form->Document.UndoStack().canUndo());
        // The emptied stack counts as clean although the imported font is unsaved, so a clean
        // stack alone does not mean that the document has no changes.
        QVERIFY(form->Document.UndoStack().isClean());
        QVERIFY(!form->UndoItem->isEnabled());
        QVERIFY(!form->RedoItem->isEnabled());
        // The item's text carries no command name once there is nothing left to undo.
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo"));
    }

    void BadFileChangesNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        const TBytes png = Png(kSheet);
        const TBytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
        QTest::newRow("cut PNG") << WriteFile(Dir_, QStringLiteral("cut.png"), cut) << "cut.png: the PNG is cut short";
        QTest::newRow("missing") << Dir_.filePath(QStringLiteral("missing.png"))
                                 << "missing.png: cannot open: no such file or directory";
        QTest::newRow("folder") << Dir_.filePath(QStringLiteral("folder.png"))
                                << "folder.png: cannot read: is a directory";
        QTest::newRow("FIFO, never waited on")
            << Dir_.filePath(QStringLiteral("pipe.fnt")) << "pipe.fnt: not a regular file (a FIFO)";
        const TBmfFont hello = Decoded(Hello_);
        QTest::newRow("FIFO page, never waited on")
            << WriteFile(Dir_, QStringLiteral("piped.fnt"),
                         Bytes(ExportAngelCode(hello, hello.InfoText, "page.png", false).Fnt))
            << "";
        QTest::newRow("binary .fnt") << WriteFile(Dir_, QStringLiteral("game.fnt"), {'B', 'M', 'F', 3, 1, 0}) << "";
        QTest::newRow("text form") << WriteFile(Dir_, QStringLiteral("font.txt"), Bytes("bmf-text 1\nglyph x\n")) << "";
        QTest::newRow("BMF font") << Dir_.filePath(QStringLiteral("hello.bmf"))
                                  << "hello.bmf: a BMF font is opened (Open\u2026, Ctrl+O), not imported";
        QTest::newRow("unknown") << WriteFile(Dir_, QStringLiteral("notes.doc"), {'x'})
                                 << "notes.doc: cannot tell the format from the extension; the import reads .txt, "
                                    ".bdf, .fnt, .png, .ttf, .otf, .ttc, .otb, .pcf, .fon, .psf, .psfu and .hex";
        QTest::newRow("no file") << ""
                                 << "Choose a file: .txt (the text form), .bdf, .fnt (AngelCode text, or a Windows "
                                    "bitmap font), .png (a sprite sheet), .ttf/.otf/.ttc (an outline font), .otb (an "
                                    "OpenType bitmap font), .pcf (an X11 bitmap font), .fon (a Windows bitmap font), "
                                    ".psf/.psfu (a Linux console font, PSF1 or PSF2) or .hex (GNU Unifont).";
    }

    // The dialog says why and keeps Import disabled; pressed anyway, it does nothing: no
    // question, the font, its file, the text box and the title as they were.
    void BadFileChangesNothing() {
        QFETCH(QString, file);
        QFETCH(QString, status);
        QDir(Dir_.path()).mkdir(QStringLiteral("folder.png"));
        ::mkfifo(FilePath(Dir_.filePath(QStringLiteral("pipe.fnt"))).c_str(), 0600);
        ::mkfifo(FilePath(Dir_.filePath(QStringLiteral("page.png"))).c_str(), 0600);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        form->Edit1->setText(QStringLiteral("Edited"));
        QString shown;
        bool enabled = true;
        ImportWith(*form, [&](TImportDialog& dialog) {
            dialog.FileEdit->setText(file);
            shown = Landed(dialog).Status->text();
            enabled = Landed(dialog).ImportButton->isEnabled();
            return true;
        });
        if (status.isEmpty()) {  // the reader's own words, after the place
            QVERIFY2(shown.startsWith(QFileInfo(file).fileName() + (file.endsWith(".txt") ? ":2:7: " : ": ")),
                     qPrintable(shown));
        } else {
            QCOMPARE(shown, status);
        }
        QVERIFY(!enabled);
        QCOMPARE(dialogs.Texts, QStringList{});
        QCOMPARE(form->Document.FileName(), HelloPath_);
        QCOMPARE(form->Document.ImportedFrom(), QString());
        QCOMPARE(form->Edit1->text(), QStringLiteral("Edited"));
        QCOMPARE(form->windowTitle(), QStringLiteral("hello.bmf* \u2014 bmf test"));
        QCOMPARE(QString::fromStdString(FontDifference(form->Document.Font(), Decoded(Hello_))), QString());
    }

    // A change costs the window nothing: the dialog says it is reading and the read starts
    // on a thread of its own once the changes pause, one read for a burst of them.
    void ReadsOffTheWindowThreadOnceTheChangesPause() {
        TImportDialog dialog;
        std::atomic<int> offThread = 0;
        const std::thread::id window = std::this_thread::get_id();
        dialog.ReadHook = [&](const QString&) {
            if (std::this_thread::get_id() != window) ++offThread;
        };
        dialog.FileEdit->setText(SheetPath_);
        for (int height = 1; height <= 4; ++height) dialog.CellHeight->setValue(height);
        SheetOptions(dialog);
        QCOMPARE(dialog.Status->text(), QStringLiteral("reading\u2026"));
        QVERIFY(!dialog.ImportButton->isEnabled());
        QCOMPARE(dialog.ReadsStarted(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsReading(), 10000);
        QCOMPARE(dialog.Status->text(), QStringLiteral("2 glyphs, 2 palette entries"));
        QVERIFY(dialog.ImportButton->isEnabled());
        QCOMPARE(dialog.ReadsStarted(), 1);
        QCOMPARE(offThread.load(), 1);
    }

    // A read still on its way when a newer change comes is never shown, whenever it lands.
    void ANewerChangeDropsTheOlderRead() {
        TImportDialog dialog;
        // Shared with the reading thread, which may outlive a test that fails.
        struct THeld {
            std::binary_semaphore Release{0};
            std::atomic<bool> Released = false;
        };
        const auto held = std::make_shared<THeld>();
        dialog.ReadHook = [held](const QString& file) {
            if (file.endsWith(QStringLiteral("sheet.png"))) {
                held->Released = held->Release.try_acquire_for(std::chrono::seconds(10));
            }
        };
        SheetOptions(dialog);
        dialog.FileEdit->setText(SheetPath_);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.ReadsStarted(), 1, 10000);  // held in the hook
        dialog.FileEdit->setText(Dir_.filePath(QStringLiteral("missing.png")));
        QVERIFY(Landed(dialog).Status->text().startsWith(QStringLiteral("missing.png: cannot open")));
        held->Release.release();
        QTRY_VERIFY_WITH_TIMEOUT(held->Released.load(), 10000);
        QTest::qWait(100);  // the older read lands meanwhile, unseen
        QVERIFY(Landed(dialog).Status->text().startsWith(QStringLiteral("missing.png: cannot open")));
        QVERIFY(!dialog.Read()->Ok());
        QVERIFY(!dialog.ImportButton->isEnabled());
    }

    // Import pressed while the read runs imports what it gives once it lands.
    void ImportWaitsForTheReadItShows() {
        auto form = StartEmpty(QStringLiteral("AB"));
        QVERIFY(form);
        QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        TImportDialog& dialog = form->ImportDialog();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SheetOptions(dialog);
        dialog.FileEdit->setText(SheetPath_);
        QVERIFY(dialog.IsReading());
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
        QCOMPARE(QString::fromStdString(FontDifference(form->Document.Font(), SheetFont(""))), QString());
    }

    // Without a hook the dialog is a real window, modal to the main window: Browse… picks
    // the file through its open dialog, Cancel imports nothing, Import takes the font.
    void DialogOnScreen() {
        auto form = StartEmpty(QStringLiteral("AB"));
        QVERIFY(form);
        QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        TImportDialog& dialog = form->ImportDialog();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(!Landed(dialog).ImportButton->isEnabled());
        QString started;
        dialog.OpenDialog1.ExecuteHook = [&](TOpenDialog& open) {
            started = open.FileName;
            open.FileName = SheetPath_;
            return true;
        };
        QTest::mouseClick(dialog.BrowseButton, Qt::LeftButton);
        QCOMPARE(started, QString());
        QCOMPARE(dialog.FileEdit->text(), SheetPath_);
        SheetOptions(dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!form->Document.HoldsFont());

        // It opens again as it was left, and Enter presses Import.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.FileEdit->text(), SheetPath_);
        QCOMPARE(Landed(dialog).Status->text(), QStringLiteral("2 glyphs, 2 palette entries"));
        QCOMPARE(QApplication::focusWidget(), dialog.FileEdit);
        QTest::keyClick(dialog.FileEdit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QString::fromStdString(FontDifference(form->Document.Font(), SheetFont(""))), QString());
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TWindowImportTest)
#include "window_import_test.moc"
