// Export font… (Ctrl+Shift+E, in the main window's menu and the glyph window's File menu):
// the dialog's formats and options come from the writing rows, it proposes a name beside
// the font or in the home folder, says what the writer prints, and writes the very bytes
// that bmf-tool convert writes from the saved font.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <sstream>

#include "bmf/cli/commands.h"
#include "export_dialog.h"
#include "feedback.h"
#include "glyph_window.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// The files of a folder and their bytes.
std::map<std::string, std::vector<std::uint8_t>> Files(const QString& folder) { return Snapshot(FilePath(folder)); }

}  // namespace

class TWindowExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    QString HelloPath_;

    // Ctrl+Shift+E with the dialog answered by `answer`.
    static void ExportWith(TForm1& form, const std::function<bool(TExportDialog&)>& answer) {
        form.ExportDialog().ExecuteHook = answer;
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    }

private slots:
    void init() {
        HelloPath_ = WriteFile(Dir_, QStringLiteral("hello.bmf"), HelloBuilder().Bytes());
        QVERIFY(!HelloPath_.isEmpty());
    }

    void BothWindowsOfferIt() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        QCOMPARE(form->ExportFontItem->text(), QStringLiteral("Export font\u2026"));
        QVERIFY(form->PopupMenu().actions().contains(form->ExportFontItem));
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(form->GlyphTable() != nullptr);
        QVERIFY(form->GlyphTable()->FileMenu->actions().contains(form->ExportFontItem));
    }

    // Each format shows the options its writer takes, named in the tooltips as the command
    // line names them, and only those.
    void OptionsOfEachFormat() {
        TExportDialog dialog;
        int rows = 0;
        for (const TFontFormat& format : FontFormats()) {
            if (!format.CanWrite()) continue;
            QCOMPARE(dialog.FormatBox->count() > rows, true);
            dialog.FormatBox->setCurrentIndex(rows++);
            QCOMPARE(dialog.Format(), &format);
            std::vector<std::string> expected;
            for (const std::string_view name : format.Writing.Options) {
                expected.push_back("--" + std::string(name));
                const QWidget* field = dialog.OptionField(name);
                QVERIFY(field != nullptr && field->isVisibleTo(&dialog));
                QVERIFY2(field->toolTip().startsWith(QString::fromStdString(expected.back())),
                         qPrintable(field->toolTip()));
            }
            QCOMPARE(dialog.ShownOptions(), expected);
        }
        QCOMPARE(dialog.FormatBox->count(), rows);
    }

    // STEM.ttf (while .ttf is written; the first writing row's extension until then) beside
    // the font, and in the home folder once that folder is gone.
    void ProposesANameBesideTheFontOrAtHome() {
        const TFontFormat* trueType = FormatOfFile("a.ttf");
        const QString extension =
            trueType != nullptr && trueType->CanWrite() ? QStringLiteral(".ttf") : QStringLiteral(".bmf");
        QVERIFY(QDir(Dir_.path()).mkpath(QStringLiteral("gone")));
        const QString gone = WriteFile(Dir_, QStringLiteral("gone/Font.v2.bmf"), HelloBuilder().Bytes());
        const QString home = Dir_.filePath(QStringLiteral("home"));
        QVERIFY(QDir(Dir_.path()).mkpath(QStringLiteral("home")));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        auto form = StartWindow(gone);
        QVERIFY(form);
        QStringList proposed;
        const auto record = [&](TExportDialog& dialog) {
            proposed << dialog.FileEdit->text();
            return false;
        };
        ExportWith(*form, record);
        QVERIFY(QDir(Dir_.filePath(QStringLiteral("gone"))).removeRecursively());
        ExportWith(*form, record);
        qputenv("HOME", oldHome);
        QCOMPARE(proposed, (QStringList{Dir_.filePath("gone/Font.v2" + extension), home + "/Font.v2" + extension}));
    }

    // An import's source is never written over, as a save never writes it.
    void NeverWritesTheImportedFile() {
        const TBytes original = {'k', 'e', 'e', 'p'};
        const QString source = WriteFile(Dir_, QStringLiteral("source.txt"), original);
        auto form = StartWindow(QString());
        QVERIFY(form && !source.isEmpty());
        TBmfFont font;
        QVERIFY(DecodeFont(font, HelloBuilder().Bytes()).IsFont);
        form->Document.Import(std::move(font), source);
        QString proposed;
        ExportWith(*form, [&](TExportDialog& dialog) {
            proposed = dialog.FileEdit->text();
            dialog.FileEdit->setText(source);
            return true;
        });
        const QString shown = form->ExportDialog().Status->text();
        QCOMPARE(proposed.left(proposed.lastIndexOf('.')), Dir_.filePath(QStringLiteral("source")));
        QCOMPARE(ReadFile(source), original);
        QCOMPARE(shown, QStringLiteral("source.txt: not exported: it is the file the font was imported from"));
    }

    // Every writing row, and the .fnt with --opaque: the window writes what convert writes
    // from the saved file, the text box's text as its info text; what convert refuses the
    // dialog refuses, writing nothing. The status shows what the writer prints.
    void WritesTheBytesConvertWrites() {
        auto form = StartWindow(HelloPath_);
        QVERIFY(form);
        form->Edit1->setText(QStringLiteral("Hello, exported"));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        std::vector<std::pair<const TFontFormat*, bool>> cases;
        for (const TFontFormat& format : FontFormats()) {
            if (format.CanWrite()) cases.emplace_back(&format, false);
        }
        cases.emplace_back(FormatOfFile("a.fnt"), true);
        int index = 0;
        for (const auto& [format, opaque] : cases) {
            const QString name = QStringLiteral("out.") + QString::fromUtf8(format->Extensions.front().data());
            const QString byWindow = Dir_.filePath(QStringLiteral("window%1").arg(index));
            const QString byConvert = Dir_.filePath(QStringLiteral("convert%1").arg(index++));
            QVERIFY(QDir().mkpath(byWindow) && QDir().mkpath(byConvert));

            TConvertOptions options;
            options.InputPath = FileNameFromQString(HelloPath_);
            options.OutputPath = FileNameFromQString(byConvert + '/' + name);
            if (opaque) options.Formats.Set("opaque");
            std::ostringstream out, err;
            const int status = RunConvert(options, out, err);

            QString shown;
            bool enabled = false;
            ExportWith(*form, [&](TExportDialog& dialog) {
                dialog.FileEdit->setText(byWindow + '/' + name);
                if (opaque) qobject_cast<QCheckBox*>(dialog.OptionField("opaque"))->setChecked(true);
                shown = dialog.Status->text();
                enabled = dialog.ExportButton->isEnabled();
                return true;
            });
            const QString what = name + (opaque ? " --opaque" : "") + ": " + QString::fromStdString(err.str());
            QCOMPARE(enabled, status == 0);
            QVERIFY2(Files(byWindow) == Files(byConvert), qPrintable(what));
            if (status != 0) {
                QVERIFY2(shown.startsWith(QStringLiteral("Cannot export: ")), qPrintable(shown));
                QVERIFY(Files(byWindow).empty());
                continue;
            }
            QVERIFY2(form->Message().startsWith(QStringLiteral("Exported the font to out.")), qPrintable(what));
            // convert names side files as its OUT was given, the dialog by their names alone.
            const QString printed = QString::fromStdString(out.str()).trimmed().replace(byConvert + '/', QString());
            const QString expected = printed.isEmpty() ? QStringLiteral("Warning: ") : printed;
            QVERIFY2(shown.isEmpty() ? printed.isEmpty() : shown.startsWith(expected),
                     qPrintable(what + " shows " + shown + " prints " + printed));
        }
    }
};

QTEST_MAIN(TWindowExportTest)
#include "window_export_test.moc"
