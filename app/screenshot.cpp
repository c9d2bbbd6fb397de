// Shows the real window headless on a font and saves what it draws as a PNG:
//   bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

#include "bmf_zarn.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bmf_zarn_screenshot FONT.bmf OUT.png [SCALE [WIDTH HEIGHT]]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("BMF zarn"));
    const QStringList arguments = QApplication::arguments();

    bmf::TForm1 window(QStringList{arguments[0], arguments[1]});
    if (arguments.size() >= 6) window.resize(arguments[4].toInt(), arguments[5].toInt());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bmf_zarn_screenshot: the window was never shown\n");
        return 1;
    }
    if (arguments.size() >= 4) window.ScrollBar1->setValue(arguments[3].toInt());
    QApplication::processEvents();
    if (!window.grab().save(arguments[2], "PNG")) {
        std::fprintf(stderr, "bmf_zarn_screenshot: %s: cannot write the PNG\n", argv[2]);
        return 1;
    }
    return 0;
}
