// The work of a command on several fonts, on several threads: each font's output and
// messages are gathered apart and written in the order the fonts were given, each as soon
// as it and all before it are done, and one font's failure does not stop the others.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/cli/tool_output.h"

namespace bmf {

// The number of cores this process may run on, at least 1: the default of -j.
unsigned DefaultJobs();

// The work on fonts[index]: writes its output to `out` and its messages through
// `messages`, and returns its exit status.
using TFontTask =
    std::function<int(std::size_t index, const std::string& font, std::ostream& out, const TMessages& messages)>;

// Runs `task` for each font on up to `jobs` threads (on this one when jobs is 1). A font
// that runs out of memory fails with "not enough memory". Returns kExitOk when every
// font's task did, kExitFailure otherwise.
int RunEachFont(const std::vector<std::string>& fonts, unsigned jobs, const TFontTask& task, std::ostream& out,
                const TMessages& messages);

}  // namespace bmf
