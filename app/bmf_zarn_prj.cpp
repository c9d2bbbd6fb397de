// Program entry: the options that only print, the application object, its title, the main
// window and the message loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bmf_zarn.h"
#include "program_entry.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether Qt has somewhere to show the window: a display, or a platform chosen by hand.
// Without one Qt aborts with a long plugin message, so the program says so itself first.
bool HasDisplay(int argc, char** argv) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0 ||
            std::strncmp(arg, "-platform=", 10) == 0 || std::strncmp(arg, "--platform=", 11) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt: printing help needs no display.
    if (const auto text = bmf::InformationRequested(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!HasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "bmf_zarn: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "use -platform offscreen to run without one\n");
        return 1;
    }
    bmf::TGuardedApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("BMF zarn"));
    // QApplication has taken its own options out of argv; the rest go to the window as bytes.
    bmf::Form1 = new bmf::TForm1(bmf::WindowArguments(argc, argv));
    bmf::Form1->show();
    const int result = QApplication::exec();
    delete bmf::Form1;
    bmf::Form1 = nullptr;
    return result;
}
