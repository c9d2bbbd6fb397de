// Runs bmf-tool in a temporary folder of its own and collects what it printed: in process
// through RunTool, which is quick and what the case tables use, or as the built executable,
// for what only the real process shows (its exit status, argv's bytes, its standard streams).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bmf::test {

struct TToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    friend bool operator==(const TToolRun&, const TToolRun&) = default;
};

void PrintTo(const TToolRun& run, std::ostream* out);

class TToolDir : public TTempDir {
public:
    // Runs `arguments` (the ones after the program's name) with this folder as the working folder.
    TToolRun Run(const std::vector<std::string>& arguments) const;
    TToolRun RunExecutable(const std::vector<std::string>& arguments) const;
};

}  // namespace bmf::test
