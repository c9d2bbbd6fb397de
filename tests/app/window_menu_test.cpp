// The black area's context menu and the shortcuts of its entries, the export and copy of
// the drawing, and files dropped on the window.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "bmf/bmf_writer.h"
#include "feedback.h"
#include "glyph_window.h"
#include "import_dialog.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// A drop of `data` at `point` of `target`, as the window system delivers it.
bool DropOn(QWidget& target, const QMimeData& data, QPoint point) {
    // The drop is sent only once the enter event has been accepted, because a target that refuses
    // the enter is never offered the drop. False therefore means refusal at either stage.
    // sendEvent returns only when the handlers are done, so the events can live on the stack and
    // merely borrow the data.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

}  // namespace

// Each test starts its own window on a font file in a shared temporary folder, installs hooks that
// answer the dialogs, triggers an action and then compares files, canvas, clipboard or message.
// The folder outlives the single test, so a file written by one row is still there for the next
// unless the test or init deals with it.
class TWindowMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    // These two byte blocks are the reference: init writes them to disk, and the tests compare the
    // files and drawings with them afterwards. The second font differs in text and in advance, so
    // a result shows which of the two was loaded.
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Bye_ = HelloBuilder().Info("Bye").ExtraAdvance(2).Bytes();
    QString HelloPath_, ByePath_;

    // The hello font drawn at scale 3, so that the drawing is no longer the start's.
    std::unique_ptr<TForm1> StartAtScale3() {
        auto form = StartWindow(HelloPath_);
        // A helper that returns a pointer cannot use QVERIFY, which returns from its function
        // without a value, so a failed start is passed on as null for the caller to check.
        if (!form) return nullptr;
        form->ScrollBar1->setValue(3);
        return form;
    }

private slots:
    // QtTest runs this before each test and again before each data row. That matters for the rows
    // that save: they overwrite a font file, and the next row needs its original bytes back.
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        ByePath_ = WriteFile(Dir_, QStringLiteral("bye.bmf"), Bye_);
    }

    // The rows name the widget by text because no window exists yet when they are built. The
    // values of a row must follow the columns in order and type.
    void RightClickOpensTheMenu_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opens");
        QTest::newRow("black area") << "window" << true;
        QTest::newRow("button") << "Button1" << false;
        QTest::newRow("message line") << "MessageLine" << true;  // clicks go through it
    }

    void RightClickOpensTheMenu() {
        QFETCH(QString, target);
        QFETCH(bool, opens);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        PickFile(*form, Dir_.filePath(QStringLiteral("missing.bmf")));  // shows the message line
        // The casts give the branches one common type, which the conditional operator needs. A
        // name that is neither of the two controls falls back to the window.
        QWidget* widget = target == "Button1"       ? static_cast<QWidget*>(form->Button1)
                          : target == "MessageLine" ? static_cast<QWidget*>(form->MessageLine)
                                                    : static_cast<QWidget*>(form.get());
        // What the window system sends on a right click (QTest's clicks go to the widget
        // directly and make none); a control that has no menu passes it to the window.
        const QPoint at = widget == form.get() ? kBlackArea : widget->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &click);
        QCOMPARE(form->PopupMenu().isVisible(), opens);
        if (!opens) return;
        QStringList entries;
        QStringList shortcuts;
        // Separators are skipped in both lists at once, so the same index means the same entry in
        // each. An entry without a shortcut would add an empty string and not shift the ones after
        // it.
        for (const QAction* action : form->PopupMenu().actions()) {
            if (action->isSeparator()) continue;
            entries << action->text();
            shortcuts << action->shortcut().toString();
        }
        // The comparison depends on order: "Save" is third here and "Ctrl+S" is third below, so a
        // new or moved entry has to change at the same place in both lists. The outer parentheses
        // keep the macro from splitting the braces at their commas.
        QCOMPARE(entries, (QStringList{QStringLiteral("Open\u2026"), QStringLiteral("Import\u2026"), "Save",
                                       QStringLiteral("Save as\u2026"), "New font", QStringLiteral("Export font\u2026"),
                                       "Glyph table", "Undo", "Redo", QStringLiteral("Export drawing as PNG\u2026"),
                                       "Copy drawing", "Move the drawing into view"}));
        QCOMPARE(shortcuts, (QStringList{"Ctrl+O", "Ctrl+I", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+N", "Ctrl+Shift+E",
                                         "Ctrl+G", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+E", "Ctrl+C", "Ctrl+0"}));
        form->PopupMenu().close();
    }

    void Shortcuts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        // Six keys with two places of focus give twelve rows. The key travels as an int and is
        // cast back when it is pressed.
        for (const QString& focus : {QStringLiteral("black area"), QStringLiteral("text box")}) {
            QTest::newRow(qPrintable("Ctrl+O, " + focus)) << int(Qt::Key_O) << focus;
            QTest::newRow(qPrintable("Ctrl+I, " + focus)) << int(Qt::Key_I) << focus;
            QTest::newRow(qPrintable("Ctrl+S, " + focus)) << int(Qt::Key_S) << focus;
            QTest::newRow(qPrintable("Ctrl+G, " + focus)) << int(Qt::Key_G) << focus;
            QTest::newRow(qPrintable("Ctrl+E, " + focus)) << int(Qt::Key_E) << focus;
            QTest::newRow(qPrintable("Ctrl+C, " + focus)) << int(Qt::Key_C) << focus;
        }
    }

    // Each shortcut does what its entry does, wherever the focus is in the window; only
    // Ctrl+C in the text box copies the text instead of the drawing.
    void Shortcuts() {
        QFETCH(int, key);
        QFETCH(QString, focus);
        auto form = StartAtScale3();
        QVERIFY(form);
        const QString exported = Dir_.filePath(QStringLiteral("drawing.png"));
        // A drawing exported by an earlier row would otherwise still be here and fail the closing
        // check that no key but Ctrl+E writes it.
        QFile::remove(exported);
        // The hooks must be in place before the key is pressed, since the dialog is answered while
        // the key is being handled.
        form->OpenDialog1.ExecuteHook = [this](TOpenDialog& dialog) {
            dialog.FileName = ByePath_;
            return true;
        };
        form->SaveDialog1.ExecuteHook = [exported](TSaveDialog& dialog) {
            dialog.FileName = exported;
            return true;
        };
        bool importShown = false;
        // Returning false cancels the import, so the row proves that the dialog opened and nothing
        // is read in.
        form->ImportDialog().ExecuteHook = [&importShown](TImportDialog&) {
            importShown = true;
            return false;
        };
        // Ctrl+O opens the other font over the edited text.
        form->MessageDialog1.ExecuteHook = [](TMessageDialog&) { return TMessageDialog::TAnswer::Discard; };
        // The clipboard is shared by the whole program, so a copy left by an earlier row could
        // pass for the one made here.
        QApplication::clipboard()->clear();
        // This edit makes the document differ from its file, hence the star in the glyph window's
        // title and the question that Ctrl+O has to answer. The drawing is still expected to show
        // "Hello".
        form->Edit1->setText(QStringLiteral("He"));
        QWidget* target = form.get();
        if (focus == "black area") {
            QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        } else {
            target = form->Edit1;
            form->Edit1->setFocus();
            // Copying in a text box takes only the selection, so without this Ctrl+C would have
            // nothing to copy.
            form->Edit1->selectAll();
        }
        QVERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);

        const TRasterCanvas drawing = Expected(Decoded(Hello_), "Hello", 3);
        switch (key) {
            case Qt::Key_O:
                QCOMPARE(form->Document.FileName(), ByePath_);
                QCOMPARE(form->Edit1->text(), QStringLiteral("Bye"));
                break;
            case Qt::Key_I: QVERIFY(importShown); break;
            case Qt::Key_S: QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "He")); break;
            case Qt::Key_G:
                QVERIFY(form->GlyphTable() && form->GlyphTable()->isVisible());
                QCOMPARE(form->GlyphTable()->windowTitle(), QStringLiteral("Glyphs \u2014 hello.bmf*"));
                break;
            case Qt::Key_E: {
                const QString difference = ImageDifference(QImage(exported), drawing);
                QVERIFY2(difference.isEmpty(), qPrintable(difference));
                break;
            }
            case Qt::Key_C:
                if (focus == "text box") {
                    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("He"));
                    QVERIFY(QApplication::clipboard()->image().isNull());
                } else {
                    const QString difference = ImageDifference(QApplication::clipboard()->image(), drawing);
                    QVERIFY2(difference.isEmpty(), qPrintable(difference));
                }
                break;
        }
        // Only Ctrl+S may touch the font file and only Ctrl+E may create the picture. For Ctrl+O
        // this also shows that the discarded "He" was not saved on the way.
        if (key != Qt::Key_S) QVERIFY(ReadFile(HelloPath_) == Hello_);
        if (key != Qt::Key_E) QVERIFY(!QFile::exists(exported));
    }

    // Pixel for pixel the canvas as rendered, also where the controls cover it, written
    // through the safe replace (an existing file is replaced, a symlink followed).
    void ExportWritesTheCanvas() {
        auto form = StartAtScale3();
        QVERIFY(form);
        const QString target = WriteFile(Dir_, QStringLiteral("target.png"), {'o', 'l', 'd'});
        const QString link = Dir_.filePath(QStringLiteral("link.png"));
        // QFile::link fails when the name is already taken.
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        form->SaveDialog1.ExecuteHook = [link](TSaveDialog& dialog) {
            dialog.FileName = link;
            return true;
        };
        form->ExportItemClick();
        // The link has to be still a link, and the picture is then read from the file it points
        // to. Had the export replaced the link itself, the target would still hold the three bytes
        // "old".
        QVERIFY(QFileInfo(link).isSymLink());
        const QImage written(target);
        QString difference = ImageDifference(written, Expected(Decoded(Hello_), "Hello", 3));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(form->Message(), QStringLiteral("Exported the drawing to link.png (302 x 146 pixels, %1 bytes)")
                                      .arg(QFileInfo(target).size()));
        // The dialog opens on the last name next time.
        QString offered;
        // This second hook replaces the first, notes the name on offer and cancels, so nothing
        // more is written. The name expected is that of the link, not of its target.
        form->SaveDialog1.ExecuteHook = [&offered](TSaveDialog& dialog) {
            offered = dialog.FileName;
            return false;
        };
        form->ExportItemClick();
        QCOMPARE(offered, link);
    }

    void ExportRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // "core" is a marker, not a text to expect: the real reason comes from ReplaceFile and is
        // fetched in the test.
        QTest::newRow("missing folder") << "no-such-folder/out.png"
                                        << "core";
        QTest::newRow("not a PNG name") << "out.jpg"
                                        << "the drawing is written as PNG only; use a name ending in .png";
    }

    void ExportRefused() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        const QString path = Dir_.filePath(name);
        // Asking ReplaceFile for the same path yields the wording the window should pass on. The
        // missing folder makes the call fail, so it creates nothing. In the other row it must not
        // run, as it could create out.jpg and upset the last check.
        if (reason == "core") reason = QString::fromStdString(ReplaceFile(path.toStdString(), {}).Message());
        form->SaveDialog1.ExecuteHook = [path](TSaveDialog& dialog) {
            dialog.FileName = path;
            return true;
        };
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        form->ExportItemClick();
        // The message carries the bare file name, so the first row expects it to start with
        // "out.png: not exported: ". The same text must appear in the message line and in exactly
        // one dialog.
        const QString message = QFileInfo(name).fileName() + QStringLiteral(": not exported: ") + reason;
        QCOMPARE(form->Message(), message);
        QCOMPARE(dialogs.Texts, QStringList{message});
        QVERIFY(!QFile::exists(path));
    }

    // The export offers the font's name with .png the first time.
    void ExportOffersTheFontsName() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QString offered;
        form->SaveDialog1.ExecuteHook = [&offered](TSaveDialog& dialog) {
            offered = dialog.FileName;
            return false;
        };
        form->ExportItemClick();
        QCOMPARE(offered, Dir_.filePath(QStringLiteral("hello.png")));
        // A cancelled export leaves no message behind.
        QVERIFY(form->Message().isEmpty());
    }

    void DropLoads_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("black area") << "window";
        QTest::newRow("text box") << "Edit1";
    }

    // A drop loads as the open button does: the dialog names the file, so the next save
    // goes there, and nothing is typed into the text box.
    void DropLoads() {
        QFETCH(QString, target);
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QMimeData data;
        // The web address comes first on purpose: the window has to pass over it and take the
        // local file. The path is also offered as text, which a text box would normally insert, so
        // finding "Bye" there shows that it did not.
        data.setUrls({QUrl(QStringLiteral("https://example.invalid/x.bmf")), QUrl::fromLocalFile(ByePath_)});
        data.setText(ByePath_);
        QWidget* widget = target == "Edit1" ? static_cast<QWidget*>(form->Edit1) : static_cast<QWidget*>(form.get());
        // The point is in the coordinates of the receiving widget, so the text box needs one of
        // its own.
        QVERIFY(DropOn(*widget, data, widget == form.get() ? kBlackArea : QPoint(5, 5)));
        QCOMPARE(form->OpenDialog1.FileName, ByePath_);
        QCOMPARE(form->Document.FileName(), ByePath_);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Bye"));
        QString difference = WindowDifference(*form, Expected(Decoded(Bye_), "Bye", 1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        form->Edit1->setText(QStringLiteral("Dropped"));
        form->SaveItemClick();
        QVERIFY(ReadFile(ByePath_) == EncodeFont(Decoded(Bye_), "Dropped"));
        QVERIFY(ReadFile(HelloPath_) == Hello_);
    }

    // What the window does not take: no local file among the URLs, or text alone.
    void DropWithoutLocalFile() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.invalid/x.bmf"))});
        QVERIFY(!DropOn(*form, web, kBlackArea));
        QMimeData text;
        // The text is the path of a font that exists, so the refusal is due to the kind of data
        // and not to a bad name.
        text.setText(ByePath_);
        QVERIFY(!DropOn(*form, text, kBlackArea));
        QCOMPARE(form->Document.FileName(), HelloPath_);
    }

    // A file manager percent-encodes every byte of the name, so one that is not UTF-8
    // arrives whole.
    void DropOfNameThatIsNotUtf8() {
        // The byte FF never occurs in UTF-8. The name is kept as plain bytes, and the dot after it
        // ends the hex escape, which would swallow a following hex digit.
        const std::string bytes = Dir_.path().toStdString() + "/bad\xFF.bmf";
        QVERIFY(WriteFileBytes(bytes, Bye_));
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QMimeData data;
        // The list is written by hand so that %FF reaches the window exactly as a file manager
        // sends it. Slashes are exempt from the encoding to keep the path's structure, and each
        // entry of such a list ends with CR LF.
        data.setData(QStringLiteral("text/uri-list"),
                     "file://" + QUrl::toPercentEncoding(Dir_.path(), "/") + "/bad%FF.bmf\r\n");
        QVERIFY(DropOn(*form, data, kBlackArea));
        // Turning the document's name back into bytes must give the very name written above, which
        // shows that no byte was replaced on the way in.
        QCOMPARE(FileNameFromQString(form->Document.FileName()), bytes);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Bye"));
        QCOMPARE(::unlink(bytes.c_str()), 0);
    }
};

// This supplies main with an application object. The moc output is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TWindowMenuTest)
#include "window_menu_test.moc"
