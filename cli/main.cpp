// bmf-tool: the font core and the renderer on the command line. A QCoreApplication is
// enough for everything it does, so it runs on machines without a display.
#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "bmf/cli/command_line.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("bmf-tool");
    // argv's own bytes: QCoreApplication::arguments() would decode them as UTF-8 and lose
    // any byte of a file name that is not.
    return bmf::RunTool(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
