// The parts of the program entry that come before the window: the options that only
// print (and work without a display), and the arguments the window gets.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace bmf {

std::string ProgramHelp();
std::string ProgramVersion();  // "bmf_zarn ", the project's version, and a newline

// What --help (-h) or --version (-v) asks to print, looked for before "--"; nothing when
// neither is given and the window is to open.
std::optional<std::string> InformationRequested(int argc, const char* const* argv);

// The arguments as the window takes them, after Qt removed its own options: each one's
// exact bytes carried through QString (FileNameToQString), and a "--" that ends the
// options dropped, so that "bmf_zarn -- -odd-name.bmf" opens that file.
QStringList WindowArguments(int argc, const char* const* argv);

}  // namespace bmf
