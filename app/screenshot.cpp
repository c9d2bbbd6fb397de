// Shows the real window headless on a font and saves what it draws as a PNG:
//   bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]
// or its glyph table, opened as Ctrl+G opens it, with one code selected:
//   bmf_zarn_screenshot --glyph-table FONT.bmf OUT.png [CODE]
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "bmf_zarn.h"
#include "glyph_table.h"

namespace {

constexpr const char* kUsage =
    "usage: bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]\n"
    "       bmf_zarn_screenshot --glyph-table FONT.bmf OUT.png [CODE]\n";

bool Save(QWidget& widget, const QString& path) {
    if (widget.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "bmf_zarn_screenshot: %s: cannot write the PNG\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool glyphTable = argc > 1 && std::strcmp(argv[1], "--glyph-table") == 0;
    if (argc < (glyphTable ? 4 : 3)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("BMF zarn"));
    QStringList arguments = QApplication::arguments();
    if (glyphTable) arguments.removeAt(1);

    bmf::TForm1 window(QStringList{arguments[0], arguments[1]});
    if (!glyphTable && arguments.size() >= 6) window.resize(arguments[4].toInt(), arguments[5].toInt());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bmf_zarn_screenshot: the window was never shown\n");
        return 1;
    }
    if (!glyphTable) {
        if (arguments.size() >= 4) window.ScrollBar1->setValue(arguments[3].toInt());
        QApplication::processEvents();
        return Save(window, arguments[2]) ? 0 : 1;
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
