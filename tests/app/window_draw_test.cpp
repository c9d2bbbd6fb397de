// Redraws: the scroll bar, typing and Enter in the text box, and the "+" and "-" keys.
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QToolTip>

#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

// Each test starts a window of its own and drives it with keys, clicks or events, then compares
// both what the window reports and what it has drawn. The font bytes, their decoded form and the
// file path are shared by the tests but not changed by them, so the tests do not depend on their
// order.
class TWindowDrawTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    // Must stay above Font_: members are initialised in the order they are declared, and Font_ is
    // decoded from these bytes.
    TBytes Bytes_ = HelloBuilder().Bytes();
    TBmfFont Font_ = Decoded(Bytes_);
    // Empty until initTestCase has written the file.
    QString Path_;

    std::unique_ptr<TForm1> Start() { return StartWindow(Path_); }

    // The window shows `text` at `scale`, in its canvas and on screen.
    QString ShownDifference(TForm1& form, std::string_view text, std::uint8_t scale) {
        // The expected drawing comes from the test's own decoded font, not from the one the window
        // loaded. The canvas is compared first and the screen only when the canvas matches, so the
        // returned text tells a wrong rendering from a wrong repaint. An empty result means both
        // match.
        const TRasterCanvas expected = Expected(Font_, text, scale);
        const QString difference = CanvasDifference(form.Canvas(), expected);
        return difference.isEmpty() ? WindowDifference(form, expected) : difference;
    }

private slots:
    // Qt Test calls this once before the first test, and a failure here keeps the tests from
    // running without a font file.
    void initTestCase() {
        Path_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Bytes_);
        QVERIFY(!Path_.isEmpty());
    }

    void ScrollBarBottomDrawsAt32() {
        auto form = Start();
        QVERIFY(form);
        form->ScrollBar1->setFocus();
        // End jumps to the bar's maximum, and that change of value alone must set Scale and
        // redraw, with no Enter.
        QTest::keyClick(form->ScrollBar1, Qt::Key_End);
        QCOMPARE(form->ScrollBar1->value(), 32);
        QCOMPARE(int(form->Scale), 32);
        const QString difference = ShownDifference(*form, "Hello", 32);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Typing changes only the box; repaints keep showing the last rendering until Enter.
    void TypingRedrawsOnlyOnEnter() {
        auto form = Start();
        QVERIFY(form);
        form->Edit1->setFocus();
        // Moves the cursor to the end and drops any selection, so the typed characters are
        // appended instead of replacing "Hello".
        form->Edit1->end(false);
        QTest::keyClicks(form->Edit1, " Bo");
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello Bo"));
        // Forces a paint at once; without it an unchanged screen would only show that no paint had
        // come yet.
        form->repaint();
        QString difference = ShownDifference(*form, "Hello", 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello Bo"));
        difference = ShownDifference(*form, "Hello Bo", 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A character the code page has no byte for is refused, not turned into another byte,
    // and the message line names it.
    void TextBoxRefusesCharactersOutsideCodePage() {
        auto form = Start();
        QVERIFY(form);
        form->Edit1->setFocus();
        form->Edit1->end(false);
        for (const char* typed : {"\u20AC", "\u03A9", "\u00E9"}) {  // Euro yes, Omega no
            // The event is built by hand because the character travels in its text, whatever key a
            // keyboard would need for it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
            QApplication::sendEvent(form->Edit1, &press);
            QCoreApplication::processEvents();
        }
        QCOMPARE(form->Edit1->text(), QString::fromUtf8("Hello\u20AC\u00E9"));
        // In Windows-1252 the euro sign is byte 0x80 and e with acute is 0xE9, so two accepted
        // characters add exactly two bytes.
        QCOMPARE(form->InfoTextBytes(), std::string("Hello\x80\xE9"));
        // The accepted character typed after the Omega must not wipe the message about it.
        QCOMPARE(form->Message(),
                 QString::fromUtf8("Left out 1 character with no byte in the font's code page (Windows-1252): \u03A9"));
    }

    void PasteKeepsWhatFits_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("selected");  // characters of "Hello" selected from the second on
        QTest::addColumn<QString>("kept");  // the box's text after the paste
        QTest::addColumn<QString>("message");
        const QString noByte = QStringLiteral(" with no byte in the font's code page (Windows-1252): ");
        QTest::newRow("code page only") << QStringLiteral(" caf\u00E9") << 0 << QStringLiteral("Hello caf\u00E9")
                                        << QString();
        // The count covers each character left out, while the list names each kind once: two faces
        // and a heart give 3 characters but two names.
        QTest::newRow("characters without a byte")
            << QStringLiteral(" \u263Ax\u263A\u2665") << 0 << QStringLiteral("Hello x")
            << "Left out 3 characters" + noByte + QStringLiteral("\u263A \u2665");
        // Selecting 3 from the second character on covers "ell", so the one character that fits
        // leaves "H" + "a" + "o".
        QTest::newRow("over a selection") << QStringLiteral("\u03A9a") << 3 << QStringLiteral("Hao")
                                          << "Left out 1 character" + noByte + QStringLiteral("\u03A9");
        // When nothing is left to insert, the paste must not delete the selected text either.
        QTest::newRow("nothing fits: the selection stays")
            << QStringLiteral("\u03A9") << 3 << QStringLiteral("Hello")
            << "Left out 1 character" + noByte + QStringLiteral("\u03A9");
        // The emoji takes two QChars, a surrogate pair, yet counts as 1 character. The zero gets
        // its own clause, since the reason for leaving it out is a different one.
        QTest::newRow("outside the Basic Multilingual Plane, and a zero")
            << QString::fromUtf8("a\xF0\x9F\x98\x80") + QChar(0) + QStringLiteral("b") << 0 << QStringLiteral("Helloab")
            << "Left out 1 character" + noByte + QString::fromUtf8("\xF0\x9F\x98\x80") +
                   "; 1 zero character (U+0000), which would end the info text";
        QString many;
        for (char16_t c = 0x3B1; c < 0x3B1 + 10; ++c) many += QChar(c);  // ten Greek letters
        // The list stops after eight kinds with an ellipsis, but the count still gives all 10.
        QTest::newRow("more than eight kinds")
            << many << 0 << QStringLiteral("Hello")
            << "Left out 10 characters" + noByte +
                   QStringLiteral("\u03B1 \u03B2 \u03B3 \u03B4 \u03B5 \u03B6 \u03B7 \u03B8 \u2026");
        // "Hello" already takes 5 of the 32767 places, so 32762 characters fit and 100000 - 32762
        // = 67238 are left out.
        QTest::newRow("100,000 characters")
            << QString(100000, QChar('a')) << 0 << "Hello" + QString(32767 - 5, QChar('a'))
            << "Left out 67238 characters beyond the text box's limit of 32767";
        // The selection "ello" is replaced, so only "H" takes up room: 32766 fit and 40000 - 32766
        // = 7234 do not. The Omega is counted for its missing byte, not against the limit.
        QTest::newRow("both") << QString(40000, QChar('a')) + QStringLiteral("\u03A9") << 4
                              << "H" + QString(32766, QChar('a'))
                              << "Left out 1 character" + noByte + QStringLiteral("\u03A9") +
                                     "; 7234 characters beyond the text box's limit of 32767";
    }

    // A paste keeps what the box can hold and the message line says what it left out; the
    // box's undo takes the paste back as one step.
    void PasteKeepsWhatFits() {
        QFETCH(QString, pasted);
        QFETCH(int, selected);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        auto form = Start();
        QVERIFY(form);
        form->Edit1->setFocus();
        if (selected > 0) {
            form->Edit1->setSelection(1, selected);
        } else {
            form->Edit1->end(false);
        }
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(form->Edit1->text(), kept);
        // Lets pending events run, and the text is then compared again, so a late change to the
        // box would show up.
        QCoreApplication::processEvents();
        QCOMPARE(form->Message(), message);
        QCOMPARE(form->Edit1->text(), kept);
        // One undo must bring back the replaced selection as well. Where nothing was pasted, it
        // must find nothing to take back.
        form->Edit1->undo();
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello"));
    }

    // "+" and "-" wrap modulo 256, the scroll bar follows while it can, and every typed
    // character redraws.
    void PlusMinusWrap() {
        auto form = Start();
        QVERIFY(form);
        // The click on the drawing area moves the focus from the controls to the window, which "+"
        // and "-" need in order to count.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QVERIFY(form->hasFocus());
        struct TStep {
            char Key;
            int Scale;
        };
        // From the starting scale 1, "-" gives 0, the next "-" wraps to 255, and "+" wraps back to
        // 0.
        for (const TStep step : {TStep{'-', 0}, {'-', 255}, {'+', 0}, {'+', 1}, {'+', 2}}) {
            QTest::keyClick(form.get(), step.Key);
            QCOMPARE(int(form->Scale), step.Scale);
        }
        QCOMPARE(form->ScrollBar1->value(), 2);
        QString difference = ShownDifference(*form, "Hello", 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        form->Edit1->setText(QStringLiteral("Be"));
        // Setting the text draws nothing by itself; the "x" leaves the scale at 2 but draws the
        // new text.
        QTest::keyClick(form.get(), 'x');
        QCOMPARE(int(form->Scale), 2);
        difference = ShownDifference(*form, "Be", 2);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Within 1..32 the scroll bar shows the scale "+" and "-" set, quietly: its own change
    // would redraw a second time. The next step on the bar goes on from there.
    void ScrollBarFollowsPlusMinus() {
        auto form = Start();
        QVERIFY(form);
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        // Created after the window is up, so it counts only the signals that the following steps
        // cause.
        QSignalSpy barChanges(form->ScrollBar1, &QScrollBar::valueChanged);
        struct TStep {
            char Key;
            int Scale;
            int Bar;
        };
        // At 0 and 255 the scale is outside the bar's range, so the bar waits at 1 and moves again
        // once the scale reaches 2.
        for (const TStep step : {TStep{'+', 2, 2},
                                 {'+', 3, 3},
                                 {'-', 2, 2},
                                 {'-', 1, 1},
                                 {'-', 0, 1},
                                 {'-', 255, 1},
                                 {'+', 0, 1},
                                 {'+', 1, 1},
                                 {'+', 2, 2}}) {
            QTest::keyClick(form.get(), step.Key);
            QCOMPARE(int(form->Scale), step.Scale);
            QCOMPARE(form->ScrollBar1->value(), step.Bar);
        }
        QCOMPARE(barChanges.count(), 0);
        form->ScrollBar1->setFocus();
        QTest::keyClick(form->ScrollBar1, Qt::Key_Down);
        QCOMPARE(form->ScrollBar1->value(), 3);
        QCOMPARE(int(form->Scale), 3);
        const QString difference = ShownDifference(*form, "Hello", 3);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // Checks the upper end: the scale goes on to 33 while the bar stays at its maximum.
        form->ScrollBar1->setValue(32);
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QTest::keyClick(form.get(), '+');
        QCOMPARE(int(form->Scale), 33);
        QCOMPARE(form->ScrollBar1->value(), 32);
    }

    void Inspector_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("point");
        // Empty where no tooltip may appear.
        QTest::addColumn<QString>("tip");
        // At scale 4 'H' fills (32..44, 32..44); 'e' starts at x 32 + 4 * 4 = 48, one row lower.
        QTest::newRow("first pixel of H") << "Hello" << QPoint(33, 35)
                                          << "Character 1 of 5: 'H' (code 0x48)\nGlyph pixel: column 0, row 0\n"
                                             "Palette index 1: #FF0303";
        // With 4 screen pixels to a font pixel, (37 - 32) / 4 gives column 1 and (33 - 32) / 4
        // gives row 0. A pixel of index 0 still belongs to the glyph, so it gets a tip although it
        // looks like background.
        QTest::newRow("index 0 inside the box") << "Hello" << QPoint(37, 33)
                                                << "Character 1 of 5: 'H' (code 0x48)\nGlyph pixel: column 1, row 0\n"
                                                   "Palette index 0: #000000";
        // Here (53 - 48) / 4 gives column 1 and (47 - 36) / 4 gives row 2.
        QTest::newRow("e, last row") << "Hello" << QPoint(48 + 5, 36 + 8 + 3)
                                     << "Character 2 of 5: 'e' (code 0x65)\nGlyph pixel: column 1, row 2\n"
                                        "Palette index 2: #03FF03";
        QTest::newRow("background") << "Hello" << QPoint(120, 90) << "";
        QTest::newRow("over the text box") << "Hello" << QPoint(40, 10) << "";
        // Index 5 is past the three colours the file brings.
        QTest::newRow("beyond the palette") << "X" << QPoint(32, 32)
                                            << "Character 1 of 1: 'X' (code 0x58)\nGlyph pixel: column 0, row 0\n"
                                               "Palette index 5: #000000, beyond the palette of 3";
    }

    // The tooltip names the font pixel of the drawing shown, which is the last rendering:
    // text typed since has not been drawn and does not count.
    void Inspector() {
        QFETCH(QString, text);
        QFETCH(QPoint, point);
        QFETCH(QString, tip);
        QTemporaryDir dir;
        auto form = StartWindow(WriteFile(dir, QStringLiteral("x.bmf"),
                                          HelloBuilder().Glyph('X', 0, 0, 1, {"5"}).Info(text.toStdString()).Bytes()));
        QVERIFY(form);
        // Must come before the text is changed: this step draws the file's info text at scale 4,
        // the drawing the tip has to describe.
        form->ScrollBar1->setValue(4);
        form->Edit1->setText(QStringLiteral("typed, not drawn"));
        QCOMPARE(form->InspectorText(point), tip);

        // Sends the event that hovering would cause, so the path to the real tooltip is tested as
        // well as the text.
        QHelpEvent hover(QEvent::ToolTip, point, form->mapToGlobal(point));
        QApplication::sendEvent(form.get(), &hover);
        QCOMPARE(QToolTip::isVisible(), !tip.isEmpty());
        if (!tip.isEmpty()) QCOMPARE(QToolTip::text(), tip);
        // The tooltip belongs to the application, not to this window, and could otherwise carry
        // over into a row that expects none.
        QToolTip::hideText();
    }

    void KeysIgnoredWhileControlHasFocus_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("button") << QStringLiteral("Button1");
        QTest::newRow("scroll bar") << QStringLiteral("ScrollBar1");
        QTest::newRow("text box") << QStringLiteral("Edit1");
    }

    // Qt hands a key the control ignores to the window; it must not count as the window's.
    void KeysIgnoredWhileControlHasFocus() {
        QFETCH(QString, control);
        auto form = Start();
        QVERIFY(form);
        // The casts give the three control types one common type; a name other than the first two
        // picks the text box.
        QWidget* target = control == "Button1"      ? static_cast<QWidget*>(form->Button1)
                          : control == "ScrollBar1" ? static_cast<QWidget*>(form->ScrollBar1)
                                                    : static_cast<QWidget*>(form->Edit1);
        target->setFocus();
        QVERIFY(target->hasFocus());
        // One "+" and two "-" do not cancel out: if the window counted them, the scale would end
        // at 0 instead of 1.
        QTest::keyClick(target, '+');
        QTest::keyClick(target, '-');
        QTest::keyClick(target, '-');
        QCOMPARE(int(form->Scale), 1);
        const QString difference = ShownDifference(*form, "Hello", 1);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(TWindowDrawTest)
#include "window_draw_test.moc"
