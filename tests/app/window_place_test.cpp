// Where the drawing lies: the message when glyphs are cut off at the top or the left,
// Ctrl+0, moves with the middle button and Shift+arrow keys, the inspector, copy and export
// following a moved drawing, a load putting it back, and the magnification said after each
// change, Ctrl+wheel among them.
#include <QClipboard>
#include <QWheelEvent>

#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// One glyph 'A' of 4 x 16 with its box at (offsetX, offsetY) from the pen: with -16 it
// rises above the pen as glyphs converted from BDF do.
TBytes TallFont(int offsetX, int offsetY) {
    std::vector<std::string> rows(16, "1..1");
    rows.front() = rows.back() = "1111";
    return FontBuilder()
        .Color(63, 63, 0)
        .ColorCount(2)
        .Glyph('A', std::int8_t(offsetX), std::int8_t(offsetY), 5, rows)
        .Info("AA")
        .Bytes();
}

const QString kCutSuffix = QStringLiteral(": Ctrl+0 on the black area moves it into view");

void Wheel(TForm1& form, int angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(QPointF(kBlackArea), QPointF(form.mapToGlobal(kBlackArea)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &wheel);
}

}  // namespace

class TWindowPlaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    QString HelloPath_;

private slots:
    void initTestCase() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        QVERIFY(!HelloPath_.isEmpty());
    }

    void CutDrawingAndCtrl0_data() {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("message");  // after the load (scale 1) or the scale's change
        QTest::addColumn<QPoint>("shown");     // the pen start at which Ctrl+0 shows it all
        // At 1 the top rows lie under the text box, at 3 above the window.
        QTest::newRow("above the pen, 1")
            << 0 << -16 << 1 << "The drawing is cut off at the top" + kCutSuffix << QPoint(32, 48);
        QTest::newRow("above the pen, 3")
            << 0 << -16 << 3 << "Magnification 3; the drawing is cut off at the top" + kCutSuffix << QPoint(32, 80);
        QTest::newRow("left of the pen, under the scroll bar")
            << -10 << 0 << 2 << "Magnification 2; the drawing is cut off at the left" + kCutSuffix << QPoint(52, 32);
        QTest::newRow("above and left") << -20 << -16 << 2
                                        << "Magnification 2; the drawing is cut off at the top and the left" +
                                               kCutSuffix
                                        << QPoint(72, 64);
        QTest::newRow("below and right of the pen") << 3 << 2 << 2 << "Magnification 2" << QPoint(32, 32);
    }

    // A drawing cut off at the top or the left says so, naming Ctrl+0; Ctrl+0 moves it as
    // little as shows it whole below and right of the controls, and the next load puts it
    // back at (32, 32).
    void CutDrawingAndCtrl0() {
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        QFETCH(int, scale);
        QFETCH(QString, message);
        QFETCH(QPoint, shown);
        const TBytes bytes = TallFont(offsetX, offsetY);
        const TBmfFont font = Decoded(bytes);
        const QString path = WriteFile(Dir_, QStringLiteral("tall.bmf"), bytes);
        auto form = StartWindow(path);
        QVERIFY(form);
        if (scale != 1) form->ScrollBar1->setValue(scale);
        QCOMPARE(form->Message(), message);

        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(QPoint(form->PenStart.X, form->PenStart.Y), shown);
        QVERIFY(!form->DrawingCut().Any());
        // What the message said no longer holds; the magnification it named stays said.
        QCOMPARE(form->Message(), scale == 1 ? QString() : QStringLiteral("Magnification %1").arg(scale));
        const TRasterCanvas whole = Expected(font, "AA", std::uint8_t(scale), 302, 146, {shown.x(), shown.y()});
        QString difference = CanvasDifference(form->Canvas(), whole);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        PickFile(*form, path);
        QCOMPARE(QPoint(form->PenStart.X, form->PenStart.Y), QPoint(32, 32));
        difference = CanvasDifference(form->Canvas(), Expected(font, "AA", std::uint8_t(scale)));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void MovesFollowTheDrawing_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QPoint>("moved");  // by how much the drawing moves
        QTest::newRow("middle button") << "middle" << 2 << QPoint(30, 40);
        QTest::newRow("Shift+arrows, 8 pixels a step") << "Down Down Right" << 3 << QPoint(8, 16);
        QTest::newRow("Shift+arrows, a font pixel a step") << "Right Up Right Down Down" << 12 << QPoint(24, 12);
        QTest::newRow("Shift+arrow in the text box") << "text box" << 2 << QPoint(0, 0);
    }

    // The drawing moves as asked, and the inspector, the copy and the export all follow
    // what is shown.
    void MovesFollowTheDrawing() {
        QFETCH(QString, gesture);
        QFETCH(int, scale);
        QFETCH(QPoint, moved);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        form->ScrollBar1->setValue(scale);
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        if (gesture == "middle") {
            QTest::mousePress(form.get(), Qt::MiddleButton, {}, kBlackArea);
            QTest::mouseMove(form.get(), kBlackArea + QPoint(10, 10));
            QTest::mouseMove(form.get(), kBlackArea + moved);
            QTest::mouseRelease(form.get(), Qt::MiddleButton, {}, kBlackArea + moved);
        } else if (gesture == "text box") {
            form->Edit1->setFocus();
            QTest::keyClick(form->Edit1, Qt::Key_Right, Qt::ShiftModifier);
        } else {
            for (const QString& key : gesture.split(QChar(' '))) {
                const Qt::Key arrow = key == "Left"    ? Qt::Key_Left
                                      : key == "Right" ? Qt::Key_Right
                                      : key == "Up"    ? Qt::Key_Up
                                                       : Qt::Key_Down;
                QTest::keyClick(form.get(), arrow, Qt::ShiftModifier);
            }
        }
        const TPenStart start{32 + moved.x(), 32 + moved.y()};
        QCOMPARE(QPoint(form->PenStart.X, form->PenStart.Y), QPoint(start.X, start.Y));
        const TRasterCanvas expected = Expected(Decoded(Hello_), "Hello", std::uint8_t(scale), 302, 146, start);
        QString difference = CanvasDifference(form->Canvas(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // 'H' starts at the pen with a red pixel.
        QCOMPARE(form->InspectorText(QPoint(start.X, start.Y)),
                 QStringLiteral("Character 1 of 5: 'H' (code 0x48)\nGlyph pixel: column 0, row 0\n"
                                "Palette index 1: #FF0303"));
        form->CopyItemClick();
        difference = ImageDifference(QApplication::clipboard()->image(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        const QString exported = Dir_.filePath(QStringLiteral("moved.png"));
        form->SaveDialog1.ExecuteHook = [exported](TSaveDialog& dialog) {
            dialog.FileName = exported;
            return true;
        };
        form->ExportItemClick();
        difference = ImageDifference(QImage(exported), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void MagnificationIsSaid_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("scale");  // from 1
        QTest::addColumn<QString>("message");
        QTest::newRow("+") << "+" << 2 << "Magnification 2";
        QTest::newRow("-") << "-" << 0 << "Magnification 0";
        QTest::newRow("scroll bar") << "bar" << 5 << "Magnification 5";
        QTest::newRow("Ctrl+wheel up") << "wheel 120" << 2 << "Magnification 2";
        QTest::newRow("Ctrl+wheel down twice, wrapping") << "wheel -120 -120" << 255 << "Magnification 255";
        QTest::newRow("Ctrl+wheel, two half notches") << "wheel 60 60" << 2 << "Magnification 2";
        QTest::newRow("Ctrl+wheel, three notches at once") << "wheel 360" << 4 << "Magnification 4";
        QTest::newRow("wheel without Ctrl") << "plain wheel" << 1 << "";
    }

    // Every change of the magnification says the new one; Ctrl+wheel steps as "+" and "-"
    // do, and the scroll bar follows within its range.
    void MagnificationIsSaid() {
        QFETCH(QString, change);
        QFETCH(int, scale);
        QFETCH(QString, message);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        const QStringList words = change.split(QChar(' '));
        if (change == "bar") {
            form->ScrollBar1->setValue(5);
        } else if (change == "plain wheel") {
            Wheel(*form, 120, Qt::NoModifier);
        } else if (words.first() == "wheel") {
            for (const QString& angle : words.mid(1)) Wheel(*form, angle.toInt(), Qt::ControlModifier);
        } else {
            QTest::keyClick(form.get(), change.at(0).toLatin1());
        }
        QCOMPARE(int(form->Scale), scale);
        QCOMPARE(form->Message(), message);
        QCOMPARE(form->ScrollBar1->value(), std::clamp(scale, 1, 32) == scale ? scale : 1);
        const TRasterCanvas expected = Expected(Decoded(Hello_), "Hello", std::uint8_t(scale));
        const QString difference = CanvasDifference(form->Canvas(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(TWindowPlaceTest)
#include "window_place_test.moc"
