// A font file that another program replaced or rewrote after the window read it is not
// overwritten without a question, whichever way the save comes: Ctrl+S, the double click,
// Save as onto the same file, and a second window on the same file.
#include <QMessageBox>
#include <cstdio>

#include "bmf/bmf_writer.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;
using TAnswer = TMessageDialog::TAnswer;
using TKind = TMessageDialog::TKind;

class TWindowDiskChangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Other_ = HelloBuilder().Info("Other").ExtraAdvance(3).Bytes();
    QString HelloPath_;

    // As `cp other.bmf x && mv x hello.bmf` does it: a new file renamed over the old.
    bool ReplaceFromOutside() {
        const QString side = WriteFile(Dir_, QStringLiteral("x"), Other_);
        return !side.isEmpty() && std::rename(FilePath(side).c_str(), FilePath(HelloPath_).c_str()) == 0;
    }

    // A window on hello.bmf with its text edited, which a save writes as the info text.
    std::unique_ptr<TForm1> StartEdited() {
        auto form = StartWindow(HelloPath_);
        if (form) form->Edit1->setText(QStringLiteral("Edited"));
        return form;
    }

    static void Save(TForm1& form, const QString& how) {
        if (how == "Ctrl+S") QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        if (how == "double click") QTest::mouseDClick(&form, Qt::LeftButton, {}, kBlackArea);
        if (how == "Save as onto it") QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        QVERIFY(!HelloPath_.isEmpty());
        QFile::remove(Dir_.filePath(QStringLiteral("copy.bmf")));
    }

    void ReplacedFile_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        for (const char* how : {"Ctrl+S", "double click", "Save as onto it"}) {
            QTest::addRow("%s, Cancel", how) << QString(how) << int(TAnswer::Cancel);
            QTest::addRow("%s, Overwrite", how) << QString(how) << int(TAnswer::Overwrite);
            QTest::addRow("%s, Save as", how) << QString(how) << int(TAnswer::SaveAs);
        }
    }

    // Cancel leaves the other program's file and the edits; Overwrite writes the font, and
    // the next save asks nothing; Save as writes the font elsewhere and leaves the file.
    void ReplacedFile() {
        QFETCH(QString, how);
        QFETCH(int, answer);
        auto form = StartEdited();
        QVERIFY(form);
        QVERIFY(ReplaceFromOutside());
        QStringList asked;
        form->MessageDialog1.ExecuteHook = [&](TMessageDialog& dialog) {
            asked << dialog.Text;
            return dialog.Kind == TKind::Overwrite ? TAnswer(answer) : TAnswer::Cancel;
        };
        // Save as onto it keeps the name the dialog proposes, the font's own; the dialog
        // after the question's Save as names a copy.
        const QString copy = Dir_.filePath(QStringLiteral("copy.bmf"));
        int dialogs = 0;
        form->SaveDialog2.ExecuteHook = [&](TSaveDialog& dialog) {
            if (how == "Save as onto it" && dialogs++ == 0) return dialog.FileName == HelloPath_;
            dialog.FileName = copy;
            return true;
        };
        Save(*form, how);
        QCOMPARE(asked.value(0),
                 QStringLiteral("hello.bmf was changed by another program since it was opened. Overwrite it?"));
        const TBytes edited = EncodeFont(Decoded(Hello_), "Edited");
        switch (TAnswer(answer)) {
            case TAnswer::Cancel:
                QVERIFY(ReadFile(HelloPath_) == Other_);
                QCOMPARE(form->Edit1->text(), QStringLiteral("Edited"));
                QVERIFY(form->Document.IsModified());
                QCOMPARE(form->Message(), QStringLiteral("Not saved: hello.bmf is unchanged"));
                break;
            case TAnswer::Overwrite:
                QVERIFY(ReadFile(HelloPath_) == edited);
                QVERIFY(!form->Document.IsModified());
                form->Edit1->setText(QStringLiteral("Again"));
                Save(*form, QStringLiteral("Ctrl+S"));
                QCOMPARE(asked.size(), 1);
                QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "Again"));
                break;
            default:
                QVERIFY(ReadFile(HelloPath_) == Other_);
                QVERIFY(ReadFile(copy) == edited);
                QCOMPARE(form->Document.FileName(), copy);
                break;
        }
    }

    // A file rewritten in place (same inode, another size) counts as changed too; one left
    // as it was is saved without a word.
    void RewrittenInPlaceOrUntouched() {
        auto form = StartEdited();
        QVERIFY(form);
        QStringList asked;
        form->MessageDialog1.ExecuteHook = [&](TMessageDialog& dialog) {
            asked << dialog.Text;
            return TAnswer::Cancel;
        };
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(asked.isEmpty());
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "Edited"));
        form->Edit1->setText(QStringLiteral("Second"));
        QFile file(HelloPath_);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("!", 1), 1);
        file.close();
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked.size(), 1);
    }

    // Two windows on one file: the second to save learns that the first has written it.
    void TwoWindowsOnOneFile() {
        auto first = StartEdited();
        auto second = StartEdited();
        QVERIFY(first && second);
        QStringList asked;
        const auto hook = [&](TMessageDialog& dialog) {
            asked << dialog.Text;
            return TAnswer::Cancel;
        };
        first->MessageDialog1.ExecuteHook = hook;
        second->MessageDialog1.ExecuteHook = hook;
        first->Edit1->setText(QStringLiteral("First"));
        first->SaveItemClick();
        QVERIFY(asked.isEmpty());
        second->SaveItemClick();
        QCOMPARE(asked.size(), 1);
        QVERIFY(ReadFile(HelloPath_) == EncodeFont(Decoded(Hello_), "First"));
    }

    // The real box: Cancel is the default and Escape answers it, leaving file and edits.
    void EscapeIsCancel() {
        auto form = StartEdited();
        QVERIFY(form);
        QVERIFY(ReplaceFromOutside());
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QMessageBox* box = form->MessageDialog1.Box();
        QVERIFY(box != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(box, 5000));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QStringList buttons;
        for (QAbstractButton* button : box->buttons()) buttons << button->text().remove(QChar('&'));
        buttons.sort();
        QCOMPARE(buttons,
                 (QStringList{QStringLiteral("Cancel"), QStringLiteral("Overwrite"), QStringLiteral("Save as\u2026")}));
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY2_WITH_TIMEOUT(form->MessageDialog1.Box() == nullptr, "the box did not close on Escape", 5000);
        QVERIFY(ReadFile(HelloPath_) == Other_);
        QCOMPARE(form->Edit1->text(), QStringLiteral("Edited"));
        QVERIFY(form->Document.IsModified());
    }
};

QTEST_MAIN(TWindowDiskChangeTest)
#include "window_disk_change_test.moc"
