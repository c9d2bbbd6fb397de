// bmf-tool's command line: picks the command, parses its options with QCommandLineParser
// and runs it. Needs a QCoreApplication for the program's name and version only.
#pragma once

#include <QStringList>
#include <ostream>

namespace bmf {

// `arguments` as QCoreApplication::arguments() gives them, the program first.
int RunTool(const QStringList& arguments, std::ostream& out, std::ostream& err);

}  // namespace bmf
