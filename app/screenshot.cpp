// Shows the real window headless on a font and saves what it draws as a PNG:
//   bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]
// or its glyph table, opened as Ctrl+G opens it, with one code selected:
//   bmf_zarn_screenshot --glyph-table FONT.bmf OUT.png [CODE]
// or the import dialog, opened as Ctrl+I opens it, on a file to import:
//   bmf_zarn_screenshot --import FILE OUT.png [SIZE]
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bmf/png_encoder.h"
#include "bmf/safe_replace.h"
#include "bmf_zarn.h"
#include "glyph_window.h"
#include "import_dialog.h"

namespace {

constexpr const char* kUsage =
    "usage: bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]\n"
    "       bmf_zarn_screenshot --glyph-table FONT.bmf OUT.png [CODE]\n"
    "       bmf_zarn_screenshot --import FILE OUT.png [SIZE]\n";

// The widget as Qt draws it, encoded as every PNG of ours is.
bool Save(QWidget& widget, const QString& path) {
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    bmf::TImage image;
    image.Width = shot.width();
    image.Height = shot.height();
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = shot.constScanLine(y);
        image.Pixels.insert(image.Pixels.end(), row, row + static_cast<std::size_t>(shot.width()) * 4);
    }
    const bmf::TPngEncode png = bmf::EncodePng(image);
    if (png.Ok() && bmf::ReplaceFile(QFile::encodeName(path).toStdString(), png.Bytes).Ok()) return true;
    std::fprintf(stderr, "bmf_zarn_screenshot: %s: cannot write the PNG\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool glyphTable = argc > 1 && std::strcmp(argv[1], "--glyph-table") == 0;
    const bool import = argc > 1 && std::strcmp(argv[1], "--import") == 0;
    if (argc < (glyphTable || import ? 4 : 3)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("BMF zarn"));
    QStringList arguments = QApplication::arguments();
    if (glyphTable || import) arguments.removeAt(1);

    bmf::TForm1 window(import ? QStringList{arguments[0]} : QStringList{arguments[0], arguments[1]});
    if (!glyphTable && !import && arguments.size() >= 6) window.resize(arguments[4].toInt(), arguments[5].toInt());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bmf_zarn_screenshot: the window was never shown\n");
        return 1;
    }
    if (!glyphTable && !import) {
        if (arguments.size() >= 4) window.ScrollBar1->setValue(arguments[3].toInt());
        QApplication::processEvents();
        return Save(window, arguments[2]) ? 0 : 1;
    }
    if (import) {
        window.ImportItemClick();
        bmf::TImportDialog& dialog = window.ImportDialog();
        dialog.FileEdit->setText(arguments[1]);
        if (arguments.size() >= 4) dialog.Size->setValue(arguments[3].toInt());
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            std::fprintf(stderr, "bmf_zarn_screenshot: the import dialog was never shown\n");
            return 1;
        }
        // The preview reads on a thread of its own: the picture shows what it read.
        if (!dialog.WaitForRead(std::chrono::seconds(30))) {
            std::fprintf(stderr, "bmf_zarn_screenshot: the import dialog's read did not land within 30 s\n");
            return 1;
        }
        QApplication::processEvents();
        return Save(dialog, arguments[2]) ? 0 : 1;
    }
    window.GlyphTableItemClick();
    bmf::TGlyphTable& table = *window.GlyphTable();
    if (arguments.size() >= 4) table.SelectCode(arguments[3].toInt(nullptr, 0));
    if (!QTest::qWaitForWindowExposed(&table)) {
        std::fprintf(stderr, "bmf_zarn_screenshot: the glyph table was never shown\n");
        return 1;
    }
    QApplication::processEvents();
    return Save(table, arguments[2]) ? 0 : 1;
}
