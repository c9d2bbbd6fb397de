// A thousand fonts loaded in a row into one window. Each load replaces every glyph buffer;
// the sanitizer build's LeakSanitizer checks at exit that none of the old ones was lost.
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "bmf_zarn.h"
#include "support/file_bytes.h"
#include "support/font_builder.h"

namespace bmf {

namespace {

constexpr int kFontCount = 1000;

// Font n: its glyphs differ in size from font to font, so that the buffers cannot be reused.
std::vector<std::uint8_t> FontNumber(int n) {
    test::FontBuilder builder;
    builder.ColorCount(3).Color(10, 20, 30).Color(40, 50, 60).Info("font " + std::to_string(n));
    for (int code = 'A'; code <= 'Z'; ++code) {
        const auto width = static_cast<std::uint8_t>(1 + (n + code) % 16);
        const auto height = static_cast<std::uint8_t>(1 + (n * 7 + code) % 16);
        std::vector<std::uint8_t> pixels(std::size_t{width} * height, static_cast<std::uint8_t>(1 + code % 2));
        builder.Glyph(test::TGlyphRecord{static_cast<std::uint8_t>(code), width, height, 0,
                                         static_cast<std::int8_t>(-height), static_cast<std::int8_t>(width + 1),
                                         pixels});
    }
    return builder.Bytes();
}

}  // namespace

class TWindowLoadLeakTest : public QObject {
    Q_OBJECT

private slots:
    void loadsAThousandFontsIntoOneWindow() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TForm1 form(QStringList{QStringLiteral("bmf_zarn")});
        QString next;
        form.OpenDialog1.ExecuteHook = [&next](TOpenDialog& dialog) {
            dialog.FileName = next;
            return true;
        };
        for (int n = 0; n < kFontCount; ++n) {
            next = folder.filePath(QStringLiteral("font%1.bmf").arg(n));
            QVERIFY(test::WriteFileBytes(QFile::encodeName(next).toStdString(), FontNumber(n)));

            form.Button1Click();
            QCOMPARE(form.Document.FileName(), next);
        }
        QCOMPARE(form.Edit1->text(), QStringLiteral("font %1").arg(kFontCount - 1));
    }
};

}  // namespace bmf

QTEST_MAIN(bmf::TWindowLoadLeakTest)
#include "window_load_leak_test.moc"
