// Paste when another program owns the clipboard: an owner that answers with no glyphs is
// an empty clipboard, one that does not answer is said to be silent, never empty.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <chrono>
#include <thread>

#include "bmf/bmf_writer.h"
#include "glyph_clip_mime.h"
#include "glyph_window.h"
#include "window_fixture.h"

namespace bmf {
namespace {

using namespace std::chrono_literals;
using test::HelloBuilder;
using test::StartWindow;
using test::WriteFile;

// What the platform hands over for an owner that takes `delay` to answer, or that never
// answers and is given up on after `delay`: `formats` to say what it offers, `bytes` for
// each (an owner given up on gives nothing).
class TSlowOwner final : public QMimeData {
public:
    TSlowOwner(std::chrono::milliseconds delay, QStringList formats, QByteArray bytes = {})
        : Delay_(delay), Formats_(std::move(formats)), Bytes_(std::move(bytes)) {}
    QStringList formats() const override {
        std::this_thread::sleep_for(Delay_);
        return Formats_;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        std::this_thread::sleep_for(Delay_);
        return Formats_.contains(type) ? QVariant(Bytes_) : QVariant();
    }

private:
    std::chrono::milliseconds Delay_;
    QStringList Formats_;
    QByteArray Bytes_;
};

const QString kGlyphs = QString::fromLatin1(kGlyphClipMimeType.data(), qsizetype(kGlyphClipMimeType.size()));

}  // namespace

class TClipboardPasteTest : public QObject {
    Q_OBJECT

private slots:
    void SilenceIsNotAnEmptyClipboard_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("error");
        const QString silent = QStringLiteral("the clipboard did not answer");
        const QString empty = QStringLiteral("the clipboard holds no glyphs");
        QTest::newRow("given up on before it said what it holds") << 400 << QStringList{} << silent;
        QTest::newRow("given up on before it handed the glyphs over") << 400 << QStringList{kGlyphs} << silent;
        QTest::newRow("answered: text only") << 0 << QStringList{QStringLiteral("text/plain")} << empty;
        QTest::newRow("answered: nothing") << 0 << QStringList{} << empty;
        QTest::newRow("answered: glyphs that are no clip")
            << 0 << QStringList{kGlyphs} << QString::fromStdString(DecodeGlyphClip({}).Error);
    }

    void SilenceIsNotAnEmptyClipboard() {
        QFETCH(int, delayMs);
        QFETCH(QStringList, formats);
        QFETCH(QString, error);
        const TSlowOwner owner(std::chrono::milliseconds(delayMs), formats);
        const TClipRead read = ReadGlyphClip(&owner, 200ms);
        QVERIFY(!read.Ok());
        QCOMPARE(QString::fromStdString(read.Error), error);
    }

    // Through Paste in the glyph window, with the patience the window has.
    void PasteSaysTheClipboardDidNotAnswer() {
        QTemporaryDir dir;
        auto form = StartWindow(WriteFile(dir, QStringLiteral("hello.bmf"), HelloBuilder().Bytes()));
        QVERIFY(form);
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        QVERIFY(table != nullptr && QTest::qWaitForWindowActive(table));
        table->SelectCode('H');
        const TBmfFont before = form->Document.Font();
        QGuiApplication::clipboard()->setMimeData(new TSlowOwner(kClipboardPatience + 100ms, {}));
        table->Grid->setFocus();
        QTest::keyClick(table->Grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(table->Message(), QStringLiteral("Nothing pasted: the clipboard did not answer"));
        QVERIFY(EncodeFont(form->Document.Font()) == EncodeFont(before));
        QVERIFY(!form->Document.UndoStack().canUndo());
    }
};

}  // namespace bmf

QTEST_MAIN(bmf::TClipboardPasteTest)
#include "clipboard_paste_test.moc"
