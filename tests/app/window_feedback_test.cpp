// What the window tells the user: the title, the message line after loads and saves, the
// warning on a failed save, the question before a damaged font is rewritten, and the
// palette a load leaves behind.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "bmf/bmf_writer.h"
#include "bmf/file_name.h"
#include "feedback.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

const QString kHelloTitle = QStringLiteral("hello.bmf \u2014 bmf test");
const QString kHelloEditedTitle = QStringLiteral("hello.bmf* \u2014 bmf test");

// A font with two oddities a rewrite does not keep: a repeated code and trailing bytes.
TBytes DamagedFont() { return HelloBuilder().Glyph('H', 0, 0, 3, {"2"}).Trailing({0xAA, 0xBB}).Bytes(); }

}  // namespace

class TWindowFeedbackTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    QString HelloPath_;

    void WriteHello() { HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_); }

private slots:
    void init() { WriteHello(); }

    void TitleNamesFileAndMarksEdits() {
        auto form = StartWindow(QString());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("bmf test"));
        form->Edit1->setText(QStringLiteral("typed before any font"));
        QCOMPARE(form->windowTitle(), QStringLiteral("bmf test"));

        PickFile(*form, HelloPath_);
        QCOMPARE(form->windowTitle(), kHelloTitle);
        form->Edit1->setText(QStringLiteral("Hello!"));
        QCOMPARE(form->windowTitle(), kHelloEditedTitle);
        form->Edit1->setText(QStringLiteral("Hello"));
        QCOMPARE(form->windowTitle(), kHelloTitle);

        // A save makes the box's text the file's: no marker until the next edit.
        form->Edit1->setText(QStringLiteral("Saved text"));
        form->SaveItemClick();
        QCOMPARE(form->windowTitle(), kHelloTitle);

        // A file that is not a font leaves no font loaded.
        PickFile(*form, WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'}));
        QCOMPARE(form->windowTitle(), QStringLiteral("bmf test"));
    }

    void MessageAfterLoad_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");  // how the file is made
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loads");  // whether the file's contents replaced the font
        const QString tooLarge = QStringLiteral("big.bmf: too large for a BMF font (%1 bytes, at most %2)")
                                     .arg(kMaxFontFileSize + 1)
                                     .arg(kMaxFontFileSize);
        QTest::newRow("font") << "bye.bmf"
                              << "font" << QString() << true;
        QTest::newRow("not a font") << "notes.txt"
                                    << "text"
                                    << "notes.txt: not a BMF font (it begins with 41 42 43 44)" << true;
        QTest::newRow("empty file") << "empty.bmf"
                                    << "empty"
                                    << "empty.bmf: not a BMF font (the file is empty)" << true;
        QTest::newRow("damaged") << "damaged.bmf"
                                 << "damaged"
                                 << "damaged.bmf: 2 bytes after the last record; codes repeated: 72" << true;
        QTest::newRow("missing") << "missing.bmf"
                                 << "missing"
                                 << "missing.bmf: cannot open: no such file or directory" << false;
        QTest::newRow("folder") << "folder.bmf"
                                << "folder"
                                << "folder.bmf: cannot read: is a directory" << false;
        QTest::newRow("too large") << "big.bmf"
                                   << "large" << tooLarge << false;
        // Neither blocks: no writer will ever open the FIFO.
        QTest::newRow("FIFO") << "pipe.bmf"
                              << "fifo"
                              << "pipe.bmf: not a regular file (a FIFO)" << false;
        QTest::newRow("device") << "null.bmf"
                                << "device"
                                << "null.bmf: not a regular file (a character device)" << false;
    }

    // Through the open button: each load says what it found, the next one replaces it, and
    // a file that is refused changes nothing.
    void MessageAfterLoad() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, loads);
        const QString path = Dir_.filePath(name);
        const std::string bytes = path.toStdString();
        if (kind == "font") QVERIFY(!WriteFile(Dir_, name, HelloBuilder().Info("Bye").Bytes()).isEmpty());
        if (kind == "text") QVERIFY(!WriteFile(Dir_, name, {'A', 'B', 'C', 'D', 'E'}).isEmpty());
        if (kind == "empty") QVERIFY(!WriteFile(Dir_, name, {}).isEmpty());
        if (kind == "damaged") QVERIFY(!WriteFile(Dir_, name, DamagedFont()).isEmpty());
        if (kind == "folder") QVERIFY(QDir(Dir_.path()).mkdir(name));
        if (kind == "large") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(kMaxFontFileSize) + 1));
        }
        if (kind == "fifo") QCOMPARE(::mkfifo(bytes.c_str(), 0600), 0);
        if (kind == "device" && ::mknod(bytes.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }

        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        PickFile(*form, Dir_.filePath(QStringLiteral("not-there.bmf")));  // a message to replace
        QVERIFY(!form->Message().isEmpty());
        PickFile(*form, path);
        QCOMPARE(form->Message(), message);
        QCOMPARE(form->MessageLine->isVisible(), !message.isEmpty());
        QCOMPARE(form->OpenDialog1.FileName, path);
        if (!loads) {
            QCOMPARE(form->Document.FileName(), HelloPath_);
            QCOMPARE(form->Edit1->text(), QStringLiteral("Hello"));
            QCOMPARE(form->windowTitle(), kHelloTitle);
        }
    }

    // The first argument and a drop go through the same load, so they never block either.
    void NotRegularFileByArgumentOrDrop() {
        const QString fifo = Dir_.filePath(QStringLiteral("argument-pipe"));
        QCOMPARE(::mkfifo(fifo.toStdString().c_str(), 0600), 0);
        auto form = StartWindow(fifo);
        QVERIFY(form);
        QCOMPARE(form->Message(), QStringLiteral("argument-pipe: not a regular file (a FIFO)"));
        QCOMPARE(form->OpenDialog1.FileName, fifo);
        QCOMPARE(form->Edit1->text(), QStringLiteral("SAMPLE TEXT"));

        PickFile(*form, HelloPath_);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fifo)});
        form->FormDragDrop(data);
        QCOMPARE(form->Message(), QStringLiteral("argument-pipe: not a regular file (a FIFO)"));
        QCOMPARE(form->Document.FileName(), HelloPath_);
    }

    // A control at the bottom: the rendering goes on beneath it, whole, and shows again
    // once the line is gone.
    void MessageLineStaysOffTheDrawing() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QVERIFY(form->MessageLine->isHidden());
        PickFile(*form, Dir_.filePath(QStringLiteral("missing.bmf")));
        const QRect line = form->MessageLine->geometry();
        QVERIFY(form->MessageLine->isVisible());
        QCOMPARE(line.left(), 0);
        QCOMPARE(line.width(), form->width());
        QCOMPARE(line.bottom(), form->height() - 1);
        QVERIFY(line.top() > form->ScrollBar1->geometry().bottom());
        const TRasterCanvas expected = Expected(Decoded(Hello_), "Hello", 1);
        QString difference = CanvasDifference(form->Canvas(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        difference = WindowDifference(*form, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        form->resize(400, 200);
        QCOMPARE(form->MessageLine->geometry().bottom(), 199);
        QCOMPARE(form->MessageLine->width(), 400);

        PickFile(*form, HelloPath_);
        QVERIFY(form->MessageLine->isHidden());
        difference = WindowDifference(*form, Expected(Decoded(Hello_), "Hello", 1, 400, 200));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The line takes no click from the black area under it: a double click there saves.
    void DoubleClickThroughTheMessageLine() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        form->SaveItemClick();  // "Saved hello.bmf (...)" is now on the line
        QVERIFY(form->MessageLine->isVisible());
        form->Edit1->setText(QStringLiteral("Through"));
        QTest::mouseDClick(form->MessageLine, Qt::LeftButton, {}, form->MessageLine->rect().center());
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "Through"));
        QCOMPARE(form->InspectorText(form->MessageLine->geometry().center()), QString());
    }

    void SaveSaysWhatItWrote() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        form->Edit1->setText(QStringLiteral("Bye"));
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        const TBytes written = EncodeFont(Decoded(Hello_), "Bye");
        QVERIFY(ReadFile(HelloPath_) == written);
        QCOMPARE(form->Message(), QStringLiteral("Saved hello.bmf (%1 bytes)").arg(written.size()));

        // The box holds more than the file can take: the save says so, and the box keeps
        // what the file holds, so the title loses its marker. The box's undo brings the
        // rest back, and the marker with it.
        form->Edit1->setText(QString(200, QChar('x')) + QString(100, QChar('y')));
        form->SaveItemClick();
        const std::string saved = std::string(200, 'x') + std::string(55, 'y');
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), saved));
        QCOMPARE(form->Message(),
                 QStringLiteral("Saved hello.bmf (%1 bytes); the info text was cut to its first 255 bytes")
                     .arg(EncodeFont(Decoded(Hello_), saved).size()));
        QCOMPARE(form->InfoTextBytes(), saved);
        QCOMPARE(form->windowTitle(), kHelloTitle);
        QVERIFY(!form->Document.IsModified());
        form->Edit1->undo();
        QCOMPARE(form->Edit1->text().size(), 300);
        QCOMPARE(form->windowTitle(), kHelloEditedTitle);
    }

    void SaveTellsOfSeparatedLinks_data() {
        QTest::addColumn<unsigned>("links");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0u << "Saved f.bmf (9 bytes)";
        QTest::newRow("one") << 1u << "Saved f.bmf (9 bytes); its other hard link keeps the old contents";
        QTest::newRow("two") << 2u << "Saved f.bmf (9 bytes); its 2 other hard links keep the old contents";
    }

    void SaveTellsOfSeparatedLinks() {
        QFETCH(unsigned, links);
        QFETCH(QString, message);
        TReplaceResult result;
        result.SeparatedLinks = links;
        QCOMPARE(SaveFeedback("folder/f.bmf", 9, result, false), message);
    }

    // The window's own save goes through the same words when the file had another name.
    void SaveOfLinkedFile() {
        const QString link = Dir_.filePath(QStringLiteral("hello-link.bmf"));
        QCOMPARE(::link(HelloPath_.toStdString().c_str(), link.toStdString().c_str()), 0);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        form->Edit1->setText(QStringLiteral("Bye"));
        form->SaveItemClick();
        QVERIFY(ReadFile(link) == Hello_);
        QVERIFY2(form->Message().endsWith(QStringLiteral("; its other hard link keeps the old contents")),
                 qPrintable(form->Message()));
        QFile::remove(link);
    }

    void FailedSaveWarns_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder removed") << "removed"
                                        << "hello.bmf: not saved: %1";
        QTest::newRow("nothing loaded") << "nothing"
                                        << "Not saved: no font is loaded";
        QTest::newRow("not a font") << "notfont"
                                    << "Not saved: no font is loaded";
        QTest::newRow("pick that cannot be opened") << "missing"
                                                    << "Not saved: the last file opened, %1, is not the "
                                                       "file the font was loaded from, %2";
    }

    // A save into a folder removed after the load, and the guard's refusals.
    void FailedSaveWarns() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = WriteFile(folder, QStringLiteral("hello.bmf"), Hello_);
        const QString missing = folder.filePath(QStringLiteral("missing.bmf"));
        auto form = StartWindow(situation == "nothing" ? QString() : path);
        QVERIFY(form);
        if (situation == "removed") {
            QVERIFY(folder.remove());
            message = message.arg(QString::fromStdString(ReplaceFile(path.toStdString(), {}).Message()));
        }
        if (situation == "notfont")
            PickFile(*form, WriteFile(folder, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'}));
        if (situation == "missing") {
            PickFile(*form, missing);
            message = message.arg(missing, path);
        }
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QCOMPARE(form->Message(), message);
        QCOMPARE(dialogs.Kinds.size(), std::size_t{1});
        QCOMPARE(dialogs.Kinds[0], TMessageDialog::TKind::Warning);
        QVERIFY2(dialogs.Texts[0].startsWith(message), qPrintable(dialogs.Texts[0]));
        if (situation != "removed") QVERIFY(ReadFile(path) == Hello_);
        QVERIFY(!QFile::exists(missing));
        if (situation == "removed") QVERIFY(!QDir(folder.path()).exists());
    }

    void DamagedFontAsksFirst_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    // The question lists what the rewrite drops or fills in; only a yes writes, and the
    // file written holds no problem to ask about again.
    void DamagedFontAsksFirst() {
        QFETCH(bool, confirm);
        const TBytes damaged = DamagedFont();
        const QString path = WriteFile(Dir_, QStringLiteral("damaged.bmf"), damaged);
        auto form = StartWindow(path);
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Confirm = confirm;
        dialogs.Attach(*form);
        form->Edit1->setText(QStringLiteral("Fixed"));
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QCOMPARE(dialogs.Kinds, std::vector{TMessageDialog::TKind::Confirm});
        QVERIFY2(dialogs.Texts[0].contains(
                     QStringLiteral("\u2022 2 bytes after the last record\n\u2022 codes repeated: 72")),
                 qPrintable(dialogs.Texts[0]));
        if (!confirm) {
            QVERIFY(ReadFile(path) == damaged);
            QCOMPARE(form->Message(), QStringLiteral("Not saved: damaged.bmf is unchanged"));
            return;
        }
        const TBytes written = EncodeFont(Decoded(damaged), "Fixed");
        QVERIFY(ReadFile(path) == written);
        QCOMPARE(form->Message(), QStringLiteral("Saved damaged.bmf (%1 bytes)").arg(written.size()));
        form->Edit1->setText(QStringLiteral("Again"));
        form->SaveItemClick();
        QCOMPARE(dialogs.Kinds.size(), std::size_t{1});
        QVERIFY(ReadFile(path) == EncodeFont(Decoded(damaged), "Again"));
    }

    // The problems of the font as loaded stand: a passing message shows over them and goes
    // when its time runs out, and they come back; a save ends them, and then the line
    // empties once the save's own message has gone.
    void ProblemsStandPassingMessagesGo() {
        const QString path = WriteFile(Dir_, QStringLiteral("damaged.bmf"), DamagedFont());
        auto form = StartWindow(path);
        QVERIFY(form);
        form->MessageTimeout = 20;
        const QString problems = QStringLiteral("damaged.bmf: 2 bytes after the last record; codes repeated: 72");
        QCOMPARE(form->Message(), problems);
        QTest::qWait(10 * form->MessageTimeout);
        QCOMPARE(form->Message(), problems);  // no time runs out for them

        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QTest::keyClick(form.get(), '+');
        QCOMPARE(form->Message(), QStringLiteral("Magnification 2"));
        QTRY_COMPARE(form->Message(), problems);
        PickFile(*form, Dir_.filePath(QStringLiteral("not-there.bmf")));  // changes nothing
        QCOMPARE(form->Message(), QStringLiteral("not-there.bmf: cannot open: no such file or directory"));
        QTRY_COMPARE(form->Message(), problems);

        TDialogRecorder dialogs;
        dialogs.Confirm = true;
        dialogs.Attach(*form);
        PickFile(*form, path);  // the dialog names the font's file again, so that it saves
        form->SaveItemClick();
        QVERIFY(form->Message().startsWith(QStringLiteral("Saved damaged.bmf (")));
        QTRY_VERIFY(form->MessageLine->isHidden());
        QCOMPARE(form->Message(), QString());
    }

    // Another font's load ends the problems of the last, and so does a file that held none.
    void AnotherLoadEndsTheProblems_data() {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("message");
        QTest::newRow("font") << "hello.bmf" << QString();
        QTest::newRow("not a font") << "notes.txt"
                                    << "notes.txt: not a BMF font (it begins with 41 42 43 44)";
    }

    void AnotherLoadEndsTheProblems() {
        QFETCH(QString, next);
        QFETCH(QString, message);
        WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'});
        auto form = StartWindow(WriteFile(Dir_, QStringLiteral("damaged.bmf"), DamagedFont()));
        QVERIFY(form);
        form->MessageTimeout = 20;
        QVERIFY(!form->Message().isEmpty());
        PickFile(*form, Dir_.filePath(next));
        QCOMPARE(form->Message(), message);
        QTRY_VERIFY(form->MessageLine->isHidden());
    }

    // Without a hook the question is a real box on the window: Cancel is its default, so
    // Enter leaves the file alone.
    void DamagedFontQuestionDefaultsToCancel() {
        const TBytes damaged = DamagedFont();
        const QString path = WriteFile(Dir_, QStringLiteral("damaged.bmf"), damaged);
        auto form = StartWindow(path);
        QVERIFY(form);
        form->SaveItemClick();
        QMessageBox* box = form->MessageDialog1.Box();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(ReadFile(path) == damaged);
        QCOMPARE(form->Message(), QStringLiteral("Not saved: damaged.bmf is unchanged"));
    }

    // Font B uses index 3 but brings one colour: the index draws black, as in a window
    // that never saw font A, not in A's blue.
    void LoadResetsPaletteBeyondTheFile() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        const TBytes fontB = FontBuilder().Color(63, 63, 0).Glyph('H', 0, 0, 2, {"13", "31"}).Info("H").Bytes();
        PickFile(*form, WriteFile(Dir_, QStringLiteral("b.bmf"), fontB));
        const QString difference = CanvasDifference(form->Canvas(), Expected(Decoded(fontB), "H", 1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(form->Canvas().Pixel(33, 32), 0u);

        // A file that is no font changes no colour: the palette stays B's.
        PickFile(*form, WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'}));
        QCOMPARE(form->Document.Font().Palette, Decoded(fontB).Palette);
    }

    // A name that is not UTF-8 reaches the file system byte for byte, from the first
    // argument to the save, and shows escaped.
    void NameThatIsNotUtf8() {
        const std::string bytes = Dir_.path().toStdString() + "/bad\xFF.bmf";
        QVERIFY(WriteFileBytes(bytes, Hello_));
        auto form = StartWindow(FileNameToQString(bytes));
        QVERIFY(form);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Hello"));
        QCOMPARE(form->windowTitle(), QStringLiteral("bad\\xff.bmf \u2014 bmf test"));
        form->Edit1->setText(QStringLiteral("Bye"));
        form->SaveItemClick();
        QCOMPARE(form->Message(),
                 QStringLiteral("Saved bad\\xff.bmf (%1 bytes)").arg(EncodeFont(Decoded(Hello_), "Bye").size()));
        struct stat info {};
        QCOMPARE(::stat(bytes.c_str(), &info), 0);
        QCOMPARE(std::size_t(info.st_size), EncodeFont(Decoded(Hello_), "Bye").size());
        QCOMPARE(::unlink(bytes.c_str()), 0);  // QTemporaryDir cannot name it either
    }
};

QTEST_MAIN(TWindowFeedbackTest)
#include "window_feedback_test.moc"
