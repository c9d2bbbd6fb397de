// The window survives the fuzz corpus: one window opens every seed file and every file in
// tests/corrupt in turn, through the open button, and draws each at scales 1 and 32.
#include <QFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bmf_zarn.h"
#include "seed_corpus.h"
#include "support/file_bytes.h"

namespace bmf {

class TWindowCorpusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Folder_.isValid());
        Form_ = std::make_unique<TForm1>(QStringList{QStringLiteral("bmf_zarn")});
        Form_->OpenDialog1.ExecuteHook = [this](TOpenDialog& dialog) {
            dialog.FileName = Next_;
            return true;
        };
    }

    void opensAndDraws_data() {
        QTest::addColumn<QString>("path");
        for (const TSeed& seed : FontSeeds()) {
            const QString path = Folder_.filePath(QString::fromStdString(seed.Name));
            QVERIFY(test::WriteFileBytes(QFile::encodeName(path).toStdString(), seed.Bytes));
            QTest::newRow(seed.Name.c_str()) << path;
        }
        const QDir corrupt(QStringLiteral(BMF_CORRUPT_DIR));
        for (const QString& name : corrupt.entryList(QDir::Files, QDir::Name)) {
            if (name != QLatin1String("README.md")) QTest::newRow(qPrintable(name)) << corrupt.filePath(name);
        }
    }

    void opensAndDraws() {
        QFETCH(QString, path);
        TForm1& form = *Form_;
        {
            const QSignalBlocker quiet(form.ScrollBar1);
            form.ScrollBar1->setValue(1);
        }
        Next_ = path;
        form.Button1Click();  // loads, takes the scale from the scroll bar and draws
        QCOMPARE(form.OpenDialog1.FileName, path);
        QCOMPARE(form.Scale, std::uint8_t{1});
        QCOMPARE(form.Pen.PenY, kPenStart);

        form.ScrollBar1->setValue(32);  // draws again
        QCOMPARE(form.Scale, std::uint8_t{32});
        QCOMPARE(form.Pen.PenY, kPenStart);
        QCOMPARE(form.Canvas().Width(), form.width());
    }

    void cleanupTestCase() { Form_.reset(); }

private:
    QTemporaryDir Folder_;
    std::unique_ptr<TForm1> Form_;
    QString Next_;
};

}  // namespace bmf

QTEST_MAIN(bmf::TWindowCorpusTest)
#include "window_corpus_test.moc"
