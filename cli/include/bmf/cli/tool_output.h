// The message lines bmf-tool writes on standard error.
#pragma once

#include <ostream>
#include <string_view>

namespace bmf {

inline constexpr std::string_view kToolName = "bmf-tool";

// "bmf-tool: FILE: reason"; returns kExitFailure.
int ReportFileError(std::ostream& err, std::string_view file, std::string_view reason);

// "bmf-tool: reason"; returns kExitUsage.
int ReportUsageError(std::ostream& err, std::string_view reason);

// "bmf-tool: warning: text"
void ReportWarning(std::ostream& err, std::string_view text);

}  // namespace bmf
