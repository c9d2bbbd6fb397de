// bmf-tool: the font core and the renderer on the command line. A QCoreApplication is
// enough for everything it does, so it runs on machines without a display.
#include <QCoreApplication>
#include <iostream>

#include "bmf/cli/command_line.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("bmf-tool");
    return bmf::RunTool(QCoreApplication::arguments(), std::cout, std::cerr);
}
