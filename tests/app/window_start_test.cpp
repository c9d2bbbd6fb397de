// Start-up: what the window shows with and without a font named on the command line,
// and the glyphs released when it closes.
#include <QDir>

#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

// Each test starts its own window through StartWindow, then compares its fields and picture with a
// reference drawn by Expected. Qt Test runs the private slots in order and calls a slot once per
// row of the slot with the same name plus _data. No window or folder is shared between rows, so a
// row cannot inherit a font or text from an earlier one.
class TWindowStartTest : public QObject {
    Q_OBJECT

private slots:
    // QString() is null while QString("") is empty but not null; the two compare equal, so only a
    // check such as isNull() could tell these rows apart. All four rows must end in the same
    // state.
    void WithoutFont_data() {
        QTest::addColumn<QString>("argument");
        QTest::newRow("no argument") << QString();
        QTest::newRow("missing path") << QStringLiteral("no such font.bmf");
        QTest::newRow("directory") << QStringLiteral(".");
        QTest::newRow("empty argument") << QString("");
    }

    void WithoutFont() {
        QFETCH(QString, argument);
        auto form = StartWindow(argument);
        QVERIFY(form);
        QCOMPARE(form->Edit1->text(), QStringLiteral("SAMPLE TEXT"));
        QCOMPARE(int(form->Scale), 0);
        // A path that gave no font must not stay behind as the dialog's file name.
        QCOMPARE(form->OpenDialog1.FileName, QString());
        QCOMPARE(form->OpenDialog1.InitialDir, QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        const QString difference = WindowDifference(*form, Expected(TBmfFont{}, "", 0));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // info is the text stored in the font, shown what the box displays and drawn the bytes
    // expected on the canvas; byte 0x80, for example, shows as U+20AC.
    void WithFont_data() {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("drawn");
        QTest::addColumn<int>("folderNameLength");
        QTest::newRow("ascii") << QByteArray("Hello") << QStringLiteral("Hello") << QByteArray("Hello") << 0;
        // The box shows the code page's characters and draws (and saves) the same bytes.
        QTest::newRow("high bytes") << QByteArray("H\xE9\x80") << QString::fromUtf8("H\u00E9\u20AC")
                                    << QByteArray("H\xE9\x80") << 0;
        // The length 5 is needed: without it QByteArray would stop at the zero and the font would
        // never hold "lo".
        QTest::newRow("zero byte ends the text")
            << QByteArray("He\0lo", 5) << QStringLiteral("He") << QByteArray("He") << 0;
        // The name is used whole: cut to 255 characters it would name no file.
        QTest::newRow("path over 255 characters")
            << QByteArray("Hello") << QStringLiteral("Hello") << QByteArray("Hello") << 200;
    }

    // The first show draws, with no redraw request from outside.
    void WithFont() {
        QFETCH(QByteArray, info);
        QFETCH(QString, shown);
        QFETCH(QByteArray, drawn);
        QFETCH(int, folderNameLength);
        QTemporaryDir dir;
        // The folder is nested twice because common file systems limit a single name to about 255
        // characters; 200 + 1 + 200 + 1 + 9 gives 411 before the temporary folder's own path.
        const QString folder = QString(folderNameLength, QChar('d'));
        QVERIFY(folder.isEmpty() || QDir(dir.path()).mkpath(folder + "/" + folder));
        const QString name = folder.isEmpty() ? QStringLiteral("hello.bmf") : folder + "/" + folder + "/hello.bmf";
        const TBytes bytes = HelloBuilder().Info(info.toStdString()).Bytes();
        const QString path = WriteFile(dir, name, bytes);
        // With no long folder this still catches a failed write, which returns an empty path.
        QVERIFY(path.size() > (folder.isEmpty() ? 0 : 400));
        auto form = StartWindow(path);
        QVERIFY(form);
        QCOMPARE(form->Edit1->text(), shown);
        QCOMPARE(int(form->Scale), 1);
        QCOMPARE(form->OpenDialog1.FileName, path);
        QCOMPARE(form->Document.FileName(), path);
        const TRasterCanvas expected = Expected(Decoded(bytes), drawn.toStdString(), 1);
        // Guards the reference itself: if it were blank, a blank window would match it.
        QCOMPARE(expected.Pixel(32, 32), RasterPixel(kRed));  // 'H' begins on the pen line
        QString difference = CanvasDifference(form->Canvas(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        difference = WindowDifference(*form, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void ClosingReleasesGlyphs() {
        QTemporaryDir dir;
        auto form = StartWindow(WriteFile(dir, QStringLiteral("hello.bmf"), HelloBuilder().Bytes()));
        QVERIFY(form);
        // Without glyph data before the close, the loop below would prove nothing.
        QVERIFY(!form->Document.Font().Glyphs['H'].Pixels.empty());
        QVERIFY(form->close());
        for (const TBmfGlyph& glyph : form->Document.Font().Glyphs) {
            // Capacity is checked because a cleared vector is empty yet may keep its memory. The
            // form outlives close(), so its document can still be read.
            QVERIFY(glyph.IsEmpty() && glyph.Advance == 0 && glyph.Pixels.capacity() == 0);
        }
    }
};

QTEST_MAIN(TWindowStartTest)
#include "window_start_test.moc"
