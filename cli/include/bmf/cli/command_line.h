// bmf-tool's command line: picks the command, parses its options (argument_parser.h) and
// runs it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bmf {

// `argv` as main() gets it, the program first, each argument its exact bytes.
int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace bmf
