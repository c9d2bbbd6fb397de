// The open button's dialog and the double-click save, with its guard against writing a
// font over a file it was not read from.
#include <sys/stat.h>

#include "bmf/bmf_writer.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

const TBytes kNotAFont = {'A', 'B', 'C', 'D', 0x11, 0x22};

}  // namespace

class TWindowSaveTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Bye_ = HelloBuilder().Info("Bye").ExtraAdvance(2).Bytes();
    QString HelloPath_, ByePath_, NotAFontPath_, MissingPath_;

    // A window on the hello font, its text edited (not yet drawn) and Scale off the scroll
    // bar: 255, which the bar cannot follow to. Opening another font discards the edit.
    std::unique_ptr<TForm1> StartEdited() {
        auto form = StartWindow(HelloPath_);
        if (!form) return nullptr;
        form->MessageDialog1.ExecuteHook = [](TMessageDialog&) { return TMessageDialog::TAnswer::Discard; };
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QTest::keyClick(form.get(), '-');
        QTest::keyClick(form.get(), '-');
        form->Edit1->setText(QStringLiteral("eH"));
        return form;
    }

    static void Pick(TForm1& form, const QString& fileName, bool chosen) {
        form.OpenDialog1.ExecuteHook = [fileName, chosen](TOpenDialog& dialog) {
            if (chosen) dialog.FileName = fileName;
            return chosen;
        };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        ByePath_ = WriteFile(Dir_, QStringLiteral("bye.bmf"), Bye_);
        NotAFontPath_ = WriteFile(Dir_, QStringLiteral("notes.txt"), kNotAFont);
        MissingPath_ = Dir_.filePath(QStringLiteral("missing.bmf"));
        QVERIFY(!HelloPath_.isEmpty() && !ByePath_.isEmpty() && !NotAFontPath_.isEmpty());
    }

    void init() {  // a test may have saved over them
        QVERIFY(!WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_).isEmpty());
        QFile::remove(MissingPath_);
    }

    void OpenButton_data() {
        QTest::addColumn<QString>("pick");  // "" cancels
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QByteArray>("drawnText");
        QTest::addColumn<bool>("byeFont");
        // A cancel changes nothing and does not draw.
        QTest::newRow("cancelled") << QString() << HelloPath_ << "eH" << 255 << QByteArray("Hello") << false;
        // A pick that cannot be opened keeps font, text and Scale, but redraws with them.
        QTest::newRow("cannot be opened") << MissingPath_ << MissingPath_ << "eH" << 255 << QByteArray("eH") << false;
        // A font: its text, Scale back to the scroll bar's position.
        QTest::newRow("font") << ByePath_ << ByePath_ << "Bye" << 1 << QByteArray("Bye") << true;
    }

    void OpenButton() {
        QFETCH(QString, pick);
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(int, scale);
        QFETCH(QByteArray, drawnText);
        QFETCH(bool, byeFont);
        auto form = StartEdited();
        QVERIFY(form);
        Pick(*form, pick, !pick.isEmpty());
        QCOMPARE(form->OpenDialog1.FileName, fileName);
        QCOMPARE(form->Edit1->text(), text);
        QCOMPARE(int(form->Scale), scale);
        const TBmfFont font = Decoded(byeFont ? Bye_ : Hello_);
        QCOMPARE(form->Document.Font().ExtraAdvance, font.ExtraAdvance);
        const QString difference =
            WindowDifference(*form, Expected(font, drawnText.toStdString(), std::uint8_t(scale)));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The save writes the font with the box's bytes; only the black area's double click saves.
    void DoubleClick_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("saves");
        QTest::newRow("black area") << QStringLiteral("window") << true;
        QTest::newRow("text box") << QStringLiteral("Edit1") << false;
        QTest::newRow("button") << QStringLiteral("Button1") << false;
        QTest::newRow("scroll bar") << QStringLiteral("ScrollBar1") << false;
    }

    void DoubleClick() {
        QFETCH(QString, target);
        QFETCH(bool, saves);
        auto form = StartEdited();
        QVERIFY(form);
        form->Edit1->setText(QString::fromUtf8("Caf\u00E9"));
        QWidget* widget = target == "Edit1"        ? static_cast<QWidget*>(form->Edit1)
                          : target == "Button1"    ? static_cast<QWidget*>(form->Button1)
                          : target == "ScrollBar1" ? static_cast<QWidget*>(form->ScrollBar1)
                                                   : static_cast<QWidget*>(form.get());
        const QPoint at = widget == form.get() ? kBlackArea : widget->rect().center();
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        const TBytes expected = saves ? EncodeFont(Decoded(Hello_), "Caf\xE9") : Hello_;
        QVERIFY(ReadFile(HelloPath_) == expected);
        QCOMPARE(form->Edit1->text(), QString::fromUtf8("Caf\u00E9"));
        // Clicks on the scroll bar move it, which sets Scale; nothing else touches it.
        QCOMPARE(int(form->Scale), widget == form->ScrollBar1 ? form->ScrollBar1->value() : 255);
    }

    // After a cancel the save still goes to the font's file; after a pick that is not that
    // font's file, nothing is written anywhere.
    void SaveGuard_data() {
        QTest::addColumn<QString>("pick");  // "" cancels
        QTest::addColumn<bool>("saves");
        QTest::newRow("cancelled dialog") << QString() << true;
        QTest::newRow("pick that cannot be opened") << MissingPath_ << false;
        QTest::newRow("file that is not a font") << NotAFontPath_ << false;
    }

    void SaveGuard() {
        QFETCH(QString, pick);
        QFETCH(bool, saves);
        auto form = StartEdited();
        QVERIFY(form);
        Pick(*form, pick, !pick.isEmpty());
        form->Edit1->setText(QStringLiteral("Bye"));
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QVERIFY(ReadFile(HelloPath_) == (saves ? EncodeFont(Decoded(Hello_), "Bye") : Hello_));
        QVERIFY(ReadFile(NotAFontPath_) == kNotAFont);
        QVERIFY(!QFile::exists(MissingPath_));
    }

    // Root with a font and an export in a sticky folder that anyone may write, both links
    // that another user put there to root's own files: neither is followed.
    void SaveAndExportRefuseALinkAnotherUserPlanted() {
        if (::geteuid() != 0) QSKIP("needs root, to make the links as another user");
        TTempDir dir;
        QCOMPARE(::chmod(dir.Path().c_str(), 0755), 0);
        QCOMPARE(::mkdir(dir.File("shared").c_str(), 0700), 0);
        QCOMPARE(::chmod(dir.File("shared").c_str(), 01777), 0);
        QCOMPARE(::mkdir(dir.File("safe").c_str(), 0755), 0);
        dir.Write("safe/font.bmf", Hello_);
        dir.Write("safe/drawing.png", kNotAFont);
        QCOMPARE(SymlinkAsUnprivilegedUser(dir.File("safe/font.bmf"), dir.File("shared/font.bmf")), std::string());
        QCOMPARE(SymlinkAsUnprivilegedUser(dir.File("safe/drawing.png"), dir.File("shared/out.png")), std::string());
        const QString reason = QStringLiteral("refusing to follow a link another user made in a shared folder");
        auto form = StartWindow(QString::fromStdString(dir.File("shared/font.bmf")));
        QVERIFY(form);
        TDialogRecorder dialogs;
        dialogs.Attach(*form);

        form->Edit1->setText(QStringLiteral("Bye"));
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QCOMPARE(form->Message(), QStringLiteral("font.bmf: not saved: ") + reason);
        const std::string exported = dir.File("shared/out.png");
        form->SaveDialog1.ExecuteHook = [exported](TSaveDialog& dialog) {
            dialog.FileName = QString::fromStdString(exported);
            return true;
        };
        form->ExportItemClick();
        QCOMPARE(form->Message(), QStringLiteral("out.png: not exported: ") + reason);
        QVERIFY(dir.Read("safe/font.bmf") == Hello_);
        QVERIFY(dir.Read("safe/drawing.png") == kNotAFont);
        QCOMPARE(dir.Names(), (std::vector<std::string>{"safe", "shared"}));
        QCOMPARE(NamesIn(dir.File("shared")), (std::vector<std::string>{"font.bmf", "out.png"}));
    }

    void NoSaveBeforeAnyFont() {
        auto form = StartWindow(QString());
        QVERIFY(form);
        form->OpenDialog1.FileName = MissingPath_;  // named, but no font was read from it
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, kBlackArea);
        QVERIFY(!QFile::exists(MissingPath_));
    }
};

QTEST_MAIN(TWindowSaveTest)
#include "window_save_test.moc"
