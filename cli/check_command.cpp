#include <cstring>

#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/file_name.h"

namespace bmf {
namespace {

// The file's findings as one line's tail: "ok", or the problems joined by "; ".
std::string Findings(const std::string& path) {
    TLoadResult failure;
    const auto input = ReadFontInput(path, failure);
    if (!input) {
        const std::string reason = failure.Errno != 0 ? std::strerror(failure.Errno) : failure.Message();
        return "cannot be read (" + reason + ")";
    }
    const std::vector<std::string> problems = DescribeProblems(input->Report);
    if (problems.empty()) return "ok";
    std::string line;
    for (const std::string& problem : problems) {
        if (!line.empty()) line += "; ";
        line += problem;
    }
    return line;
}

}  // namespace

int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream&) {
    bool allOk = true;
    for (const std::string& path : options.FontPaths) {
        const std::string findings = Findings(path);
        allOk = allOk && findings == "ok";
        // Each line as soon as it is known: a later file may block (a FIFO with no writer).
        out << PrintableFileName(path) << ": " << findings << std::endl;
    }
    return allOk ? kExitOk : kExitFailure;
}

}  // namespace bmf
