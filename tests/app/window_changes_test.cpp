// Unsaved changes: opening another font (the dialog, a drop) and closing the window ask
// first whether to save them, and each answer does what it says; without changes nothing
// asks.
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "bmf/bmf_writer.h"
#include "glyph_window.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

using TAnswer = TMessageDialog::TAnswer;

const QString kQuestion = QStringLiteral("Save the changes to hello.bmf?");

}  // namespace

class TWindowChangesTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Bye_ = HelloBuilder().Info("Bye").ExtraAdvance(2).Bytes();
    QString HelloPath_, ByePath_;

    // The window on the hello font with the glyph table open beside it.
    std::unique_ptr<TForm1> StartWithTable() {
        auto form = StartWindow(HelloPath_);
        if (!form) return nullptr;
        form->GlyphTableItemClick();
        if (!form->GlyphTable() || !QTest::qWaitForWindowExposed(form->GlyphTable())) return nullptr;
        return form;
    }

    // Opens the bye font as `action` says ("open" through the dialog, "drop"), or closes
    // the window ("close").
    void Act(TForm1& form, const QString& action) {
        if (action == "open") PickFile(form, ByePath_);
        if (action == "close") form.close();
        if (action == "drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(ByePath_)});
            form.FormDragDrop(data);
        }
    }

    // Whether `action` went ahead: the bye font open, or both windows closed; otherwise
    // the hello font as it was, the edit kept and the dialog still naming hello.bmf.
    static QString Outcome(TForm1& form) {
        if (!form.isVisible()) return form.GlyphTable()->isVisible() ? "table left open" : "closed";
        if (!form.GlyphTable()->isVisible()) return "table closed";
        if (form.Document.FileName() != form.OpenDialog1.FileName) return "dialog names another file";
        if (form.Document.Font().Glyphs['H'].Pixels.empty()) return "glyphs released";
        return QFileInfo(form.Document.FileName()).fileName() + " " + form.Edit1->text();
    }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        ByePath_ = WriteFile(Dir_, QStringLiteral("bye.bmf"), Bye_);
    }

    void EachAnswer_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outcome");
        for (const QString action : {"open", "drop", "close"}) {
            const QString done = action == "close" ? "closed" : "bye.bmf Bye";
            QTest::newRow(qPrintable(action + ", Save")) << action << int(TAnswer::Save) << done;
            QTest::newRow(qPrintable(action + ", Discard")) << action << int(TAnswer::Discard) << done;
            QTest::newRow(qPrintable(action + ", Cancel")) << action << int(TAnswer::Cancel) << "hello.bmf Edited";
        }
    }

    // Save writes the edit into hello.bmf and goes on, Discard goes on without it, Cancel
    // keeps everything as it was, both windows open.
    void EachAnswer() {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(QString, outcome);
        auto form = StartWithTable();
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Changes = TAnswer(answer);
        dialogs.Attach(*form);
        form->Edit1->setText(QStringLiteral("Edited"));
        Act(*form, action);
        QCOMPARE(dialogs.Kinds, std::vector{TMessageDialog::TKind::SaveChanges});
        QCOMPARE(dialogs.Texts, QStringList{kQuestion});
        QCOMPARE(Outcome(*form), outcome);
        const bool saved = TAnswer(answer) == TAnswer::Save;
        QVERIFY(ReadFile(HelloPath_) == (saved ? EncodeFont(Decoded(Hello_), "Edited") : Hello_));
        if (TAnswer(answer) == TAnswer::Cancel) {
            QCOMPARE(form->windowTitle(), QStringLiteral("hello.bmf* \u2014 bmf test"));
            QCOMPARE(form->Document.Font().ExtraAdvance, Decoded(Hello_).ExtraAdvance);
            // The edit can still be saved where it belongs.
            form->SaveItemClick();
            QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "Edited"));
        }
    }

    void NothingAsksWithoutChanges_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("outcome");
        for (const QString action : {"open", "drop", "close"}) {
            const QString done = action == "close" ? "closed" : "bye.bmf Bye";
            QTest::newRow(qPrintable(action + ", no edit")) << "" << action << done;
            QTest::newRow(qPrintable(action + ", edit saved")) << "save" << action << done;
            QTest::newRow(qPrintable(action + ", edit typed back")) << "back" << action << done;
        }
        // Nothing would be lost: the read changes nothing, or there is no font yet.
        QTest::newRow("pick that cannot be opened") << "edit, missing"
                                                    << "open"
                                                    << "dialog names another file";
        QTest::newRow("no font yet") << "no font"
                                     << "open"
                                     << "bye.bmf Bye";
    }

    void NothingAsksWithoutChanges() {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, outcome);
        auto form = StartWithTable();
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Attach(*form);
        if (before == "save") {
            form->Edit1->setText(QStringLiteral("Saved"));
            form->SaveItemClick();
            QCOMPARE(dialogs.Kinds, std::vector<TMessageDialog::TKind>{});
        }
        if (before == "back") {
            form->Edit1->setText(QStringLiteral("Hello!"));
            form->Edit1->setText(QStringLiteral("Hello"));
        }
        if (before == "no font") {
            PickFile(*form, WriteFile(Dir_, QStringLiteral("notes.txt"), {'A', 'B', 'C', 'D'}));
            form->Edit1->setText(QStringLiteral("typed"));
        }
        if (before == "edit, missing") {
            form->Edit1->setText(QStringLiteral("Edited"));
            PickFile(*form, Dir_.filePath(QStringLiteral("missing.bmf")));
            QCOMPARE(form->Edit1->text(), QStringLiteral("Edited"));
        } else {
            Act(*form, action);
        }
        QCOMPARE(dialogs.Kinds, std::vector<TMessageDialog::TKind>{});
        QCOMPARE(Outcome(*form), outcome);
    }

    void SaveThatDoesNotHappen_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("damaged font, rewrite declined") << "declined"
                                                        << "Not saved: font.bmf is unchanged"
                                                        << "font.bmf Edited";
        QTest::newRow("damaged font, rewrite confirmed") << "confirmed"
                                                         << ""
                                                         << "closed";
        QTest::newRow("write fails") << "fails"
                                     << "font.bmf: not saved: "
                                     << "font.bmf Edited";
    }

    // Save goes through the save's own question and failures: the close goes on only once
    // the file is written.
    void SaveThatDoesNotHappen() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, outcome);
        QTemporaryDir folder;
        const TBytes damaged = HelloBuilder().Trailing({0xAA}).Bytes();
        const TBytes bytes = situation == "fails" ? Hello_ : damaged;
        const QString path = WriteFile(folder, QStringLiteral("font.bmf"), bytes);
        auto form = StartWindow(path);
        QVERIFY(form);
        form->GlyphTableItemClick();
        TDialogRecorder dialogs;
        dialogs.Changes = TAnswer::Save;
        dialogs.Confirm = situation == "confirmed";
        dialogs.Attach(*form);
        form->Edit1->setText(QStringLiteral("Edited"));
        if (situation == "fails") QVERIFY(folder.remove());
        form->close();
        QCOMPARE(dialogs.Kinds.front(), TMessageDialog::TKind::SaveChanges);
        QCOMPARE(dialogs.Kinds.back(),
                 situation == "fails" ? TMessageDialog::TKind::Warning : TMessageDialog::TKind::Confirm);
        QCOMPARE(Outcome(*form), outcome);
        if (situation != "fails") {
            QVERIFY(ReadFile(path) == (situation == "confirmed" ? EncodeFont(Decoded(damaged), "Edited") : damaged));
        }
        if (!message.isEmpty()) QVERIFY2(form->Message().startsWith(message), qPrintable(form->Message()));
    }

    // Without a hook the question is a real box on the window with the three buttons,
    // Cancel the default; an answer given in the box later still closes the window.
    void QuestionBox() {
        auto form = StartWithTable();
        QVERIFY(form);
        form->Edit1->setText(QStringLiteral("Edited"));
        QVERIFY(!form->close());
        QMessageBox* box = form->MessageDialog1.Box();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), kQuestion);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(Outcome(*form), QStringLiteral("hello.bmf Edited"));

        QVERIFY(!form->close());
        box = form->MessageDialog1.Box();
        QVERIFY(box && box->isVisible());
        QTest::mouseClick(box->button(QMessageBox::Discard), Qt::LeftButton);
        QCOMPARE(Outcome(*form), QStringLiteral("closed"));
        QVERIFY(ReadFile(HelloPath_) == Hello_);
    }
};

QTEST_MAIN(TWindowChangesTest)
#include "window_changes_test.moc"
